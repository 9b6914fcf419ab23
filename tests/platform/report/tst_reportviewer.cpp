// The page viewer: its navigation and zoom logic, and the widget over a generated report.

#include "ReportTestKit.h"

#include "platform/report/PageViewerState.h"
#include "platform/report/ReportFind.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/ThumbnailModel.h"
#include "platform/core/FormatSettings.h"

#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace kit;

class TestReportViewer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { FormatSettings::global() = FormatSettings::fromLocale(QLocale::c()); }

    void navigation_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        QTest::newRow("next") << 2 << "next" << 3;
        QTest::newRow("next on the last page") << 5 << "next" << 5;
        QTest::newRow("prior") << 2 << "prior" << 1;
        QTest::newRow("prior on the first page") << 1 << "prior" << 1;
        QTest::newRow("first") << 4 << "first" << 1;
        QTest::newRow("last") << 2 << "last" << 5;
        QTest::newRow("go to 4") << 1 << "goto 4" << 4;
        QTest::newRow("go to 0 is ignored") << 3 << "goto 0" << 3;
        QTest::newRow("go to a negative page is ignored") << 3 << "goto -2" << 3;
        QTest::newRow("go beyond the last page is ignored") << 3 << "goto 6" << 3;
        QTest::newRow("go to the page shown") << 3 << "goto 3" << 3;
    }
    void navigation()
    {
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(int, page);
        PageViewerState state;
        state.setPageCount(5);
        QVERIFY(state.gotoPage(start));
        QSignalSpy pages(&state, &PageViewerState::pageChanged);
        QSignalSpy status(&state, &PageViewerState::statusChanged);
        if (action == "next")
            state.nextPage();
        else if (action == "prior")
            state.priorPage();
        else if (action == "first")
            state.firstPage();
        else if (action == "last")
            state.lastPage();
        else
            state.gotoPage(action.section(' ', 1).toInt());
        QCOMPARE(state.currentPage(), page);
        const bool moved = page != start;
        QCOMPARE(pages.count(), moved ? 1 : 0);
        if (moved)
            QCOMPARE(pages.at(0).at(0).toInt(), page);
        QCOMPARE(status.count(), moved ? 1 : 0);
        QCOMPARE(state.statusText(), QString("Página %1 de 5").arg(page));
    }

    void newPagesKeepThePageShownWhenTheyCan()
    {
        PageViewerState state;
        QCOMPARE(state.currentPage(), 0);
        QCOMPARE(state.statusText(), QString());
        QSignalSpy pages(&state, &PageViewerState::pageChanged);
        state.setPageCount(4);
        QCOMPARE(state.currentPage(), 1);
        QCOMPARE(pages.count(), 1);
        state.gotoPage(3);
        state.setPageCount(6);
        QCOMPARE(state.currentPage(), 3);
        QCOMPARE(state.statusText(), QString("Página 3 de 6"));
        state.setPageCount(2);
        QCOMPARE(state.currentPage(), 1);
        state.setPageCount(0);
        QCOMPARE(state.currentPage(), 0);
        QCOMPARE(state.statusText(), QString());
        QVERIFY(!state.gotoPage(1));
    }

    void zoom_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("percentage");
        QTest::addColumn<QSize>("viewport");
        QTest::addColumn<double>("pixelsPerMm");
        // A4 landscape, 30 px dead space on each side, 16 px scroll bars, 96 dpi.
        QTest::newRow("page width, page fits in height")
            << int(PageViewerState::PageWidth) << 0 << QSize(1000, 3000) << 940.0 / 297;
        QTest::newRow("page width, room for the scroll bar")
            << int(PageViewerState::PageWidth) << 0 << QSize(1000, 500) << 924.0 / 297;
        QTest::newRow("whole page, height decides") << int(PageViewerState::WholePage) << 0 << QSize(1000, 500) << 440.0 / 210;
        QTest::newRow("whole page, width decides") << int(PageViewerState::WholePage) << 0 << QSize(400, 2000) << 340.0 / 297;
        QTest::newRow("100 %") << int(PageViewerState::Percentage) << 100 << QSize(1000, 500) << 96 / 25.4;
        QTest::newRow("10 %") << int(PageViewerState::Percentage) << 10 << QSize(1000, 500) << 9.6 / 25.4;
        QTest::newRow("150 %") << int(PageViewerState::Percentage) << 150 << QSize(1000, 500) << 144 / 25.4;
    }
    void zoom()
    {
        QFETCH(int, setting);
        QFETCH(int, percentage);
        QFETCH(QSize, viewport);
        QFETCH(double, pixelsPerMm);
        PageViewerState state;
        state.setPageSizeMm(QSizeF(297, 210));
        state.setScrollBarExtent(16);
        state.setScreenDpi(96);
        state.setViewportSize(viewport);
        if (setting == PageViewerState::Percentage)
            state.setZoomPercentage(percentage);
        else
            state.setZoomSetting(PageViewerState::ZoomSetting(setting));
        QCOMPARE(state.zoomSetting(), PageViewerState::ZoomSetting(setting));
        QVERIFY2(qAbs(state.pixelsPerMm() - pixelsPerMm) < 1e-9, qPrintable(QString::number(state.pixelsPerMm())));
        const QSize page = state.pageSizePx();
        QCOMPARE(page, QSize(qRound(297 * pixelsPerMm), qRound(210 * pixelsPerMm)));
        QCOMPARE(state.contentSizePx(), page + QSize(60, 60));
    }

    void percentageSwitchesTheSetting()
    {
        PageViewerState state;
        QCOMPARE(state.zoomSetting(), PageViewerState::PageWidth);
        QCOMPARE(state.zoomPercentage(), 100);
        QSignalSpy geometry(&state, &PageViewerState::geometryChanged);
        state.setZoomPercentage(100);  // same number, but now it is the zoom in force
        QCOMPARE(state.zoomSetting(), PageViewerState::Percentage);
        QCOMPARE(geometry.count(), 1);
        state.setZoomPercentage(0);
        QCOMPARE(state.zoomPercentage(), 100);
        QCOMPARE(geometry.count(), 1);
        state.setZoomSetting(PageViewerState::WholePage);
        QCOMPARE(state.zoomPercentage(), 100);
        QCOMPARE(geometry.count(), 2);
    }

    void zoomSteps_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("percentage");
        QTest::addColumn<bool>("in");
        QTest::addColumn<int>("after");
        // A4 landscape in a 1000 x 500 viewport at 96 dpi: page width shows it at 82.2 %,
        // the whole page at 73.9 %.
        QTest::newRow("in from page width") << int(PageViewerState::PageWidth) << 0 << true << 100;
        QTest::newRow("out from page width") << int(PageViewerState::PageWidth) << 0 << false << 75;
        QTest::newRow("out from the whole page") << int(PageViewerState::WholePage) << 0 << false << 50;
        QTest::newRow("in from a step") << int(PageViewerState::Percentage) << 150 << true << 200;
        QTest::newRow("out from a step") << int(PageViewerState::Percentage) << 150 << false << 125;
        QTest::newRow("in from between steps") << int(PageViewerState::Percentage) << 160 << true << 200;
        QTest::newRow("out from between steps") << int(PageViewerState::Percentage) << 160 << false << 150;
        QTest::newRow("no further in than 400 %") << int(PageViewerState::Percentage) << 400 << true << 400;
        QTest::newRow("no further out than 10 %") << int(PageViewerState::Percentage) << 10 << false << 10;
        QTest::newRow("in from below the first step") << int(PageViewerState::Percentage) << 5 << true << 10;
    }
    void zoomSteps()
    {
        QFETCH(int, setting);
        QFETCH(int, percentage);
        QFETCH(bool, in);
        QFETCH(int, after);
        PageViewerState state;
        state.setPageSizeMm(QSizeF(297, 210));
        state.setScrollBarExtent(16);
        state.setScreenDpi(96);
        state.setViewportSize(QSize(1000, 500));
        if (setting == PageViewerState::Percentage)
            state.setZoomPercentage(percentage);
        else
            state.setZoomSetting(PageViewerState::ZoomSetting(setting));
        QSignalSpy zoom(&state, &PageViewerState::zoomChanged);
        in ? state.zoomIn() : state.zoomOut();
        QCOMPARE(state.zoomPercentage(), after);
        const bool moved = after != percentage || setting != PageViewerState::Percentage;
        QCOMPARE(zoom.count(), moved ? 1 : 0);
        QCOMPARE(state.zoomSetting(), moved ? PageViewerState::Percentage : PageViewerState::ZoomSetting(setting));
    }

    // Finding a text: case and accents aside, in reading order, over every page; the match's
    // box is where its words are drawn.
    void findingTexts()
    {
        SmallReport r;
        r.lots.addRow({"Açougue", "Linha Norte", qlonglong(5), 1.0});
        r.addLots(2 * kRowsPerPage);
        r.lots.addRow({"ACOUGUE 2", "Linha Norte", qlonglong(7), 2.0});
        r.report.generate();
        const ReportDocument &document = *r.report.document();
        QCOMPARE(document.pageCount(), 3);

        const QList<ReportFindMatch> butchers = ReportFind::findAll(document, "  açougue ");
        QCOMPARE(butchers.size(), 2);
        QCOMPARE(butchers[0].page, 1);
        QCOMPARE(butchers[1].page, 3);
        QCOMPARE(document.string(butchers[0].text), QString("Açougue"));
        QCOMPARE(ReportFind::findAll(document, "acougue"), butchers);

        // "L1" is in L1 and L10 to L19 on the first page, top to bottom.
        const QList<ReportFindMatch> l1 = ReportFind::findAll(document, "l1");
        QStringList texts;
        for (const ReportFindMatch &m : l1) {
            if (m.page == 1)
                texts << document.string(m.text);
        }
        QCOMPARE(texts.mid(0, 3), (QStringList{"L1", "L10", "L11"}));
        for (qsizetype i = 1; i < l1.size(); ++i)
            QVERIFY(l1[i - 1].page < l1[i].page || l1[i - 1].boxMm.top() <= l1[i].boxMm.top());

        // A right-aligned number is marked where it is drawn, at the right of its box.
        const QList<ReportFindMatch> total = ReportFind::findAll(document, "680");
        QVERIFY(!total.isEmpty());
        const QRectF drawn = ReportFind::drawnRect(document, total.first());
        QVERIFY(drawn.width() < total.first().boxMm.width());
        COMPARE_MM(drawn.right(), total.first().boxMm.right());

        QVERIFY(ReportFind::findAll(document, "Lote 999").isEmpty());
        QVERIFY(ReportFind::findAll(document, "   ").isEmpty());
    }

    void stepsRoundTheMatches_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("next");
        // Matches on pages 2, 2, 5.
        QTest::newRow("first from page 1") << -1 << true << 1 << 0;
        QTest::newRow("first from page 3") << -1 << true << 3 << 2;
        QTest::newRow("first from past the last") << -1 << true << 6 << 0;
        QTest::newRow("back from page 3") << -1 << false << 3 << 1;
        QTest::newRow("back from page 1") << -1 << false << 1 << 2;
        QTest::newRow("next") << 0 << true << 1 << 1;
        QTest::newRow("next round the end") << 2 << true << 1 << 0;
        QTest::newRow("previous round the start") << 0 << false << 1 << 2;
    }
    void stepsRoundTheMatches()
    {
        QFETCH(int, current);
        QFETCH(bool, forward);
        QFETCH(int, fromPage);
        QFETCH(int, next);
        const QList<ReportFindMatch> matches = {{2, {}, 1, 0}, {2, {}, 2, 0}, {5, {}, 3, 0}};
        QCOMPARE(ReportFind::step(matches, current, forward, fromPage), next);
        QCOMPARE(ReportFind::step({}, current, forward, fromPage), -1);
    }

    void viewerShowsTheReportsPages()
    {
        SmallReport r;
        r.addLots(2 * kRowsPerPage + 1);
        ReportViewer viewer;
        viewer.resize(1100, 450);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.setReport(&r.report);
        QCOMPARE(viewer.pageCount(), 0);
        QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
        QSignalSpy status(&viewer, &ReportViewer::statusChanged);
        r.report.generate();
        QCOMPARE(viewer.pageCount(), 3);
        QCOMPARE(viewer.currentPage(), 1);
        QCOMPARE(pages.count(), 1);
        QCOMPARE(status.last().at(0).toString(), QString("Página 1 de 3"));
        QCOMPARE(viewer.statusText(), QString("Página 1 de 3"));
        QCOMPARE(viewer.scrollArea()->widget()->size(), viewer.state()->contentSizePx());

        // At page width the page is taller than the viewport: it scrolls, and the preview's
        // keys can read and move the bars.
        QScrollBar *bar = viewer.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->singleStep(), ReportViewer::kLineIncrement);
        QCOMPARE(bar->maximum(), viewer.scrollArea()->widget()->height() - viewer.clientHeight());
        bar->setValue(bar->maximum());
        viewer.gotoPage(2);
        QCOMPARE(pages.last().at(0).toInt(), 2);
        QCOMPARE(bar->value(), 0);  // a new page shows from its top
        viewer.gotoPage(9);
        QCOMPARE(viewer.currentPage(), 2);

        // A new generation keeps the page shown.
        r.report.generate();
        QCOMPARE(viewer.currentPage(), 2);

        viewer.setZoomSetting(PageViewerState::WholePage);
        QCOMPARE(viewer.scrollArea()->widget()->size(), viewer.state()->contentSizePx());
        QTRY_COMPARE(bar->maximum(), 0);

        // What the viewer paints is the page: white paper with the report's dark text on it.
        const QImage shot = viewer.scrollArea()->viewport()->grab().toImage();
        const QPoint corner = viewer.scrollArea()->widget()->mapTo(viewer.scrollArea()->viewport(), QPoint(40, 40));
        QCOMPARE(shot.pixelColor(corner), QColor(Qt::white));
    }

    void thumbnailsAreDrawnWhenSeen()
    {
        SmallReport r;
        r.addLots(199 * kRowsPerPage + 1);
        r.report.generate();
        QCOMPARE(r.report.document()->pageCount(), 200);
        ReportViewer viewer;
        viewer.resize(900, 500);
        viewer.setReport(&r.report);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.thumbnailsVisible());
        QListView *strip = viewer.thumbnailView();
        QTRY_VERIFY(viewer.thumbnailModel()->renderedCount() > 0);
        QVERIFY2(viewer.thumbnailModel()->renderedCount() < 20,
                 qPrintable(QString::number(viewer.thumbnailModel()->renderedCount())));
        // Clicking a thumbnail shows its page.
        const QModelIndex second = viewer.thumbnailModel()->index(1);
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualRect(second).center());
        QCOMPARE(viewer.currentPage(), 2);
        // Going to a far page brings its thumbnail into view and draws it.
        viewer.lastPage();
        QCOMPARE(strip->currentIndex().row(), 199);
        QTRY_VERIFY(strip->viewport()->rect().intersects(strip->visualRect(strip->currentIndex())));
        viewer.setThumbnailsVisible(false);
        QVERIFY(!viewer.thumbnailsVisible());
    }
};

QTEST_MAIN(TestReportViewer)
#include "tst_reportviewer.moc"
