// The page viewer: its navigation and zoom logic, and the widget over a generated report.

#include "ReportTestKit.h"

#include "platform/report/PageViewerState.h"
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
