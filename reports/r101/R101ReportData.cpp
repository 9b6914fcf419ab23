#include "reports/r101/R101ReportData.h"

#include "platform/data/Connection.h"
#include "reports/r101/R101Statements.h"

R101ReportData::R101ReportData(Connection *connection)
    : Q_LinhaProducao(connection),
      dsp_LinhaProducao(&Q_LinhaProducao, QStringLiteral("dsp_LinhaProducao")),
      Q_Relatorio(connection),
      dsp_Relatorio(&Q_Relatorio, QStringLiteral("dsp_Relatorio")),
      Q_SiglasCabecalho(connection),
      Q_Totais(connection),
      Q_QuantidadesDia(connection),
      qLegendaHabilitacao(connection),
      dspLegendaHabilitacao(&qLegendaHabilitacao, QStringLiteral("dspLegendaHabilitacao"))
{
    Q_LinhaProducao.setSql(R101Statements::linhaProducao());
    cds_LinhaProducao.setObjectName(QStringLiteral("cds_LinhaProducao"));
    cds_LinhaProducao.setProvider(&dsp_LinhaProducao);

    Q_Relatorio.setSql(R101Statements::relatorio());
    dsp_Relatorio.updateMode = DataSetProvider::UpdateMode::WhereKeyOnly;
    cds_Relatorio.setObjectName(QStringLiteral("cds_Relatorio"));
    cds_Relatorio.setProvider(&dsp_Relatorio);

    Q_SiglasCabecalho.setSql(R101Statements::siglasCabecalho());
    Q_Totais.setSql(R101Statements::totais());
    Q_QuantidadesDia.setSql(R101Statements::quantidadesDia());

    qLegendaHabilitacao.setSql(R101Statements::legendaHabilitacao());
    cdsLegendaHabilitacao.setObjectName(QStringLiteral("cdsLegendaHabilitacao"));
    cdsLegendaHabilitacao.setProvider(&dspLegendaHabilitacao);
}

void R101ReportData::openLines()
{
    cds_LinhaProducao.open();
}

void R101ReportData::loadLots(double idLinhaProducao, const QDate &dataAbate)
{
    cds_Relatorio.close();
    Q_Relatorio.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(idLinhaProducao);
    Q_Relatorio.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(dataAbate);
    cds_Relatorio.open();
}

bool R101ReportData::emissionDateSwitch(double codigoEmpresa)
{
    Query q(Q_Relatorio.connection());
    q.setSql(R101Statements::emissaoRelatorio());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa);
    q.open();
    const QVariant value = q.isEmpty() ? QVariant() : q.value(QStringLiteral("DATA_EMISSAO_RELATORIO"));
    return !value.isNull() && value.toDouble() == 1.0;
}

void R101ReportData::openHeaderRows(double idLinhaProducao, const QDate &dataAbate)
{
    Q_SiglasCabecalho.close();
    Q_SiglasCabecalho.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(idLinhaProducao);
    Q_SiglasCabecalho.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(dataAbate);
    Q_SiglasCabecalho.open();
    Q_SiglasCabecalho.first();
}

namespace {

// A header row's key in the day's counts: group, abbreviation, condemnation, not seized.
QString countKey(const QString &tipoGrupo, const QString &sigla, double condenacao, double naoApreendidas)
{
    return tipoGrupo + QLatin1Char('|') + sigla + QLatin1Char('|') + QString::number(condenacao) + QLatin1Char('|')
        + QString::number(naoApreendidas);
}

} // namespace

void R101ReportData::preencheQuantidades(double idLinhaProducao, const QDate &dataAbate)
{
    Q_QuantidadesDia.close();
    Q_QuantidadesDia.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(idLinhaProducao);
    Q_QuantidadesDia.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(dataAbate);
    Q_QuantidadesDia.open();

    const int lotColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("ID_LOTE_ABATE"));
    const int groupColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("TIPO_GRUPO"));
    const int siglaColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("SIGLA"));
    const int condemnationColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("CONDENACAO"));
    const int notSeizedColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("NAO_APREENDIDAS"));
    const int quantityColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("QTDE"));
    QHash<qint64, QHash<QString, double>> byLot;
    for (const QList<QVariant> &row : Q_QuantidadesDia.rows()) {
        // A side without an origin has no abbreviation: no header row can ask for it.
        if (row[siglaColumn].isNull())
            continue;
        byLot[qint64(row[lotColumn].toDouble())].insert(
            countKey(row[groupColumn].toString(), row[siglaColumn].toString(), row[condemnationColumn].toDouble(),
                     row[notSeizedColumn].toDouble()),
            row[quantityColumn].toDouble());
    }

    // The columns to fill: header row p has COLUNAp when the lot rows have it. A header row
    // without an abbreviation (an origin whose destination has none) matches no count: 0.
    struct Column {
        Field *field;
        QString key;
    };
    QList<Column> columns;
    int p = 1;
    for (Q_SiglasCabecalho.first(); !Q_SiglasCabecalho.eof(); Q_SiglasCabecalho.next(), ++p) {
        Field *field = cds_Relatorio.findField(QStringLiteral("COLUNA%1").arg(p));
        if (!field)
            continue;
        const QVariant sigla = Q_SiglasCabecalho.value(QStringLiteral("SIGLA"));
        const QString key = sigla.isNull() || sigla.toString().isEmpty()
            ? QString()
            : countKey(Q_SiglasCabecalho.value(QStringLiteral("TIPO_GRUPO")).toString(), sigla.toString(),
                       Q_SiglasCabecalho.value(QStringLiteral("CONDENACAO")).toDouble(),
                       Q_SiglasCabecalho.value(QStringLiteral("NAO_APREENDIDAS")).toDouble());
        columns.append({field, key});
    }

    Field &lotId = cds_Relatorio.fieldByName(QStringLiteral("ID_LOTE_ABATE"));
    const QHash<QString, double> none;
    for (cds_Relatorio.first(); !cds_Relatorio.eof(); cds_Relatorio.next()) {
        if (columns.isEmpty())
            break;
        const auto found = byLot.constFind(qint64(lotId.asFloat()));
        const QHash<QString, double> &counts = found == byLot.constEnd() ? none : *found;
        cds_Relatorio.edit();
        for (const Column &column : std::as_const(columns))
            column.field->setAsFloat(column.key.isEmpty() ? 0.0 : counts.value(column.key, 0.0));
        cds_Relatorio.post();
    }
    cds_Relatorio.first();
}

void R101ReportData::preencheQuantidadesPorLote()
{
    // Thousands of small counts: they read one state of the database, locked once.
    const Connection::ConsistentRead consistentRead(Q_Totais.connection());
    cds_Relatorio.first();
    while (!cds_Relatorio.eof()) {
        int p = 1;
        for (Q_SiglasCabecalho.first(); !Q_SiglasCabecalho.eof(); Q_SiglasCabecalho.next(), ++p) {
            Field *column = cds_Relatorio.findField(QStringLiteral("COLUNA%1").arg(p));
            if (!column)
                continue;
            Q_Totais.close();
            Q_Totais.paramByName(QStringLiteral("SIGLA")).setAsString(Q_SiglasCabecalho.value(QStringLiteral("SIGLA")).toString());
            Q_Totais.paramByName(QStringLiteral("TIPO_GRUPO")).setAsString(Q_SiglasCabecalho.value(QStringLiteral("TIPO_GRUPO")).toString());
            Q_Totais.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsFloat(cds_Relatorio.fieldByName(QStringLiteral("ID_LOTE_ABATE")).asFloat());
            Q_Totais.paramByName(QStringLiteral("CONDENACAO")).setAsFloat(Q_SiglasCabecalho.value(QStringLiteral("CONDENACAO")).toDouble());
            Q_Totais.paramByName(QStringLiteral("NAO_APREENDIDAS")).setAsFloat(Q_SiglasCabecalho.value(QStringLiteral("NAO_APREENDIDAS")).toDouble());
            Q_Totais.open();
            cds_Relatorio.edit();
            column->setAsFloat(Q_Totais.isEmpty() ? 0.0 : Q_Totais.value(QStringLiteral("QTDE")).toDouble());
            cds_Relatorio.post();
        }
        cds_Relatorio.next();
    }
    cds_Relatorio.first();
}

void R101ReportData::openLegend(double idLinhaProducao, const QDate &dataAbate)
{
    cdsLegendaHabilitacao.close();
    qLegendaHabilitacao.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(idLinhaProducao);
    qLegendaHabilitacao.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(dataAbate);
    cdsLegendaHabilitacao.open();
}
