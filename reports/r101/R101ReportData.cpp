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

void R101ReportData::preencheQuantidades()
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
