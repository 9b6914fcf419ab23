#include "reports/r101/R101Report.h"

#include "platform/core/Logging.h"
#include "platform/data/Connection.h"
#include "platform/data/SessionLost.h"

#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportTextItems.h"
#include "platform/report/ReportValueFormat.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/R101Layout.h"
#include "reports/r101/R101TableFit.h"
#include "session/ServerLookups.h"

#include <algorithm>

namespace {

const QString kCountMask = QStringLiteral("#,0.0;-#,0.0");
const QString kHeadMask = QStringLiteral("#,0;-#,0");

// The figures of a column that can be the widest as printed: Arial's digits are all as wide, so
// those of the largest and of the smallest value.
QStringList widestFigures(const QList<double> &values, const QString &mask)
{
    if (values.isEmpty())
        return {};
    const auto [smallest, largest] = std::minmax_element(values.begin(), values.end());
    const FormatSettings &format = FormatSettings::global();
    return {format.formatFloat(mask, *largest), format.formatFloat(mask, *smallest)};
}

// Width of a shape, or nothing when the name is missing or not a shape.
void setShapeWidth(Report &report, const QString &name, double width)
{
    if (auto *shape = report.findItem<ReportShape>(name))
        shape->setWidth(width);
}

}  // namespace

R101Report::R101Report(Connection *connection)
    : data(connection),
      lotsPipeline(&data),
      legendPipeline(&data.cdsLegendaHabilitacao),
      noLotsPipeline(
          {QStringLiteral("LINHA_PRODUCAO"), QStringLiteral("P_DATA_ABATE"), QStringLiteral("SIF"), QStringLiteral("USUARIO")}),
      // The letterhead from the report's own connection (the archive's, the preflight's).
      logoSource([this](double codigoEmpresa) {
          Connection *connection = data.Q_Relatorio.connection();
          return connection ? LogotipoEmpresa(*connection, codigoEmpresa) : LogotipoEmpresa(codigoEmpresa);
      })
{
    R101Layout::build(ppRelatorio, &lotsPipeline, &legendPipeline);
    m_designed = ReportItemStates::of(ppRelatorio);
    ppRelatorio.beforePrint = [this] {
        startPrinting();
        ppRelatorioBeforePrint();
    };
    ppRelatorio.printAgain = [this](int printed) { return printNextTable(printed); };
    ppRelatorio.headerBand()->beforePrint = [this] { ppHeaderBand1BeforePrint(); };
    ppRelatorio.summaryBand()->beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

void R101Report::loadLots()
{
    data.loadLots(chosenLine(), chosenDate());
}

void R101Report::readEmissionSwitch(double codigoEmpresa)
{
    lineCompany = codigoEmpresa;
    ImprimiDataEmissao = data.emissionDateSwitch(codigoEmpresa);
}

void R101Report::MontaColunas()
{
    Report &r = ppRelatorio;
    // Every run starts from the designed layout: an earlier run's TOTAL widening, in whichever
    // slot it fell, and its captions must not leak into this one, nor what a table printed after
    // the main one moved.
    m_designed.restore();
    R101Layout::restoreDesignedSlots(r);
    m_headerColumns.clear();

    data.openHeaderRows(chosenLine(), chosenDate());
    double accumulated = 0;
    vTotal.fill(0);

    // Shown on every run: the reason slots and the first origin slot (TOTAL's on a day with
    // no carcass); the further origin slots only for the rows that reach them.
    for (int n = 1; n <= R101Layout::SlotCount; ++n) {
        for (const QString &name : R101Layout::slotItemNames(n)) {
            if (ReportItem *item = r.findItem(name))
                item->setVisible(n <= R101Layout::FirstOriginSlot);
        }
    }

    Query &rows = data.Q_SiglasCabecalho;
    // Where the last printed origin column ends (mm); 0 when none is printed.
    double originEnd = 0;
    int p = 1;
    for (rows.first(); !rows.eof(); rows.next(), ++p) {
        const QString cabecalho = rows.value(QStringLiteral("CABECALHO")).toString();
        const bool origin = rows.value(QStringLiteral("TIPO_GRUPO")).toString() != QLatin1String("M");
        m_headerColumns.append({p, cabecalho, origin});
        auto *caption = r.findItem<ReportLabel>(QStringLiteral("lblMtv%1").arg(p));
        auto *captionFrame = r.findItem<ReportShape>(QStringLiteral("rtlbl%1").arg(p));
        if (p <= R101Layout::SlotCount && caption)
            caption->setText(cabecalho);
        // The origin title starts over the first origin row: the designed first origin slot, or
        // the last reason slot on a day with one reason row fewer.
        if ((p == R101Layout::LastReasonSlot || p == R101Layout::FirstOriginSlot) && origin && captionFrame)
            accumulated = captionFrame->width();
        if (p > R101Layout::FirstOriginSlot && p <= R101Layout::SlotCount) {
            for (const QString &name : R101Layout::slotItemNames(p)) {
                if (ReportItem *item = r.findItem(name))
                    item->setVisible(true);
            }
            if (origin && captionFrame)
                accumulated += captionFrame->width();
        }
        if (cabecalho == QLatin1String("TOTAL")) {
            setShapeWidth(r, QStringLiteral("rtTxt%1").arg(p), R101Layout::TotalWidth);
            setShapeWidth(r, QStringLiteral("ppTot%1").arg(p), R101Layout::TotalWidth);
            if (captionFrame) {
                accumulated -= captionFrame->width();
                captionFrame->setWidth(R101Layout::TotalWidth);
                accumulated += captionFrame->width();
            }
        }
        if (origin && p >= R101Layout::LastReasonSlot && p <= R101Layout::SlotCount && captionFrame)
            originEnd = captionFrame->geometryMm().right();
    }

    R101Layout::fitOriginTitle(r, accumulated, originEnd);
    m_planned = ReportItemStates::of(r);
}

int R101Report::tableCount() const
{
    const int past = int(m_headerColumns.size()) - R101Layout::SlotCount;
    return past <= 0 ? 1 : 1 + (past + R101Layout::ContinuationSlots - 1) / R101Layout::ContinuationSlots;
}

QList<int> R101Report::headerRowsOf(int table) const
{
    const int first = table == 0 ? 1 : R101Layout::SlotCount + 1 + (table - 1) * R101Layout::ContinuationSlots;
    const int last = table == 0 ? R101Layout::SlotCount : first + R101Layout::ContinuationSlots - 1;
    QList<int> rows;
    for (int p = first; p <= last && p <= m_headerColumns.size(); ++p)
        rows << p;
    return rows;
}

void R101Report::startPrinting()
{
    m_table = 0;
    ppRelatorio.setPipeline(&lotsPipeline);
    if (m_planned.isEmpty())
        return;  // no column plan yet: the layout prints as it stands
    m_planned.restore();
    const DataSet &lots = data.cds_Relatorio;
    if (lots.active() && lots.isEmpty() && data.lineWithoutLots) {
        // One page with the title block and the sentence in place of the table: an operator who
        // chose a day without slaughter reads so, instead of a blank page.
        const R101ReportData::LineTitle &line = *data.lineWithoutLots;
        noLotsPipeline.clear();
        noLotsPipeline.addRow({line.linhaProducao, QVariant(chosenDate()), line.sif, line.usuario});
        ppRelatorio.setPipeline(&noLotsPipeline);
        R101Layout::showNoLots(ppRelatorio);
        return;
    }
    arrangeTable(0);
}

bool R101Report::printNextTable(int printed)
{
    // The last page's footer is still to come: the items stay as the last table has them until
    // the next generation starts from the column plan's arrangement again.
    if (m_planned.isEmpty() || ppRelatorio.pipeline() != &lotsPipeline || printed >= tableCount())
        return false;
    m_table = printed;
    arrangeTable(m_table);
    return true;
}

void R101Report::arrangeTable(int table)
{
    if (table > 0) {
        m_planned.restore();
        QList<R101Layout::TableColumn> columns;
        for (int p : headerRowsOf(table))
            columns << m_headerColumns[p - 1];
        R101Layout::showContinuation(ppRelatorio, columns);
    }
    if (data.cds_Relatorio.active())
        R101TableFit::apply(ppRelatorio, tableTexts(table));
}

R101TableFit::Table R101Report::tableTexts(int table) const
{
    using Column = R101TableFit::Column;
    const DataSet &lots = data.cds_Relatorio;
    const FormatSettings &format = FormatSettings::global();
    R101TableFit::Table out;

    // Lote, Recebidos, Habilitação.
    QStringList destinations;
    QList<double> received;
    const int lote = lots.fieldByName(QStringLiteral("LOTE")).index();
    const int recebidos = lots.fieldByName(QStringLiteral("TOTAL_RECEBIDO")).index();
    const int destino = lots.fieldByName(QStringLiteral("DESTINO")).index();
    QString longestLot;
    for (int row = 0; row < lots.recordCount(); ++row) {
        const QString number = lots.valueAt(row, lote).toString();
        if (number.size() > longestLot.size())
            longestLot = number;
        const QString habilitacao = lots.valueAt(row, destino).toString();
        if (!destinations.contains(habilitacao))
            destinations << habilitacao;
        const QVariant head = lots.valueAt(row, recebidos);
        if (!head.isNull())
            received << head.toDouble();
    }
    double receivedTotal = 0;
    for (double head : received)
        receivedTotal += head;
    out.columns << Column{Column::Fixed,
                          QStringLiteral("ppShape27"),
                          QStringLiteral("ppDBText1"),
                          QString(),
                          QStringLiteral("ppLabel10"),
                          QStringLiteral("ppShape4"),
                          {longestLot},
                          QString()};
    out.columns << Column{Column::Fixed,
                          QStringLiteral("ppShape28"),
                          QStringLiteral("ppDBText2"),
                          QStringLiteral("ppDBCalc1"),
                          QStringLiteral("ppLabel11"),
                          QStringLiteral("ppShape5"),
                          widestFigures(received, kHeadMask),
                          format.formatFloat(kHeadMask, receivedTotal)};
    out.columns << Column{Column::Fixed,
                          QStringLiteral("ppShape29"),
                          QStringLiteral("ppDBText3"),
                          QString(),
                          QStringLiteral("ppLabel13"),
                          QStringLiteral("ppShape6"),
                          destinations,
                          QString()};

    // The count columns: the main table's slots as the plan filled them (slots 1 to 9 print even
    // unfilled), a continuation's from slot 9 on.
    QList<std::pair<int, int>> printed;  // slot, header row
    if (table == 0) {
        const int last = std::max(9, int(std::min<qsizetype>(R101Layout::SlotCount, m_headerColumns.size())));
        for (int n = 1; n <= last; ++n)
            printed.append({n, n});
    } else {
        const QList<int> rows = headerRowsOf(table);
        for (int j = 0; j < rows.size(); ++j)
            printed.append({R101Layout::FirstContinuationSlot + j, rows[j]});
    }
    QStringList firstRow = {QStringLiteral("ppLabel10"), QStringLiteral("ppLabel11"), QStringLiteral("ppLabel13")};
    for (const auto &[slot, headerRow] : printed) {
        const QString n = QString::number(slot);
        Column c;
        c.kind = table == 0 && slot <= 8 ? Column::Reason : Column::Other;
        c.cellFrame = QStringLiteral("rtTxt") + n;
        c.lotText = QStringLiteral("txtSigla") + n;
        c.totalText = QStringLiteral("txtTot") + n;
        // Slot 4's caption spans slots 4 to 6 over "Sequestro"; slot 6's sits in a grey cell.
        c.caption = slot == 4 ? QStringLiteral("ppLabel8") : QStringLiteral("lblMtv") + n;
        c.captionFrame = slot == 4 ? QStringLiteral("ppShape8")
            : slot == 6            ? QStringLiteral("ppShape10")
                                   : QStringLiteral("rtlbl") + n;
        const QList<double> counts = data.counts(headerRow);
        c.lotTexts = widestFigures(counts, kCountMask);
        double total = 0;
        for (double count : counts)
            total += count;
        c.total = format.formatFloat(kCountMask, total);
        out.columns << c;
        if (table > 0 || (slot != 5 && slot != 6))
            firstRow << QStringLiteral("lblMtv") + n;
    }
    out.captionRows << firstRow;
    out.captionRows << QStringList{QStringLiteral("ppLabel8"), QStringLiteral("lblMtv5"), QStringLiteral("lblMtv6")};
    out.captionRows << QStringList{QStringLiteral("ppLabel6"), QStringLiteral("ppLblDesclassificacoes"),
                                   QStringLiteral("ppLblProcedencia")};
    out.totalsRowLabels << QStringLiteral("ppLabel7");
    return out;
}

void R101Report::PreencheQuantidades()
{
    data.preencheQuantidades(chosenLine(), chosenDate());
}

void R101Report::readLegendAndLogo()
{
    data.openLegend(chosenLine(), chosenDate());
    // Fetched at most once per company, even when it fails or there is none. The letterhead is
    // that of the company owning the line: a run for another company's line drops the logo it
    // holds before fetching that company's, so no report mixes two companies' letterheads.
    if (m_logoCompany == lineCompany)
        return;
    m_logo = QImage();
    m_logoCompany = lineCompany;
    try {
        m_logo = logoSource ? logoSource(lineCompany).copy() : QImage();
    } catch (const std::exception &e) {
        // The report prints without the letterhead; the reason goes to the log only.
        qCWarning(R101Log::report, "relatório sem o logotipo da empresa %g: %s", lineCompany, e.what());
    } catch (...) {
        qCWarning(R101Log::report, "relatório sem o logotipo da empresa %g: falha de tipo desconhecido.", lineCompany);
    }
    // The look-up swallows its failures, a lost session's too: the run is then done again, and
    // its letterhead read on the new session.
    Connection *connection = data.Q_Relatorio.connection();
    if (connection && connection->sessionLost()) {
        m_logoCompany = std::numeric_limits<double>::quiet_NaN();
        throw SessionLostError(QStringLiteral("O logotipo da empresa não pôde ser lido: a sessão foi encerrada."),
                               connection->lossCause());
    }
}

void R101Report::runDataSteps(double codigoEmpresa, const std::function<void(const QString &next, int done)> &progress)
{
    Connection *connection = data.Q_Relatorio.connection();
    const auto say = [&](const QString &next, int done) {
        if (progress)
            progress(next, done);
    };
    const auto steps = [&] {
        const Connection::ConsistentRead read(connection);
        say(QStringLiteral("Lendo os lotes do dia..."), 0);
        loadLots();
        readEmissionSwitch(codigoEmpresa);
        say(QStringLiteral("Montando as colunas do relatório..."), 1);
        MontaColunas();
        say(QStringLiteral("Contando as desclassificações dos lotes..."), 2);
        PreencheQuantidades();
        readLegendAndLogo();
        say(QString(), 4);
    };
    if (connection)
        connection->retryingOnce(steps);
    else
        steps();  // the first statement says that the query has no connection
}

void R101Report::ppRelatorioBeforePrint()
{
    // The logo the data steps read: the pages send nothing.
    auto *logo = ppRelatorio.findItem<ReportImage>(QStringLiteral("ppImage1"));
    if (!logo || !logo->isVisible())
        return;
    logo->setTag(1);
    logo->setPicture(m_logo);
}

void R101Report::ppHeaderBand1BeforePrint()
{
    for (const char *name : {"ppLabel3", "ppSystemVariable1"}) {
        if (ReportItem *item = ppRelatorio.findItem(QLatin1String(name)))
            item->setVisible(ImprimiDataEmissao);
    }
}

void R101Report::ppSummaryBand1BeforePrint()
{
    // The lots' TOTAL1 ... TOTAL19 are not written here: they would only receive vTotal, which
    // holds 0 (see the header), and the statement gives them 0 already. The legend closes the
    // last table; the note under each table's totals names what did not fit in it.
    const bool last = m_table >= tableCount() - 1;
    if (ReportItem *legend = ppRelatorio.findItem(QStringLiteral("ppSubReport2")))
        legend->setVisible(last);
    R101Layout::showUnprintedRows(ppRelatorio, unprintedRowsNote(), !last);
}

QString R101Report::unprintedRowsNote()
{
    Query &rows = data.Q_SiglasCabecalho;
    if (!rows.active())
        return {};
    auto named = [](const QString &caption, double total) {
        // A no-break space: a wrapped note never parts a row's name from its total.
        return caption + QChar(0x00A0) + formatReportValue(total, kCountMask, FormatSettings::global());
    };
    if (m_table >= tableCount() - 1) {
        // After the last table: what a day of more than 22 header rows has beyond the 22.
        QStringList parts;
        for (const R101ReportData::RowPastTheCut &extra : data.rowsPastTheCut())
            parts << named(extra.caption, extra.dayTotal);
        if (parts.isEmpty())
            return {};
        return QStringLiteral("Sem coluna neste relatório, que imprime até 22 colunas por dia: ")
            + parts.join(QStringLiteral(" · ")) + QStringLiteral(" — constam da planilha.");
    }
    const QList<int> printed = headerRowsOf(m_table);
    const int lastPrinted = printed.isEmpty() ? 0 : printed.last();
    QStringList parts;
    int p = 1;
    for (rows.first(); !rows.eof(); rows.next(), ++p) {
        if (p <= std::max(lastPrinted, int(R101Layout::SlotCount)))
            continue;
        parts << named(rows.value(QStringLiteral("CABECALHO")).toString(), data.dayTotal(p));
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Não exibidas por falta de espaço: ") + parts.join(QStringLiteral(" · "));
}
