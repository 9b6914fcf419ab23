// Generation of banded reports into pages: layout, pagination, sums, sub-reports, events.

#include "ReportTestKit.h"

#include "platform/core/Errors.h"
#include "platform/report/MeetingFrames.h"
#include "platform/report/ReportItemStates.h"
#include "platform/report/ReportValueFormat.h"
#include "platform/report/TextMetrics.h"
#include "platform/core/FormatSettings.h"

#include <QFontInfo>
#include <QtTest>

using namespace kit;

namespace {

// Every element of every page, as text.
QStringList pagesText(Report &report)
{
    report.generate();
    QStringList out;
    const auto doc = report.document();
    for (int page = 0; page < doc->pageCount(); ++page) {
        for (const PageElement &e : doc->elements(page)) {
            out << QString("%1 %2 %3 %4 %5 %6 %7")
                       .arg(page)
                       .arg(e.itemName, e.text)
                       .arg(e.rectMm.x())
                       .arg(e.rectMm.y())
                       .arg(e.rectMm.width())
                       .arg(e.font.pointSizeF());
        }
    }
    return out;
}

}  // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { FormatSettings::global() = FormatSettings::fromLocale(QLocale::c()); }

    void smallReportLaysOutEveryBand()
    {
        SmallReport r;
        r.addLots(3);
        r.addLegend(2);
        r.report.generate();
        const auto doc = r.report.document();
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        QCOMPARE(doc->pageSizeMm(), QSizeF(297, 210));

        // Header at the top margin, shifted right by the left margin.
        const PageElement title = named(*doc, 0, "lblTitle").value(0);
        QCOMPARE(title.text, QString("Resumo de teste"));
        COMPARE_MM(title.rectMm.topLeft(), QPointF(kMargin, kMargin + 2));
        QVERIFY(title.font.bold());
        QCOMPARE(title.font.pointSizeF(), 14.0);
        const PageElement frame = named(*doc, 0, "shpFrame").value(0);
        QCOMPARE(frame.kind, PageElement::Rectangle);
        QCOMPARE(frame.fillColor, QColor(238, 238, 238));
        QVERIFY(frame.penWidthMm > 0);
        QCOMPARE(textsNamed(*doc, 0, "txtLinha"), QStringList{"Linha 1"});

        // One detail line per lot, one below the other.
        const QList<PageElement> lots = named(*doc, 0, "txtLote");
        QCOMPARE(lots.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(lots[i].text, QString("L%1").arg(i + 1));
            COMPARE_MM(lots[i].rectMm.top(), kBodyTop + i * kDetailHeight + 0.8);
        }
        QCOMPARE(textsNamed(*doc, 0, "txtValor"), (QStringList{"1,5", "2,5", "3,5"}));
        QCOMPARE(named(*doc, 0, "txtValor")[0].alignment, Qt::Alignment(Qt::AlignRight));

        // Summary right after the last line, with the sums and the legend below it.
        const double summaryTop = kBodyTop + 3 * kDetailHeight;
        COMPARE_MM(named(*doc, 0, "lblTotal").value(0).rectMm.top(), summaryTop + 0.8);
        QCOMPARE(textsNamed(*doc, 0, "calcQtde"), QStringList{"60"});
        QCOMPARE(textsNamed(*doc, 0, "calcValor"), QStringList{"7,5"});
        COMPARE_MM(named(*doc, 0, "lblLegenda").value(0).rectMm.top(), summaryTop + 7 + 1);
        const QList<PageElement> siglas = named(*doc, 0, "txtSigla");
        QCOMPARE(siglas.size(), 2);
        COMPARE_MM(siglas[0].rectMm.top(), summaryTop + 7 + 8 + 0.5);
        COMPARE_MM(siglas[1].rectMm.top(), summaryTop + 7 + 8 + 5 + 0.5);
        QCOMPARE(textsNamed(*doc, 0, "txtDescricao"), (QStringList{"Destino 1", "Destino 2"}));

        // Footer at the bottom of the page with the page number.
        const PageElement page = named(*doc, 0, "varPagina").value(0);
        QCOMPARE(page.text, QString("1"));
        COMPARE_MM(page.rectMm.top(), kFooterTop + 0.5);
        const PageElement rule = named(*doc, 0, "lnFooter").value(0);
        QCOMPARE(rule.kind, PageElement::Line);
        QCOMPARE(rule.rectMm.height(), 0.0);
        COMPARE_MM(rule.rectMm.width(), r.report.printableWidthMm());
    }

    void noDataPrintsOneBlankPage()
    {
        SmallReport r;
        r.addLegend(2);
        int reportEvents = 0, headerEvents = 0;
        r.report.beforePrint = [&] { ++reportEvents; };
        r.report.headerBand()->beforePrint = [&] { ++headerEvents; };
        r.report.generate();
        QCOMPARE(r.report.document()->pageCount(), 1);
        QVERIFY(r.report.document()->elements(0).isEmpty());
        QCOMPARE(reportEvents, 1);
        QCOMPARE(headerEvents, 0);
    }

    void sumsSkipNulls_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("sum");
        QTest::newRow("all numbers") << QVariantList{1.5, 2.0, 3.25} << "6,8";
        QTest::newRow("nulls add nothing") << QVariantList{QVariant(), 12.5, QVariant()} << "12,5";
        QTest::newRow("only nulls") << QVariantList{QVariant(), QVariant()} << "0,0";
        QTest::newRow("integers and doubles") << QVariantList{qlonglong(1000), 234.5} << "1.234,5";
        QTest::newRow("negative total") << QVariantList{-1500.0, 0.5} << "-1.499,5";
    }
    void sumsSkipNulls()
    {
        QFETCH(QVariantList, values);
        QFETCH(QString, sum);
        SmallReport r;
        for (const QVariant &v : values)
            r.lots.addRow({"L", "Linha", qlonglong(1), v});
        r.report.generate();
        QCOMPARE(textsNamed(*r.report.document(), 0, "calcValor"), QStringList{sum});
        // A null prints nothing in its own detail line.
        QCOMPARE(textsNamed(*r.report.document(), 0, "txtValor").size(),
                 int(std::count_if(values.begin(), values.end(), [](const QVariant &v) { return !v.isNull(); })));
    }

    void sumsRestartWithEveryGeneration()
    {
        SmallReport r;
        r.addLots(2);
        r.report.generate();
        r.report.generate();
        QCOMPARE(textsNamed(*r.report.document(), 0, "calcQtde"), QStringList{"30"});
    }

    void aSumOfTextThatIsNotANumberFails()
    {
        SmallReport r;
        r.lots.addRow({"L1", "Linha", qlonglong(1), "abc"});
        QVERIFY_THROWS_EXCEPTION(ModuleError, r.report.generate());
    }

    void rowsSpillToNewPagesUnderTheHeader()
    {
        SmallReport r;
        r.addLots(kRowsPerPage + 6);
        r.report.generate();
        const auto doc = r.report.document();
        QCOMPARE(doc->pageCount(), 2);
        QCOMPARE(named(*doc, 0, "txtLote").size(), kRowsPerPage);
        const QList<PageElement> second = named(*doc, 1, "txtLote");
        QCOMPARE(second.size(), 6);
        QCOMPARE(second[0].text, QString("L%1").arg(kRowsPerPage + 1));
        COMPARE_MM(second[0].rectMm.top(), kBodyTop + 0.8);
        // The last line of page 1 ends above the footer.
        QVERIFY(named(*doc, 0, "shpLote").last().rectMm.bottom() <= kFooterTop + 1e-3);
        for (int page = 0; page < 2; ++page) {
            COMPARE_MM(named(*doc, page, "lblTitle").value(0).rectMm.top(), kMargin + 2);
            QCOMPARE(textsNamed(*doc, page, "varPagina"), QStringList{QString::number(page + 1)});
        }
        QCOMPARE(pageOf(*doc, "lblTotal"), 1);
        QCOMPARE(textsNamed(*doc, 1, "calcQtde"), QStringList{"8.200"});  // 10 x (1 + ... + 40)
    }

    // A report that prints its rows again after the summary: each time on new pages, under the
    // header as the report rearranged it, page numbers running on and sums starting again; a
    // "next page" variable in the summary names the page the next printing starts on.
    void rowsPrintAgainAfterTheSummary()
    {
        SmallReport r;
        r.addLots(kRowsPerPage + 6);
        auto *title = r.report.findItem<ReportLabel>("lblTitle");
        auto *value = r.report.findItem<ReportDataText>("txtValor");
        auto *next = new ReportSystemVariable(r.report.summaryBand(), "varContinua");
        next->setVariable(ReportSystemVariable::NextPageNumber);
        next->setDisplayFormat("continua na página %1");
        next->setGeometryMm(100, 0.8, 60, 4);
        QList<int> asked;
        r.report.printAgain = [&](int printed) {
            asked << printed;
            if (printed == 2)
                return false;
            title->setText("Continuação");
            value->setFieldName("QTDE");
            next->setVisible(false);
            return true;
        };
        r.report.generate();
        const auto doc = r.report.document();
        QCOMPARE(asked, (QList<int>{1, 2}));
        QCOMPARE(doc->pageCount(), 4);
        for (int page = 0; page < 4; ++page) {
            QCOMPARE(textsNamed(*doc, page, "lblTitle"), QStringList{page < 2 ? "Resumo de teste" : "Continuação"});
            QCOMPARE(textsNamed(*doc, page, "varPagina"), QStringList{QString::number(page + 1)});
        }
        QCOMPARE(textsNamed(*doc, 1, "varContinua"), QStringList{"continua na página 3"});
        // The second printing starts at the first row, at the top of the body.
        const QList<PageElement> lots = named(*doc, 2, "txtLote");
        QCOMPARE(lots.first().text, QString("L1"));
        COMPARE_MM(lots.first().rectMm.top(), kBodyTop + 0.8);
        QCOMPARE(textsNamed(*doc, 2, "txtValor").first(), QString("10,0"));
        QCOMPARE(textsNamed(*doc, 1, "calcQtde"), textsNamed(*doc, 3, "calcQtde"));
        QCOMPARE(textsNamed(*doc, 3, "varContinua"), QStringList());
    }

    // What a layout changes between generations comes back as it was taken, an auto-sized
    // label's box included; a sub-report's child items are its own.
    void itemStatesComeBack()
    {
        SmallReport r;
        r.addLots(2);
        auto *title = r.report.findItem<ReportLabel>("lblTitle");
        title->setAutoSize(true);
        title->setText("Resumo de teste");
        auto *value = r.report.findItem<ReportDataText>("txtValor");
        auto *sum = r.report.findItem<ReportDataCalc>("calcQtde");
        auto *legendTitle = r.report.findItem<ReportLabel>("lblLegenda");
        r.report.generate();
        const QStringList before = pagesText(r.report);
        const ReportItemStates states = ReportItemStates::of(r.report);
        const QRectF titleBox = title->geometryMm();

        title->setText("Outro título, bem mais comprido");
        title->setFont(QFont("Arial", 9));
        value->setFieldName("QTDE");
        value->setGeometryMm(100, 1, 10, 4);
        sum->setFieldName("VALOR");
        r.report.findItem("shpFrame")->setVisible(false);
        r.report.detailBand()->setVisible(false);
        legendTitle->setText("Legenda mudada");
        states.restore();

        QCOMPARE(title->geometryMm(), titleBox);
        QCOMPARE(title->font().pointSizeF(), 14.0);
        QCOMPARE(legendTitle->text(), QString("Legenda mudada"));
        legendTitle->setText("Legenda");
        QCOMPARE(pagesText(r.report), before);
    }

    void theSummaryMovesWhenItDoesNotFit_data()
    {
        QTest::addColumn<int>("lots");
        QTest::addColumn<bool>("keepTogether");
        QTest::addColumn<int>("summaryPage");
        QTest::addColumn<int>("firstLegendRowPage");
        QTest::addColumn<int>("lastLegendRowPage");
        // 30 lines end at 176.35 mm: the 16 mm summary fits, the legend (8 + 2 x 5 mm) does not.
        QTest::newRow("kept together moves") << 30 << true << 1 << 1 << 1;
        QTest::newRow("not kept together flows") << 30 << false << 0 << 0 << 1;
        QTest::newRow("room enough stays") << 20 << true << 0 << 0 << 0;
        // A full page of lines leaves no room even for the summary's own items.
        QTest::newRow("full page") << kRowsPerPage << false << 1 << 1 << 1;
    }
    void theSummaryMovesWhenItDoesNotFit()
    {
        QFETCH(int, lots);
        QFETCH(bool, keepTogether);
        QFETCH(int, summaryPage);
        QFETCH(int, firstLegendRowPage);
        QFETCH(int, lastLegendRowPage);
        SmallReport r;
        r.addLots(lots);
        r.addLegend(2);
        r.legendReport->setKeepTogether(keepTogether);
        r.report.generate();
        const auto doc = r.report.document();
        QCOMPARE(pageOf(*doc, "lblTotal"), summaryPage);
        QCOMPARE(pageOf(*doc, "txtSigla"), firstLegendRowPage);
        QCOMPARE(named(*doc, lastLegendRowPage, "txtSigla").last().text, QString("S2"));
        QCOMPARE(doc->pageCount(), lastLegendRowPage + 1);
        if (summaryPage == 1 && keepTogether)
            COMPARE_MM(named(*doc, 1, "lblTotal")[0].rectMm.top(), kBodyTop + 0.8);  // right under the header
        for (int p = 0; p < doc->pageCount(); ++p) {
            QCOMPARE(textsNamed(*doc, p, "varPagina"), QStringList{QString::number(p + 1)});
            QCOMPARE(named(*doc, p, "lblTitle").size(), 1);
        }
    }

    void aLegendTallerThanAPageFlowsOn()
    {
        SmallReport r;
        r.addLots(2);
        r.addLegend(60);  // 8 + 300 mm of legend
        r.report.generate();
        const auto doc = r.report.document();
        QStringList siglas;
        for (int p = 0; p < doc->pageCount(); ++p) {
            for (const PageElement &e : named(*doc, p, "txtSigla")) {
                QVERIFY(e.rectMm.bottom() <= kFooterTop + 1e-3);
                QVERIFY(e.rectMm.top() >= kBodyTop - 1e-3);
                siglas.append(e.text);
            }
        }
        QCOMPARE(siglas.size(), 60);
        QCOMPARE(siglas.first(), QString("S1"));
        QCOMPARE(siglas.last(), QString("S60"));
        // Kept together, but it could never fit one page: it starts right below the lines and
        // fills page 1 (legend title at 43.35 mm, 29 rows down to the footer) before going on.
        QCOMPARE(pageOf(*doc, "lblTotal"), 0);
        QCOMPARE(named(*doc, 0, "txtSigla").size(), 29);
        QCOMPARE(doc->pageCount(), 2);
    }

    void aLegendWithoutRowsPrintsNothing()
    {
        SmallReport r;
        r.addLots(1);
        r.report.generate();
        QCOMPARE(pageOf(*r.report.document(), "lblLegenda"), -1);
        QCOMPARE(pageOf(*r.report.document(), "lblTotal"), 0);
    }

    void headerEventsControlThatPagesFooter()
    {
        // Like an emission date switched per run: the header's event decides what the footer shows.
        SmallReport r;
        r.addLots(kRowsPerPage + 1);
        auto *caption = r.report.findItem<ReportLabel>("lblPag");
        int headers = 0;
        r.report.headerBand()->beforePrint = [&] { caption->setVisible(++headers == 2); };
        r.report.generate();
        const auto doc = r.report.document();
        QCOMPARE(doc->pageCount(), 2);
        QCOMPARE(named(*doc, 0, "lblPag").size(), 0);
        QCOMPARE(named(*doc, 1, "lblPag").size(), 1);
    }

    // A row whose band asks for a new page starts one, under the header that sees that row; at
    // the top of a page it asks for nothing more. So does the summary.
    void aBandStartsANewPageWhenAsked()
    {
        SmallReport r;
        r.addLots(5);
        QStringList headers;
        r.report.headerBand()->beforePrint = [&] { headers << r.lots.value("LOTE").toString(); };
        ReportBand *detail = r.report.detailBand();
        detail->beforePrint = [&] {
            const QString lot = r.lots.value("LOTE").toString();
            detail->setStartsNewPage(lot == "L1" || lot == "L3");
        };
        r.report.summaryBand()->setStartsNewPage(true);
        r.report.generate();
        const auto doc = r.report.document();
        QCOMPARE(doc->pageCount(), 3);
        QCOMPARE(textsNamed(*doc, 0, "txtLote"), (QStringList{"L1", "L2"}));
        QCOMPARE(textsNamed(*doc, 1, "txtLote"), (QStringList{"L3", "L4", "L5"}));
        COMPARE_MM(named(*doc, 1, "txtLote").first().rectMm.top(), kBodyTop + 0.8);
        QCOMPARE(pageOf(*doc, "lblTotal"), 2);
        QCOMPARE(headers, (QStringList{"L1", "L3", "L5"}));
    }

    void eventsRunInOrderAndSeeTheirRow()
    {
        SmallReport r;
        r.addLots(2);
        r.addLegend(1);
        QStringList log;
        r.report.beforePrint = [&] { log << "report"; };
        r.report.headerBand()->beforePrint = [&] { log << "header"; };
        r.report.detailBand()->beforePrint = [&] { log << "detail " + r.lots.value("LOTE").toString(); };
        r.report.summaryBand()->beforePrint = [&] { log << "summary"; };
        r.report.footerBand()->beforePrint = [&] { log << "footer"; };
        r.legendReport->childReport()->detailBand()->beforePrint = [&] { log << "legend"; };
        r.report.generate();
        QCOMPARE(log, (QStringList{"report", "header", "detail L1", "detail L2", "summary", "legend", "footer"}));
    }

    void aFailingEventStopsTheGenerationAndKeepsThePages()
    {
        SmallReport r;
        r.addLots(3);
        r.report.generate();
        const auto before = r.report.document();
        QSignalSpy generated(&r.report, &Report::generated);
        r.report.summaryBand()->beforePrint = [] { throw DatabaseError("The legend could not be read."); };
        try {
            r.report.generate();
            QFAIL("the event's exception did not reach the caller");
        } catch (const DatabaseError &e) {
            QCOMPARE(e.message(), QString("The legend could not be read."));
        }
        QCOMPARE(r.report.document(), before);
        QCOMPARE(generated.count(), 0);
    }

    void aMissingFieldIsReported()
    {
        SmallReport r;
        r.addLots(1);
        r.report.findItem<ReportDataText>("txtLote")->setFieldName("NAO_EXISTE");
        try {
            r.report.generate();
            QFAIL("no error for a missing field");
        } catch (const ModuleError &e) {
            QVERIFY(e.message().contains("NAO_EXISTE"));
        }
    }

    void itemsAreFoundByNameAcrossSubReports()
    {
        SmallReport r;
        QVERIFY(qobject_cast<ReportShape *>(r.report.findItem("shpFrame")));
        QCOMPARE(r.report.findItem("txtDescricao")->report(), r.legendReport->childReport());
        QCOMPARE(r.report.findItem<ReportShape>("txtLote"), nullptr);  // a data text, not a shape
        QCOMPARE(r.report.findItem("semNome"), nullptr);
        QCOMPARE(r.report.findItem(""), nullptr);
        QCOMPARE(r.legendReport->childReport()->parentReport(), &r.report);
    }

    void geometryFollowsTheReportUnit()
    {
        SmallReport r;
        r.report.setUnits(ReportUnits::Inches);
        auto *frame = r.report.findItem<ReportShape>("shpFrame");
        frame->setWidth(0.4479);
        QVERIFY(qAbs(frame->widthMm() - 11.37666) < 1e-4);
        QVERIFY(qAbs(frame->left() - 0.0) < 1e-12);
        QVERIFY(qAbs(frame->top() - 10 / 25.4) < 1e-12);
        // The child report follows its parent's unit.
        auto *sigla = r.report.findItem<ReportDataText>("txtSigla");
        QVERIFY(qAbs(sigla->width() - 20 / 25.4) < 1e-12);
        r.report.headerBand()->setHeight(1.0);
        QCOMPARE(r.report.headerBand()->heightMm(), 25.4);
        r.report.setUnits(ReportUnits::Millimetres);
        QCOMPARE(frame->width(), frame->widthMm());
    }

    void autoSizedTextKeepsItsAnchor_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("edge");
        QTest::newRow("left keeps left edge") << int(Qt::AlignLeft) << "left";
        QTest::newRow("right keeps right edge") << int(Qt::AlignRight) << "right";
        QTest::newRow("centred keeps centre") << int(Qt::AlignHCenter) << "centre";
    }
    void autoSizedTextKeepsItsAnchor()
    {
        QFETCH(int, alignment);
        QFETCH(QString, edge);
        SmallReport r;
        auto *label = new ReportLabel(r.report.headerBand(), "lblAuto");
        label->setGeometryMm(100, 2, 40, 4);
        label->setAlignment(Qt::Alignment(alignment));
        label->setAutoSize(true);
        const QFont font = label->font();
        auto anchor = [&](const QRectF &rect) {
            return edge == "left" ? rect.left() : edge == "right" ? rect.right() : rect.center().x();
        };
        const double designAnchor = anchor(QRectF(100, 2, 40, 4));
        label->setText("Texto bem mais comprido que o original");
        QVERIFY(qAbs(label->widthMm() - textWidthMm(font, label->text())) < 1e-9);
        QVERIFY(qAbs(anchor(label->geometryMm()) - designAnchor) < 1e-9);
        label->setText("Curto");
        QVERIFY(qAbs(anchor(label->geometryMm()) - designAnchor) < 1e-9);
        QVERIFY(label->widthMm() < 15);
        // A page-number variable sized to its text keeps its anchor too.
        auto *page = r.report.findItem<ReportSystemVariable>("varPagina");
        page->setAutoSize(true);
        r.addLots(1);
        r.report.generate();
        const QRectF printed = named(*r.report.document(), 0, "varPagina").value(0).rectMm;
        COMPARE_MM(printed.right(), kMargin + 280);
        QVERIFY(printed.width() < 5);
    }

    // A caption given a cell: as designed when it fits, else smaller (never below 5 pt) and on
    // two lines if need be, always inside the cell.
    void captionsKeepInsideTheirCells_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("fraction");  // the cell's room as a part of the caption's width
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<int>("lines");
        QTest::newRow("fits: as designed") << "Curral" << 1.05 << false << 1;
        QTest::newRow("a little too wide: smaller") << "Microbiologia" << 0.85 << false << 1;
        QTest::newRow("auto-sized across its cell: smaller") << "Inspeção Visceral" << 0.85 << true << 1;
        QTest::newRow("far too wide: two lines") << "Contusão Traseiro Es" << 0.5 << false << 2;
        QTest::newRow("one long word: split") << "Desclassificações" << 0.45 << false << 2;
        QTest::newRow("too long even so: shortened") << "Total por Habilitação das Carcaças" << 0.2 << false << 2;
    }
    void captionsKeepInsideTheirCells()
    {
        QFETCH(QString, caption);
        QFETCH(double, fraction);
        QFETCH(bool, autoSize);
        QFETCH(int, lines);
        const QFont font = [] {
            QFont f("Arial");
            f.setPointSizeF(7);
            f.setBold(true);
            return f;
        }();
        constexpr double padding = 1.0;  // both sides together
        const double cellWidth = fraction * textWidthMm(font, caption) + padding;
        const double cellHeight = 4.763;

        Report report;
        report.headerBand()->setHeightMm(10);
        auto *cell = new ReportShape(report.headerBand(), "cell");
        cell->setGeometryMm(20, 1, cellWidth, cellHeight);
        auto *label = new ReportLabel(report.headerBand(), "caption");
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter);
        label->setGeometryMm(20, 1.8, cellWidth, 3.2);
        label->setAutoSize(autoSize);
        label->setText(caption);
        label->setCell(cell);
        report.generate();

        const QList<PageElement> printed = named(*report.document(), 0, "caption");
        QCOMPARE(printed.size(), lines);
        const QRectF frame = cell->geometryMm().translated(kMargin, kMargin);
        QString joined;
        for (const PageElement &line : printed) {
            const double width = textWidthMm(line.font, line.text);
            const double left = line.rectMm.center().x() - width / 2;
            QVERIFY2(left >= frame.left() && left + width <= frame.right(), qPrintable(line.text));
            QVERIFY2(line.rectMm.top() >= frame.top() && line.rectMm.top() + lineHeightMm(line.font) <= frame.bottom(),
                     qPrintable(line.text));
            QVERIFY(line.font.pointSizeF() >= 5.0 && line.font.pointSizeF() <= 7.0);
            QVERIFY(line.font.bold());
            joined += line.text;
        }
        if (fraction >= 1) {
            QCOMPARE(printed.first().font.pointSizeF(), 7.0);
            QCOMPARE(printed.first().text, caption);
            COMPARE_MM(printed.first().rectMm.topLeft(), label->geometryMm().translated(kMargin, kMargin).topLeft());
        } else if (joined.endsWith(QChar(0x2026))) {
            QCOMPARE(printed.first().font.pointSizeF(), 5.0);
            QVERIFY(caption.startsWith(printed.first().text));
        } else {
            QVERIFY(printed.first().font.pointSizeF() < 7.0);
            QCOMPARE(joined.remove(' '), QString(caption).remove(' '));
        }
    }

    // Frames of the classic layouts overlap their neighbours by a screen pixel (0.265 mm) to
    // share a border, sometimes by two or not at all: where they meet, their borders must land on
    // one line, the start of the frame that begins there.
    void framesThatMeetShareOneLine_data()
    {
        QTest::addColumn<QRectF>("first");
        QTest::addColumn<QRectF>("second");
        QTest::addColumn<QRectF>("firstJoined");
        QTest::addColumn<QRectF>("secondJoined");
        const QRectF cell(42.326, 0, 10.052, 4.763);  // ends at 52.378
        QTest::newRow("one pixel over") << cell << QRectF(52.114, 0, 17.46, 4.763) << QRectF(42.326, 0, 9.788, 4.763)
                                        << QRectF(52.114, 0, 17.46, 4.763);
        QTest::newRow("two pixels over") << QRectF(0.265, 0, 14.552, 4.763) << QRectF(14.288, 0, 134.409, 4.763)
                                         << QRectF(0.265, 0, 14.023, 4.763) << QRectF(14.288, 0, 134.409, 4.763);
        QTest::newRow("side by side, a hair apart") << QRectF(120.65, 0, 17.724, 4.763) << QRectF(138.377, 0, 23.548, 4.763)
                                                    << QRectF(120.65, 0, 17.727, 4.763) << QRectF(138.377, 0, 23.548, 4.763);
        QTest::newRow("a title over its columns")
            << QRectF(173.038, 31.75, 111.672, 5.556) << QRectF(173.052, 37.041, 11.115, 4.763)
            << QRectF(173.038, 31.75, 111.672, 5.291) << QRectF(173.038, 37.041, 11.129, 4.763);
        QTest::newRow("a millimetre apart: two frames")
            << cell << QRectF(53.378, 0, 10, 4.763) << cell << QRectF(53.378, 0, 10, 4.763);
        QTest::newRow("rows apart: nothing meets")
            << cell << QRectF(52.114, 10, 17.46, 4.763) << cell << QRectF(52.114, 10, 17.46, 4.763);
    }
    void framesThatMeetShareOneLine()
    {
        QFETCH(QRectF, first);
        QFETCH(QRectF, second);
        QFETCH(QRectF, firstJoined);
        QFETCH(QRectF, secondJoined);
        std::vector<QRectF> frames{first, second};
        MeetingFrames::join(frames);
        COMPARE_MM(frames[0], firstJoined);
        COMPARE_MM(frames[1], secondJoined);

        // The generator prints bordered frames joined, borderless fills as designed, and fits a
        // caption into its frame as the frame prints.
        Report report;
        report.headerBand()->setHeightMm(60);
        auto *a = new ReportShape(report.headerBand(), "a");
        a->setGeometryMm(first);
        auto *b = new ReportShape(report.headerBand(), "b");
        b->setGeometryMm(second);
        auto *fill = new ReportShape(report.headerBand(), "fill");
        fill->setGeometryMm(first);
        fill->setBorder(false);
        fill->setFillColor(Qt::gray);
        report.generate();
        COMPARE_MM(named(*report.document(), 0, "a").value(0).rectMm, firstJoined.translated(kMargin, kMargin));
        COMPARE_MM(named(*report.document(), 0, "b").value(0).rectMm, secondJoined.translated(kMargin, kMargin));
        COMPARE_MM(named(*report.document(), 0, "fill").value(0).rectMm, first.translated(kMargin, kMargin));
    }

    // A word-wrapped label prints a text too wide for it on as many lines as it needs, each
    // within its width, and its band grows to hold them; a text that fits keeps one line.
    void wordWrappedTextTakesTheLinesItNeeds()
    {
        SmallReport r;
        r.addLots(1);
        auto *note = new ReportLabel(r.report.summaryBand(), "lblNota");
        note->setGeometryMm(1, 12, 40, 4);
        note->setWordWrap(true);
        const QString text = "Não exibidas por falta de espaço: HAL 51,0 · MI 18,0 · NE 12,5 · TOTAL 242,0";
        note->setText(text);
        r.report.generate();
        const QList<PageElement> lines = named(*r.report.document(), 0, "lblNota");
        QVERIFY(lines.size() >= 3);
        QCOMPARE(note->linesFor(text).size(), lines.size());
        QString joined;
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(textWidthMm(lines[i].font, lines[i].text) <= 40, qPrintable(lines[i].text));
            COMPARE_MM(lines[i].rectMm.top(), kBodyTop + kDetailHeight + 12 + i * lineHeightMm(note->font()));
            joined += (i ? " " : "") + lines[i].text;
        }
        QCOMPARE(joined, text);
        QVERIFY(qAbs(note->heightForTextMm(text) - lines.size() * lineHeightMm(note->font())) < 1e-9);
        note->setText("HAL 51,0");
        r.report.generate();
        QCOMPARE(textsNamed(*r.report.document(), 0, "lblNota"), QStringList{"HAL 51,0"});
    }

    void textIsMeasuredInArialMetrics()
    {
        // Arial resolves to its metric-compatible substitute, so widths match the layout's.
        const QFont arial("Arial", 10);
        QCOMPARE(QFontInfo(layoutFont(arial)).family(), QString("Liberation Sans"));
        const double width = textWidthMm(arial, "0000000000");
        QVERIFY2(qAbs(width - 10 * 0.556 * 10 * 25.4 / 72) < 0.05, qPrintable(QString::number(width)));
        QVERIFY(textWidthMm(QFont("Arial", 10, QFont::Bold), "Resumo") > textWidthMm(arial, "Resumo"));
    }

    void pictureIsCentredKeepingItsShape()
    {
        SmallReport r;
        auto *logo = new ReportImage(r.report.headerBand(), "imgLogo");
        logo->setGeometryMm(0, 1, 40, 20);
        logo->setCenter(true);
        logo->setStretch(true);
        QImage picture(200, 200, QImage::Format_RGB32);
        picture.fill(Qt::red);
        logo->setPicture(picture);
        QCOMPARE(logo->pictureRectMm(), QRectF(10, 1, 20, 20));
        r.addLots(1);
        r.report.generate();
        const PageElement e = named(*r.report.document(), 0, "imgLogo").value(0);
        QCOMPARE(e.kind, PageElement::Image);
        COMPARE_MM(e.rectMm, QRectF(kMargin + 10, kMargin + 1, 20, 20));
        QCOMPARE(e.image.pixelColor(0, 0), QColor(Qt::red));
        // Without a picture the item prints nothing.
        logo->setPicture(QImage());
        r.report.generate();
        QVERIFY(named(*r.report.document(), 0, "imgLogo").isEmpty());
    }

    void hiddenItemsAndBandsDoNotPrint()
    {
        SmallReport r;
        r.addLots(2);
        r.report.findItem("txtQtde")->setVisible(false);
        r.report.footerBand()->setVisible(false);
        r.report.generate();
        const auto doc = r.report.document();
        QVERIFY(named(*doc, 0, "txtQtde").isEmpty());
        QVERIFY(named(*doc, 0, "varPagina").isEmpty());
        QCOMPARE(named(*doc, 0, "txtValor").size(), 2);
    }

    void pagesShareTheirLayouts()
    {
        // Hundreds of pages stay small: identical band layouts are stored once.
        SmallReport r;
        r.addLots(kRowsPerPage * 100);
        r.report.generate();
        const auto doc = r.report.document();
        QCOMPARE(doc->pageCount(), 101);
        const size_t perPage = doc->memoryUsage() / size_t(doc->pageCount());
        QVERIFY2(perPage < 4000, qPrintable(QString("%1 bytes per page").arg(perPage)));
    }

    void settingsAreChecked()
    {
        Report report;
        QVERIFY_THROWS_EXCEPTION(ModuleError, report.setPaperSize(77));
        QVERIFY_THROWS_EXCEPTION(ModuleError, report.setDeviceType("Fax"));
        report.setDeviceType("Printer");
        QCOMPARE(report.deviceType(), QString("Printer"));
        report.setPaperSize(Report::PaperA4);
        report.setOrientation(QPageLayout::Landscape);
        QCOMPARE(report.pageSizeMm(), QSizeF(297, 210));
        QVERIFY(report.defaultFileName().endsWith("/Relatorio.pdf"));
        QVERIFY(QDir::isAbsolutePath(report.defaultFileName()));
    }

    void valuesPrintWithTheLocaleFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("half a carcass") << QVariant(12.5) << "#,0.0;-#,0.0"
                                        << "12,5";
        QTest::newRow("zero count") << QVariant(0.0) << "#,0.0;-#,0.0"
                                    << "0,0";
        QTest::newRow("head count") << QVariant(qlonglong(1500)) << "#,0;-#,0"
                                    << "1.500";
        QTest::newRow("plain double") << QVariant(2.25) << ""
                                      << "2,25";
        QTest::newRow("plain integer") << QVariant(qlonglong(7)) << ""
                                       << "7";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "dd/mm/yyyy"
                              << "05/03/2024";
        QTest::newRow("date without mask") << QVariant(QDate(2024, 3, 5)) << ""
                                           << "05/03/2024";
        QTest::newRow("midnight date-time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << ""
                                            << "05/03/2024";
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << ""
                                   << "05/03/2024 14:07:09";
        QTest::newRow("text ignores mask") << QVariant(QString("SIF 123")) << "#,0;-#,0"
                                           << "SIF 123";
        QTest::newRow("null") << QVariant() << "#,0;-#,0"
                              << "";
    }
    void valuesPrintWithTheLocaleFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(formatReportValue(value, mask, FormatSettings::fromLocale(QLocale::c())), text);
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
