#include "reports/r101/R101ReportData.h"

#include "platform/data/Connection.h"
#include "reports/r101/R101Statements.h"

#include <QSet>
#include <algorithm>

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
    Q_Relatorio.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(idLinhaProducao);
    Q_Relatorio.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(dataAbate);
    cds_Relatorio.open();
    lineWithoutLots.reset();
    if (!cds_Relatorio.isEmpty())
        return;
    Query line(Q_Relatorio.connection());
    line.setSql(R101Statements::linhaSemLotes());
    line.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(idLinhaProducao);
    line.open();
    if (!line.isEmpty()) {
        lineWithoutLots =
            LineTitle{line.value(QStringLiteral("LINHA_PRODUCAO")).toString(), line.value(QStringLiteral("SIF")).toString(),
                      line.value(QStringLiteral("USUARIO")).toString()};
    }
}

bool R101ReportData::emissionDateSwitch(double codigoEmpresa)
{
    Query q(Q_Relatorio.connection());
    q.setSql(R101Statements::emissaoRelatorio());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsId(codigoEmpresa);
    q.open();
    const QVariant value = q.isEmpty() ? QVariant() : q.value(QStringLiteral("DATA_EMISSAO_RELATORIO"));
    return !value.isNull() && value.toDouble() == 1.0;
}

void R101ReportData::openHeaderRows(double idLinhaProducao, const QDate &dataAbate)
{
    Q_SiglasCabecalho.close();
    Q_SiglasCabecalho.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(idLinhaProducao);
    Q_SiglasCabecalho.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(dataAbate);
    Q_SiglasCabecalho.open();
    Q_SiglasCabecalho.first();
}

namespace {

// The most header rows the header query keeps.
constexpr int kHeaderRowLimit = 22;

// A header row a count can go to: the key it matches and its position.
struct Target {
    QString group;
    qint64 condemnation;
    qint64 notSeized;
    int headerRow;
};

// Where the figures of the day go: header row p to COLUNAp when the lot rows have it, else
// aside (countsWithoutColumn); and which header rows each abbreviation can reach, several when
// they share a key.
struct FigureTargets {
    QList<int> fields;  // by header row: the COLUNA field's index, -1 for none
    QHash<QString, QList<Target>> bySigla;
};

// A header row without an abbreviation matches no count and keeps 0.
FigureTargets figureTargets(Query &headerRows, const DataSet &lots)
{
    FigureTargets targets;
    for (headerRows.first(); !headerRows.eof(); headerRows.next()) {
        const Field *field = lots.findField(QStringLiteral("COLUNA%1").arg(targets.fields.size() + 1));
        const QString sigla = headerRows.value(QStringLiteral("SIGLA")).toString();
        if (!sigla.isEmpty()) {
            targets.bySigla[sigla].append({headerRows.value(QStringLiteral("TIPO_GRUPO")).toString(),
                                           qRound64(headerRows.value(QStringLiteral("CONDENACAO")).toDouble()),
                                           qRound64(headerRows.value(QStringLiteral("NAO_APREENDIDAS")).toDouble()),
                                           int(targets.fields.size())});
        }
        targets.fields.append(field ? field->index() : -1);
    }
    return targets;
}

// The day's figures by lot id, one per header row, read as they come: a busy day has tens of
// thousands of rows. The statement's parameters are bound. With `unmatched`, the origin counts
// (and TOTAL's) that reach no header row go there, by abbreviation and lot id.
QHash<qint64, QList<double>> dayFigures(Query &dayCounts, const FigureTargets &targets,
                                        QHash<QString, QHash<qint64, double>> *unmatched)
{
    int lotColumn = -1, groupColumn = -1, siglaColumn = -1, condemnationColumn = -1, notSeizedColumn = -1, quantityColumn = -1;
    QHash<qint64, QList<double>> figuresByLot;
    dayCounts.forEachRow([&](const QList<QVariant> &row) {
        if (lotColumn < 0) {
            lotColumn = dayCounts.fieldIndex(QStringLiteral("ID_LOTE_ABATE"));
            groupColumn = dayCounts.fieldIndex(QStringLiteral("TIPO_GRUPO"));
            siglaColumn = dayCounts.fieldIndex(QStringLiteral("SIGLA"));
            condemnationColumn = dayCounts.fieldIndex(QStringLiteral("CONDENACAO"));
            notSeizedColumn = dayCounts.fieldIndex(QStringLiteral("NAO_APREENDIDAS"));
            quantityColumn = dayCounts.fieldIndex(QStringLiteral("QTDE"));
        }
        const QString sigla = row[siglaColumn].toString();
        const QString group = row[groupColumn].toString();
        const auto reached = targets.bySigla.constFind(sigla);
        const bool origin = group == QLatin1String("P");
        if (reached == targets.bySigla.constEnd()
            || std::none_of(reached->begin(), reached->end(), [&](const Target &t) { return t.group == group; })) {
            if (unmatched && origin)
                (*unmatched)[sigla][qint64(row[lotColumn].toDouble())] += row[quantityColumn].toDouble();
            return;
        }
        const qint64 condemnation = qRound64(row[condemnationColumn].toDouble());
        const qint64 notSeized = qRound64(row[notSeizedColumn].toDouble());
        for (const Target &target : *reached) {
            if (target.group != group || target.condemnation != condemnation || target.notSeized != notSeized)
                continue;
            QList<double> &figures = figuresByLot[qint64(row[lotColumn].toDouble())];
            if (figures.isEmpty())
                figures.fill(0.0, targets.fields.size());
            figures[target.headerRow] = row[quantityColumn].toDouble();
        }
    });
    return figuresByLot;
}

}  // namespace

void R101ReportData::preencheQuantidades(double idLinhaProducao, const QDate &dataAbate)
{
    const FigureTargets targets = figureTargets(Q_SiglasCabecalho, cds_Relatorio);

    Q_QuantidadesDia.close();
    Q_QuantidadesDia.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(idLinhaProducao);
    Q_QuantidadesDia.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(dataAbate);
    m_pastTheCut.clear();
    const bool cutPossible = targets.fields.size() >= kHeaderRowLimit;
    const QHash<qint64, QList<double>> figuresByLot =
        dayFigures(Q_QuantidadesDia, targets, cutPossible ? &m_pastTheCut : nullptr);
    Q_QuantidadesDia.close();

    storeFigures(figuresByLot, targets.fields);
    cds_Relatorio.first();
}

void R101ReportData::storeFigures(const QHash<qint64, QList<double>> &figuresByLot, const QList<int> &fields)
{
    // Straight into the rows: the lot rows are only being filled in, nobody edits them yet.
    countsWithoutColumn.clear();
    if (fields.isEmpty())
        return;
    const int withoutColumn = int(fields.count(-1));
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
    double total = 0;
    for (double count : counts(headerRow))
        total += count;
    return total;
}

QList<double> R101ReportData::counts(int headerRow) const
{
    const Field *field = cds_Relatorio.findField(QStringLiteral("COLUNA%1").arg(headerRow));
    const int aside = field ? -1 : asideIndex(headerRow);
    QList<double> out;
    out.reserve(cds_Relatorio.recordCount());
    for (int row = 0; row < cds_Relatorio.recordCount(); ++row)
        out << (field ? cds_Relatorio.valueAt(row, field->index()).toDouble() : countsWithoutColumn.value(row).value(aside));
    return out;
}

QList<R101ReportData::RowPastTheCut> R101ReportData::rowsPastTheCut() const
{
    if (m_pastTheCut.isEmpty() || !cdsLegendaHabilitacao.active() || !Q_SiglasCabecalho.active())
        return {};
    // The closing TOTAL row sorts last; the rest of the origin rows are the origins kept.
    QSet<QString> kept;
    bool totalKept = false;
    const int siglaColumn = Q_SiglasCabecalho.fieldIndex(QStringLiteral("SIGLA"));
    const int groupColumn = Q_SiglasCabecalho.fieldIndex(QStringLiteral("TIPO_GRUPO"));
    const QList<QList<QVariant>> &headerRows = Q_SiglasCabecalho.rows();
    for (int r = 0; r < headerRows.size(); ++r) {
        const QString sigla = headerRows[r].value(siglaColumn).toString();
        if (headerRows[r].value(groupColumn).toString() != QLatin1String("P"))
            continue;
        if (sigla == QLatin1String("TOTAL") && r == headerRows.size() - 1)
            totalKept = true;
        else
            kept.insert(sigla);
    }
    const int lotId = cds_Relatorio.fieldByName(QStringLiteral("ID_LOTE_ABATE")).index();
    auto rowOf = [&](const QString &caption, const QString &sigla) {
        RowPastTheCut row;
        row.caption = caption;
        const QHash<qint64, double> byLot = m_pastTheCut.value(sigla);
        for (int r = 0; r < cds_Relatorio.recordCount(); ++r) {
            row.counts << byLot.value(qint64(cds_Relatorio.valueAt(r, lotId).toDouble()));
            row.dayTotal += row.counts.last();
        }
        return row;
    };
    QList<RowPastTheCut> out;
    const int siglaField = cdsLegendaHabilitacao.fieldByName(QStringLiteral("SIGLA")).index();
    for (int r = 0; r < cdsLegendaHabilitacao.recordCount(); ++r) {
        const QString sigla = cdsLegendaHabilitacao.valueAt(r, siglaField).toString();
        if (sigla.isEmpty() || sigla == QLatin1String("TOTAL") || kept.contains(sigla))
            continue;
        kept.insert(sigla);
        out << rowOf(sigla.left(20), sigla);
    }
    if (!totalKept)
        out << rowOf(QStringLiteral("TOTAL"), QStringLiteral("TOTAL"));
    return out;
}

void R101ReportData::openLegend(double idLinhaProducao, const QDate &dataAbate)
{
    cdsLegendaHabilitacao.close();
    qLegendaHabilitacao.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(idLinhaProducao);
    qLegendaHabilitacao.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(dataAbate);
    cdsLegendaHabilitacao.open();
}
