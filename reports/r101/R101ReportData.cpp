#include "reports/r101/R101ReportData.h"

#include "platform/data/Connection.h"
#include "reports/r101/R101Statements.h"

R101ReportData::R101ReportData(Connection *connection)
    : Q_LinhaProducao(connection),
      dsp_LinhaProducao(&Q_LinhaProducao, QStringLiteral("dsp_LinhaProducao")),
      Q_Relatorio(connection),
      dsp_Relatorio(&Q_Relatorio, QStringLiteral("dsp_Relatorio")),
      Q_SiglasCabecalho(connection),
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

void R101ReportData::preencheQuantidades(double idLinhaProducao, const QDate &dataAbate)
{
    // Every header row's figure, and which rows each abbreviation can reach: header row p goes to
    // COLUNAp when the lot rows have it, else aside (countsWithoutColumn); header rows sharing a
    // key share the figure. A header row without an abbreviation matches no count and keeps 0.
    struct Target {
        QString group;
        qint64 condemnation;
        qint64 notSeized;
        int headerRow;
    };
    QList<int> fields; // by header row: the COLUNA field's index, -1 for none
    QHash<QString, QList<Target>> targetsBySigla;
    for (Q_SiglasCabecalho.first(); !Q_SiglasCabecalho.eof(); Q_SiglasCabecalho.next()) {
        const Field *field = cds_Relatorio.findField(QStringLiteral("COLUNA%1").arg(fields.size() + 1));
        const QString sigla = Q_SiglasCabecalho.value(QStringLiteral("SIGLA")).toString();
        if (!sigla.isEmpty()) {
            targetsBySigla[sigla].append({Q_SiglasCabecalho.value(QStringLiteral("TIPO_GRUPO")).toString(),
                                          qRound64(Q_SiglasCabecalho.value(QStringLiteral("CONDENACAO")).toDouble()),
                                          qRound64(Q_SiglasCabecalho.value(QStringLiteral("NAO_APREENDIDAS")).toDouble()),
                                          int(fields.size())});
        }
        fields.append(field ? field->index() : -1);
    }

    // The day's figures, lot by lot, read as they come: a busy day has tens of thousands.
    Q_QuantidadesDia.close();
    Q_QuantidadesDia.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(idLinhaProducao);
    Q_QuantidadesDia.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(dataAbate);
    int lotColumn = -1, groupColumn = -1, siglaColumn = -1, condemnationColumn = -1, notSeizedColumn = -1, quantityColumn = -1;
    QHash<qint64, QList<double>> figuresByLot;
    Q_QuantidadesDia.forEachRow([&](const QList<QVariant> &row) {
        if (lotColumn < 0) {
            lotColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("ID_LOTE_ABATE"));
            groupColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("TIPO_GRUPO"));
            siglaColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("SIGLA"));
            condemnationColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("CONDENACAO"));
            notSeizedColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("NAO_APREENDIDAS"));
            quantityColumn = Q_QuantidadesDia.fieldIndex(QStringLiteral("QTDE"));
        }
        const auto targets = targetsBySigla.constFind(row[siglaColumn].toString());
        if (targets == targetsBySigla.constEnd())
            return;
        const QString group = row[groupColumn].toString();
        const qint64 condemnation = qRound64(row[condemnationColumn].toDouble());
        const qint64 notSeized = qRound64(row[notSeizedColumn].toDouble());
        for (const Target &target : *targets) {
            if (target.group != group || target.condemnation != condemnation || target.notSeized != notSeized)
                continue;
            QList<double> &figures = figuresByLot[qint64(row[lotColumn].toDouble())];
            if (figures.isEmpty())
                figures.fill(0.0, fields.size());
            figures[target.headerRow] = row[quantityColumn].toDouble();
        }
    });
    Q_QuantidadesDia.close();

    // Straight into the rows: the lot rows are only being filled in, nobody edits them yet.
    countsWithoutColumn.clear();
    const int withoutColumn = int(fields.count(-1));
    if (!fields.isEmpty()) {
        const int lotId = cds_Relatorio.fieldByName(QStringLiteral("ID_LOTE_ABATE")).index();
        const QList<double> none(fields.size(), 0.0);
        for (int r = 0; r < cds_Relatorio.recordCount(); ++r) {
            const QList<double> &figures = figuresByLot.value(qint64(cds_Relatorio.valueAt(r, lotId).toDouble()), none);
            QList<double> aside;
            aside.reserve(withoutColumn);
            for (int c = 0; c < fields.size(); ++c) {
                if (fields[c] >= 0)
                    cds_Relatorio.setValueAt(r, fields[c], figures[c]);
                else
                    aside.append(figures[c]);
            }
            if (withoutColumn > 0)
                countsWithoutColumn.append(aside);
        }
    }
    cds_Relatorio.first();
}

int R101ReportData::asideIndex(int headerRow) const
{
    // Header rows without a field come after those with one, in order.
    int firstAside = 1;
    while (cds_Relatorio.findField(QStringLiteral("COLUNA%1").arg(firstAside)))
        ++firstAside;
    return headerRow - firstAside;
}

double R101ReportData::count(int row, int headerRow) const
{
    if (const Field *field = cds_Relatorio.findField(QStringLiteral("COLUNA%1").arg(headerRow)))
        return cds_Relatorio.valueAt(row, field->index()).toDouble();
    return countsWithoutColumn.value(row).value(asideIndex(headerRow));
}

double R101ReportData::dayTotal(int headerRow) const
{
    const Field *field = cds_Relatorio.findField(QStringLiteral("COLUNA%1").arg(headerRow));
    const int aside = field ? -1 : asideIndex(headerRow);
    double total = 0;
    for (int row = 0; row < cds_Relatorio.recordCount(); ++row)
        total += field ? cds_Relatorio.valueAt(row, field->index()).toDouble() : countsWithoutColumn.value(row).value(aside);
    return total;
}

void R101ReportData::openLegend(double idLinhaProducao, const QDate &dataAbate)
{
    cdsLegendaHabilitacao.close();
    qLegendaHabilitacao.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(idLinhaProducao);
    qLegendaHabilitacao.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(dataAbate);
    cdsLegendaHabilitacao.open();
}
