#include "session/PlantContract.h"

namespace PlantContract {

namespace {

Column n(const char *name)
{
    return {QString::fromLatin1(name), Type::Number};
}
Column v(const char *name)
{
    return {QString::fromLatin1(name), Type::Varchar2};
}
Column d(const char *name)
{
    return {QString::fromLatin1(name), Type::Date};
}
Column b(const char *name)
{
    return {QString::fromLatin1(name), Type::Blob};
}

}  // namespace

QStringList Object::columnNames() const
{
    QStringList out;
    for (const Column &c : columns)
        out << c.name;
    return out;
}

const QList<Object> &objects()
{
    static const QList<Object> list = {
        {QStringLiteral("ZELAN_PCP.LINHA_PRODUCAO"),
         {n("ID_LINHA_PRODUCAO"), n("CODIGO_EMPRESA"), v("DESCRICAO"), n("ATIVA"), v("TIPO_PROCESSO"), v("SIF"),
          v("LOCAL_PRODUCAO")}},
        {QStringLiteral("ZELAN_FIS.EMPRESA"), {n("CODIGO_EMPRESA"), v("SIF"), v("CIDADE"), v("UF"), b("LOGOTIPO")}},
        {QStringLiteral("ZELAN_PEC.ORDEM_COMPRA_GADO"), {n("ID_ORDEM_COMPRA_GADO"), n("CODIGO_EMPRESA"), n("ID_LINHA_PRODUCAO")}},
        {QStringLiteral("ZELAN_PEC.LOTE_ABATE"),
         {n("ID_LOTE_ABATE"), n("SEQUENCIA"), d("DATA"), n("ID_DESTINO_ABATE"), n("ID_ORDEM_COMPRA_GADO")}},
        {QStringLiteral("ZELAN_PEC.LOTE_ABATE_CURRAL"), {n("ID_LOTE_ABATE"), n("QUANTIDADE")}},
        {QStringLiteral("ZELAN_PEC.DESTINO_ABATE"), {n("ID_DESTINO_ABATE"), v("SIGLA"), v("DESCRICAO"), n("PRIORIDADE")}},
        {QStringLiteral("ZELAN_PEC.REGISTRO_ABATE"),
         {n("ID_REGISTRO_ABATE"), n("ID_LOTE_ABATE"), d("DATA_ABATE"), n("CODIGO_EMPRESA"), n("PROCEDENCIA_CAMARA"),
          n("PROCEDENCIA_CAMARA_B"), n("PROCEDENCIA_CURRAL"), n("ID_TIPIFICACAO"), n("ID_TIPIFICACAO_B")}},
        {QStringLiteral("ZELAN_PEC.HISTORICO_ANOMALIA"),
         {n("ID_REGISTRO_ABATE"), v("PONTO_CONTROLE"), v("BANDA"), n("ID_HABILITACAO_ATUAL"), n("ID_HABILITACAO_ANTERIOR"),
          v("MOTIVO_DESCLASSIFICACAO")}},
        {QStringLiteral("ZELAN_PEC.TIPIFICACAO_GADO"),
         {n("ID_TIPIFICACAO_GADO"), n("GRAXARIA"), n("CONDENACAO"), v("MOTIVO_DESCLASSIFICACAO")}},
        {QStringLiteral("ZELAN_PEC.PARAMETROS"), {n("CODIGO_EMPRESA"), n("DATA_EMISSAO_RELATORIO")}},
        {QStringLiteral("ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE"), {v("PONTO_CONTROLE"), v("DESCRICAO"), n("ORDEM")}, true},
    };
    return list;
}

const QList<Routine> &routines()
{
    static const QList<Routine> list = {
        {QStringLiteral("ZELAN.PKG_ZELAN.SET_EMPRESA"), QStringLiteral("ZELAN.PKG_ZELAN")},
        {QStringLiteral("ZELAN.PKG_ZELAN.GET_EMPRESA"), QStringLiteral("ZELAN.PKG_ZELAN")},
        {QStringLiteral("ZELAN.SET_NLS_PARAMETERS"), QStringLiteral("ZELAN.SET_NLS_PARAMETERS")},
        {QStringLiteral("ZELAN.PERMISSAO_EMPRESA"), QStringLiteral("ZELAN.PERMISSAO_EMPRESA")},
        {QStringLiteral("ZELAN_PEC.PKG_HISTORICO_ANOMALIA_DIA.RETORNA_PROXIMA_PROCEDENCIA"),
         QStringLiteral("ZELAN_PEC.PKG_HISTORICO_ANOMALIA_DIA")},
    };
    return list;
}

QStringList executeGrants()
{
    QStringList out;
    for (const Routine &r : routines()) {
        if (!out.contains(r.grantedOn))
            out << r.grantedOn;
    }
    return out;
}

const QList<Index> &indexes()
{
    static const QList<Index> list = {
        {QStringLiteral("ZELAN_PEC.LOTE_ABATE"),
         {QStringLiteral("DATA")},
         QStringLiteral("IX_R101_LOTE_ABATE_DATA"),
         QStringLiteral("os lotes do dia e do período (L.DATA entre duas datas)")},
        {QStringLiteral("ZELAN_PEC.LOTE_ABATE"),
         {QStringLiteral("ID_ORDEM_COMPRA_GADO")},
         QStringLiteral("IX_R101_LOTE_ABATE_ORDEM"),
         QStringLiteral("os lotes de uma ordem de compra")},
        {QStringLiteral("ZELAN_PEC.ORDEM_COMPRA_GADO"),
         {QStringLiteral("ID_LINHA_PRODUCAO")},
         QStringLiteral("IX_R101_ORDEM_COMPRA_LINHA"),
         QStringLiteral("as ordens de compra da linha")},
        {QStringLiteral("ZELAN_PEC.LOTE_ABATE_CURRAL"),
         {QStringLiteral("ID_LOTE_ABATE")},
         QStringLiteral("IX_R101_LOTE_CURRAL_LOTE"),
         QStringLiteral("os animais recebidos de cada lote")},
        {QStringLiteral("ZELAN_PEC.REGISTRO_ABATE"),
         {QStringLiteral("ID_LOTE_ABATE")},
         QStringLiteral("IX_R101_REGISTRO_ABATE_LOTE"),
         QStringLiteral("as carcaças de cada lote (contagens)")},
        {QStringLiteral("ZELAN_PEC.REGISTRO_ABATE"),
         {QStringLiteral("DATA_ABATE")},
         QStringLiteral("IX_R101_REGISTRO_ABATE_DATA"),
         QStringLiteral("as procedências do dia (cabeçalhos e legenda)")},
        {QStringLiteral("ZELAN_PEC.HISTORICO_ANOMALIA"),
         {QStringLiteral("ID_REGISTRO_ABATE")},
         QStringLiteral("IX_R101_HISTORICO_REGISTRO"),
         QStringLiteral("as anomalias de cada carcaça")},
    };
    return list;
}

QStringList acceptedTypes(Type type)
{
    switch (type) {
    case Type::Number:
        return {QStringLiteral("NUMBER"), QStringLiteral("FLOAT")};
    case Type::Varchar2:
        return {QStringLiteral("VARCHAR2")};
    case Type::Date:
        return {QStringLiteral("DATE")};
    case Type::Blob:
        return {QStringLiteral("BLOB"), QStringLiteral("LONG RAW")};
    }
    return {};
}

QString probe(const QString &object, const QStringList &columns)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
        .arg(columns.isEmpty() ? QStringLiteral("1") : columns.join(QStringLiteral(", ")), object);
}

QString columnTypesStatement()
{
    return QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE FROM ALL_TAB_COLUMNS WHERE OWNER = :OWNER AND TABLE_NAME = :TABLE_NAME");
}

QString indexColumnsStatement()
{
    return QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME, COLUMN_POSITION FROM ALL_IND_COLUMNS"
                          " WHERE TABLE_OWNER = :OWNER AND TABLE_NAME = :TABLE_NAME ORDER BY INDEX_NAME, COLUMN_POSITION");
}

QString resourceLimitsStatement()
{
    return QStringLiteral(
        // LIMIT quoted: a keyword of other engines, the column's own upper-case name on Oracle.
        "SELECT RESOURCE_NAME, \"LIMIT\" FROM USER_RESOURCE_LIMITS WHERE RESOURCE_NAME IN ('IDLE_TIME', 'CONNECT_TIME')");
}

QString serverVersionStatement()
{
    return QStringLiteral("SELECT PRODUCT, VERSION FROM PRODUCT_COMPONENT_VERSION");
}

QString languageSettingsStatement()
{
    return QStringLiteral("SELECT PARAMETER, VALUE FROM NLS_SESSION_PARAMETERS WHERE PARAMETER IN ('NLS_COMP', 'NLS_SORT')");
}

}  // namespace PlantContract
