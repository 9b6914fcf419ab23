#include "session/PlantContract.h"

namespace PlantContract {

const QList<Object> &objects()
{
    static const QList<Object> list = {
        {QStringLiteral("ZELAN_PCP.LINHA_PRODUCAO"),
         {QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DESCRICAO"),
          QStringLiteral("ATIVA"), QStringLiteral("TIPO_PROCESSO"), QStringLiteral("SIF"), QStringLiteral("LOCAL_PRODUCAO")}},
        {QStringLiteral("ZELAN_FIS.EMPRESA"),
         {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("SIF"), QStringLiteral("CIDADE"), QStringLiteral("UF"),
          QStringLiteral("LOGOTIPO")}},
        {QStringLiteral("ZELAN_PEC.ORDEM_COMPRA_GADO"),
         {QStringLiteral("ID_ORDEM_COMPRA_GADO"), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("ID_LINHA_PRODUCAO")}},
        {QStringLiteral("ZELAN_PEC.LOTE_ABATE"),
         {QStringLiteral("ID_LOTE_ABATE"), QStringLiteral("SEQUENCIA"), QStringLiteral("DATA"),
          QStringLiteral("ID_DESTINO_ABATE"), QStringLiteral("ID_ORDEM_COMPRA_GADO")}},
        {QStringLiteral("ZELAN_PEC.LOTE_ABATE_CURRAL"), {QStringLiteral("ID_LOTE_ABATE"), QStringLiteral("QUANTIDADE")}},
        {QStringLiteral("ZELAN_PEC.DESTINO_ABATE"),
         {QStringLiteral("ID_DESTINO_ABATE"), QStringLiteral("SIGLA"), QStringLiteral("DESCRICAO"),
          QStringLiteral("PRIORIDADE")}},
        {QStringLiteral("ZELAN_PEC.REGISTRO_ABATE"),
         {QStringLiteral("ID_REGISTRO_ABATE"), QStringLiteral("ID_LOTE_ABATE"), QStringLiteral("DATA_ABATE"),
          QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("PROCEDENCIA_CAMARA"), QStringLiteral("PROCEDENCIA_CAMARA_B"),
          QStringLiteral("PROCEDENCIA_CURRAL"), QStringLiteral("ID_TIPIFICACAO"), QStringLiteral("ID_TIPIFICACAO_B")}},
        {QStringLiteral("ZELAN_PEC.HISTORICO_ANOMALIA"),
         {QStringLiteral("ID_REGISTRO_ABATE"), QStringLiteral("PONTO_CONTROLE"), QStringLiteral("BANDA"),
          QStringLiteral("ID_HABILITACAO_ATUAL"), QStringLiteral("ID_HABILITACAO_ANTERIOR"),
          QStringLiteral("MOTIVO_DESCLASSIFICACAO")}},
        {QStringLiteral("ZELAN_PEC.TIPIFICACAO_GADO"),
         {QStringLiteral("ID_TIPIFICACAO_GADO"), QStringLiteral("GRAXARIA"), QStringLiteral("CONDENACAO"),
          QStringLiteral("MOTIVO_DESCLASSIFICACAO")}},
        {QStringLiteral("ZELAN_PEC.PARAMETROS"), {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA_EMISSAO_RELATORIO")}},
        {QStringLiteral("ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE"),
         {QStringLiteral("PONTO_CONTROLE"), QStringLiteral("DESCRICAO"), QStringLiteral("ORDEM")},
         true},
    };
    return list;
}

QString probe(const QString &object, const QStringList &columns)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
        .arg(columns.isEmpty() ? QStringLiteral("1") : columns.join(QStringLiteral(", ")), object);
}

}  // namespace PlantContract
