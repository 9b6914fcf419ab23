// The printed R101 on busy days, read back as a person reads the paper: every figure of every
// lot on a page (the columns past the main table in continuation tables, counted by every
// output), and one size per row of totals and per column of lot rows.

#include "platform/plantdb/DemoData.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPageWalk.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/ThumbnailModel.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/R101Report.h"
#include "tests/fixtures/DemoSession.h"

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(poppler("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One demo day: its database, a session on it and the report run for its main line.
struct Day {
    QTemporaryDir dir;
    std::unique_ptr<DemoSession> session;
    std::unique_ptr<R101Report> report;

    explicit Day(DemoOptions options)
    {
        options.endDate = QDate(2026, 12, 15);
        options.historyDays = 0;
        const QString path = dir.filePath("plant.db");
        DemoData::createFile(path, options);
        session = std::make_unique<DemoSession>(path);
        report = std::make_unique<R101Report>(session->connection());
        report->chosenLine = [] { return double(DemoData::MainLine); };
        report->chosenDate = [options] { return options.endDate; };
        report->logoSource = [](double) { return QImage(); };
        report->runDataSteps(1);
    }
    R101ReportData &data() const { return report->data; }
    int headerRows() const { return report->data.Q_SiglasCabecalho.recordCount(); }
};

// The heavy day, or a day of another size and seed also with 22 header rows.
DemoOptions busyDay(bool heavy)
{
    if (heavy)
        return DemoOptions::heavy();
    DemoOptions o;
    o.days = 1;
    o.lotsPerDay = 30;
    o.carcassesPerLot = 12;
    o.extraDestinations = 5;
    o.seed = 2026;
    return o;
}

// The caption of header row `headerRow` (from 1).
QString captionOf(Query &rows, int headerRow)
{
    rows.first();
    for (int p = 1; p < headerRow && !rows.eof(); ++p)
        rows.next();
    return rows.value("CABECALHO").toString();
}

DemoOptions lotsOfDay(int lots)
{
    DemoOptions o;
    o.days = 1;
    o.lotsPerDay = lots;
    return o;
}

QString count(double value)
{
    return FormatSettings::global().formatFloat("#,0.0;-#,0.0", value);
}

// What a text of a page printed as: its size and whether the page walk shrank or cut it.
struct Printed {
    QString item, text;
    double points = 0, scale = 1;
    bool clipped = false;
};

QList<Printed> printedTexts(const ReportDocument &document, int page)
{
    struct Recorder : ReportPageCanvas {
        QList<PlacedText> texts;
        void text(const PlacedText &t) override { texts << t; }
        void rectangle(const QRectF &, QRgb, QRgb, double) override {}
        void line(const QPointF &, const QPointF &, QRgb, double) override {}
        void image(const QRectF &, quint32, const QImage &) override {}
    } recorder;
    ReportPageWalk walk(document);
    walk.walk(page, recorder);
    QList<Printed> out;
    int i = 0;
    for (const PageElement &e : document.elements(page)) {
        if (e.kind != PageElement::Text)
            continue;
        const PlacedText &t = recorder.texts.at(i++);
        out << Printed{e.itemName, e.text, e.font.pointSizeF(), t.scale, t.clipped};
    }
    return out;
}

bool isTotal(const QString &item)
{
    return item.startsWith("txtTot") || item == "ppDBCalc1" || item == "ppLabel7";
}

// The heights of the words of the PDF page's TOTAL row, as a reader of the PDF measures them.
QMap<QString, double> totalsRowHeights(const QString &pdf, int page)
{
    const QString words = poppler("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-bbox", pdf, "-"});
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<std::tuple<double, double, QString>> all;  // yMin, height, text
    double rowTop = -1;
    for (auto it = word.globalMatch(words); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double top = m.captured(2).toDouble();
        all.append({top, m.captured(3).toDouble() - top, m.captured(4)});
        // The summary's "TOTAL" is the lowest one (the caption of the TOTAL column is above).
        if (m.captured(4) == "TOTAL")
            rowTop = std::max(rowTop, top);
    }
    QMap<QString, double> row;
    for (const auto &[top, height, text] : all) {
        if (qAbs(top - rowTop) < 2.5)
            row[text] = height;
    }
    return row;
}

}  // namespace

class TestR101Tables : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { FormatSettings::global() = FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // Each lot prints twice, in the main table and in the continuation, with Lote, Recebidos and
    // Habilitação both times: its 18 first figures, then the rest, every figure once. The totals
    // rows likewise, and the note under the main totals says where the rest continues.
    void everyFigureOfEveryLotIsPrinted_data()
    {
        QTest::addColumn<bool>("heavy");
        QTest::newRow("heavy day") << true;
        QTest::newRow("another day of 22 header rows") << false;
    }
    void everyFigureOfEveryLotIsPrinted()
    {
        QFETCH(bool, heavy);
        Day day(busyDay(heavy));
        QCOMPARE(day.headerRows(), 22);
        QCOMPARE(day.report->tableCount(), 2);
        const QString pdf = day.dir.filePath("r101.pdf");
        const int pages = day.report->ppRelatorio.exportPdf(pdf);
        QCOMPARE(pdfPages(pdf), pages);
        const QStringList lines = poppler("pdftotext", {"-layout", pdf, "-"}).split('\n');

        const DataSet &lots = day.data().cds_Relatorio;
        const FormatSettings &format = FormatSettings::global();
        QMap<QString, QList<QStringList>> printedRows;  // first word -> the rows it starts
        for (const QString &line : lines) {
            const QStringList words = line.simplified().split(' ', Qt::SkipEmptyParts);
            if (!words.isEmpty())
                printedRows[words.first()] << words;
        }
        auto expected = [&](const QStringList &start, int first, int last, const std::function<double(int)> &figure) {
            QStringList words = start;
            for (int p = first; p <= last; ++p)
                words << count(figure(p));
            return words;
        };
        double received = 0;
        for (int row = 0; row < lots.recordCount(); ++row) {
            const QString lote = lots.valueAt(row, lots.fieldByName("LOTE").index()).toString();
            const QVariant head = lots.valueAt(row, lots.fieldByName("TOTAL_RECEBIDO").index());
            QStringList start{lote};
            if (!head.isNull()) {
                start << format.formatFloat("#,0", head.toDouble());
                received += head.toDouble();
            }
            start << lots.valueAt(row, lots.fieldByName("DESTINO").index()).toString();
            auto figure = [&](int p) { return day.data().count(row, p); };
            const QList<QStringList> want = {expected(start, 1, 18, figure), expected(start, 19, 22, figure)};
            QVERIFY2(printedRows.value(lote) == want,
                     qPrintable(QString("lot %1 printed as\n%2\nexpected\n%3")
                                    .arg(
                                        lote,
                                        [&] {
                                            QStringList rows;
                                            for (const QStringList &r : printedRows.value(lote))
                                                rows << r.join(' ');
                                            return rows.join('\n');
                                        }(),
                                        want[0].join(' ') + '\n' + want[1].join(' '))));
        }
        auto dayTotal = [&](int p) { return day.data().dayTotal(p); };
        const QStringList totalsStart{"TOTAL", format.formatFloat("#,0", received)};
        QCOMPARE(printedRows.value("TOTAL"),
                 (QList<QStringList>{expected(totalsStart, 1, 18, dayTotal), expected(totalsStart, 19, 22, dayTotal)}));

        // "continuam na página N": N is the page the continuation starts on, under its captions.
        const auto document = [&] {
            day.report->ppRelatorio.generate();
            return day.report->ppRelatorio.document();
        }();
        QCOMPARE(document->pageCount(), pages);
        const QString firstContinued = captionOf(day.data().Q_SiglasCabecalho, 19);
        int mainSummaryPage = -1, continuationPage = -1;
        QString continues;
        for (int page = 0; page < pages; ++page) {
            for (const PageElement &e : document->elements(page)) {
                if (e.itemName == "ppVarContinuacao") {
                    mainSummaryPage = page;
                    continues = e.text;
                }
                if (continuationPage < 0 && e.itemName == "lblMtv9" && e.text == firstContinued)
                    continuationPage = page;
            }
        }
        QVERIFY(mainSummaryPage >= 0);
        QCOMPARE(continuationPage, mainSummaryPage + 1);
        QCOMPARE(continues, QString("— continuam na página %1.").arg(continuationPage + 1));
        QVERIFY(lines.join('\n').contains(QString("continuam na página %1.").arg(continuationPage + 1)));
    }

    // The continuation's pages are pages like the others: numbered on, in the thumbnails, in
    // the preview, on paper and in the PDF alike.
    void continuationPagesCountEverywhere()
    {
        Day day(busyDay(true));
        Report &report = day.report->ppRelatorio;
        ReportViewer viewer;
        viewer.setReport(&report);
        report.generate();
        const auto document = report.document();
        const int pages = document->pageCount();
        QVERIFY(pages > 6);
        QCOMPARE(viewer.pageCount(), pages);
        QCOMPARE(viewer.thumbnailModel()->rowCount(), pages);
        for (int page = 0; page < pages; ++page) {
            QStringList numbers;
            for (const PageElement &e : document->elements(page)) {
                if (e.itemName == "ppSystemVariable3")
                    numbers << e.text;
            }
            QCOMPARE(numbers, QStringList{QString::number(page + 1)});
        }
        const QString exported = day.dir.filePath("exported.pdf");
        const QString printed = day.dir.filePath("printed.pdf");
        QCOMPARE(report.exportPdf(exported), pages);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(printed);
        QVERIFY(report.printTo(printer));
        QCOMPARE(pdfPages(exported), pages);
        QCOMPARE(pdfPages(printed), pages);
        // The last page closes the continuation with its totals and the legend.
        const QString last =
            poppler("pdftotext", {"-f", QString::number(pages), "-l", QString::number(pages), "-layout", printed, "-"});
        QVERIFY2(last.contains("Legenda") && last.contains("TOTAL"), qPrintable(last));
    }

    // On the busiest days the TOTAL row's figures print at one size (the widest fits its column),
    // and each column of lot rows too, as the page walk draws them and as the PDF reads.
    void theTotalsRowPrintsAtOneSize_data()
    {
        QTest::addColumn<int>("lots");
        QTest::newRow("3,000 lots") << 3000;
        QTest::newRow("12,000 lots") << 12000;
    }
    void theTotalsRowPrintsAtOneSize()
    {
        QFETCH(int, lots);
        Day day(lotsOfDay(lots));
        QCOMPARE(day.data().cds_Relatorio.recordCount(), lots);
        Report &report = day.report->ppRelatorio;
        const QString pdf = day.dir.filePath("r101.pdf");
        const int pages = report.exportPdf(pdf);
        report.generate();
        const auto document = report.document();
        QCOMPARE(document->pageCount(), pages);

        QList<double> sizes;
        QStringList totals;
        for (const Printed &t : printedTexts(*document, pages - 1)) {
            if (!isTotal(t.item))
                continue;
            totals << t.text;
            QVERIFY2(t.scale == 1 && !t.clipped, qPrintable(t.text));
            if (!sizes.contains(t.points))
                sizes << t.points;
        }
        QVERIFY2(totals.size() >= 17, qPrintable(totals.join(' ')));
        QCOMPARE(sizes.size(), 1);
        // Each column of lot rows prints at one size on every page.
        QMap<QString, QList<double>> columnSizes;
        for (int page : {0, pages / 2, pages - 1}) {
            for (const Printed &t : printedTexts(*document, page)) {
                if (t.item.startsWith("txtSigla") || t.item.startsWith("ppDBText")) {
                    QVERIFY2(t.scale == 1, qPrintable(t.text));
                    if (!columnSizes[t.item].contains(t.points))
                        columnSizes[t.item] << t.points;
                }
            }
        }
        for (auto it = columnSizes.cbegin(); it != columnSizes.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.key()));

        // A reader of the PDF sees every word of the TOTAL row as tall as the others.
        const QMap<QString, double> heights = totalsRowHeights(pdf, pages);
        QVERIFY2(heights.size() >= 17, qPrintable(QStringList(heights.keyBegin(), heights.keyEnd()).join(' ')));
        for (auto it = heights.cbegin(); it != heights.cend(); ++it)
            QVERIFY2(qAbs(it.value() - heights.first()) < 0.01, qPrintable(it.key()));
    }
};

QTEST_MAIN(TestR101Tables)
#include "tst_r101tables.moc"
