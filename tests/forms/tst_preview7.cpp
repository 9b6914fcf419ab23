// The report preview window: opening on the first page, the page box and its keys, zoom,
// printing, closing, and failures that leave the window usable.

#include "forms/NumEdit.h"
#include "forms/PreviewKeys.h"
#include "forms/PreviewPageNumber.h"
#include "forms/PreviewZoom.h"
#include "forms/ToolBarParts.h"
#include "forms/U_Preview7.h"
#include "platform/core/Errors.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPipeline.h"
#include "platform/report/ReportTextItems.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/AppServices.h"
#include "platform/core/FormatSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Legal paper (tall, so that at page width the page scrolls) with one 10 mm detail line per
// row: 33 rows a page, so 120 rows give four pages.
struct PagedReport {
    Report report;
    MemoryPipeline rows{{"LINHA"}};

    explicit PagedReport(int rowCount = 120)
    {
        report.setPaperSize(Report::PaperLegal);
        report.setPipeline(&rows);
        report.headerBand()->setHeightMm(10);
        auto *title = new ReportLabel(report.headerBand(), "lblTitulo");
        title->setGeometryMm(0, 2, 80, 6);
        title->setText("Teste da visualização");
        report.detailBand()->setHeightMm(10);
        auto *line = new ReportDataText(report.detailBand(), "txtLinha");
        line->setGeometryMm(0, 2, 60, 6);
        line->setFieldName("LINHA");
        for (int i = 1; i <= rowCount; ++i)
            rows.addRow({QString("Linha %1").arg(i)});
    }
};

// Shows the window through Execute and runs the steps once it is the active modal window; the
// window is closed afterwards if the steps left it open. False when it never became active.
bool runPreview(TCF_Preview7 &form, Report &report, const std::function<void()> &steps)
{
    bool ran = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == &form && form.isActiveWindow()) {
            poll.stop();
            ran = true;
            steps();
        } else if (clock.elapsed() < 10000) {
            return;
        }
        poll.stop();
        if (form.isVisible())
            form.close();
    });
    poll.start();
    form.Execute(&report);
    return ran;
}

QScrollBar *vbar(TCF_Preview7 &form)
{
    return form.viewer->verticalScrollBar();
}

// A key table target that records what it was asked and clamps positions like a scroll bar.
class FakeTarget : public PreviewKeyTarget {
public:
    int vertical = 0;
    int bottom = 500;
    int horizontal = 0;
    int right = 100;
    QStringList calls;

    int verticalPosition() const override { return vertical; }
    void setVerticalPosition(int p) override { vertical = std::clamp(p, 0, bottom); }
    int verticalBottom() const override { return bottom; }
    int verticalIncrement() const override { return 20; }
    int horizontalPosition() const override { return horizontal; }
    void setHorizontalPosition(int p) override { horizontal = std::clamp(p, 0, right); }
    int horizontalIncrement() const override { return 20; }
    void firstPage() override { calls << "first"; }
    void priorPage() override { calls << "prior"; }
    void nextPage() override { calls << "next"; }
    void lastPage() override { calls << "last"; }
    void goToTypedPage() override { calls << "goto"; }
};

}  // namespace

class TestPreview7 : public QObject {
    Q_OBJECT
private:
    QStringList m_shown;
    AppServices::ExceptionDisplay m_previousDisplay;

private slots:
    void initTestCase()
    {
        FormatSettings::global() = FormatSettings::fromLocale(QLocale::c());
        m_previousDisplay = AppServices::setExceptionDisplay([this](const QString &message) { m_shown << message; });
    }
    void cleanupTestCase() { AppServices::setExceptionDisplay(m_previousDisplay); }
    void init() { m_shown.clear(); }

    void keyTable_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<int>("startV");
        QTest::addColumn<int>("startH");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<int>("endV");
        QTest::addColumn<int>("endH");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        QTest::newRow("enter goes to the typed page") << int(Qt::Key_Return) << none << false << 100 << 0 << "goto" << 100 << 0;
        QTest::newRow("keypad enter too") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << 100 << 0 << "goto" << 100
                                          << 0;
        QTest::newRow("page up inside a page") << int(Qt::Key_PageUp) << none << false << 300 << 0 << "" << 100 << 0;
        QTest::newRow("page up clamps at the top") << int(Qt::Key_PageUp) << none << false << 50 << 0 << "" << 0 << 0;
        QTest::newRow("page up at the top") << int(Qt::Key_PageUp) << none << false << 0 << 0 << "prior" << 500 << 0;
        QTest::newRow("page down inside a page") << int(Qt::Key_PageDown) << shift << false << 100 << 0 << "" << 300 << 0;
        QTest::newRow("page down clamps at the bottom") << int(Qt::Key_PageDown) << none << false << 450 << 0 << "" << 500 << 0;
        QTest::newRow("page down at the bottom") << int(Qt::Key_PageDown) << none << false << 500 << 0 << "next" << 0 << 0;
        QTest::newRow("ctrl+home") << int(Qt::Key_Home) << ctrl << false << 300 << 0 << "first" << 300 << 0;
        QTest::newRow("home") << int(Qt::Key_Home) << none << false << 300 << 0 << "" << 0 << 0;
        QTest::newRow("shift+ctrl+home scrolls") << int(Qt::Key_Home) << (ctrl | shift) << false << 300 << 0 << "" << 0 << 0;
        QTest::newRow("alt+ctrl+home scrolls")
            << int(Qt::Key_Home) << (ctrl | int(Qt::AltModifier)) << false << 300 << 0 << "" << 0 << 0;
        QTest::newRow("ctrl+home with a mouse button scrolls") << int(Qt::Key_Home) << ctrl << true << 300 << 0 << "" << 0 << 0;
        QTest::newRow("ctrl+end") << int(Qt::Key_End) << ctrl << false << 300 << 0 << "last" << 300 << 0;
        QTest::newRow("end") << int(Qt::Key_End) << none << false << 300 << 0 << "" << 500 << 0;
        QTest::newRow("shift+ctrl+end scrolls") << int(Qt::Key_End) << (ctrl | shift) << false << 300 << 0 << "" << 500 << 0;
        QTest::newRow("left") << int(Qt::Key_Left) << none << false << 0 << 50 << "" << 0 << 30;
        QTest::newRow("left clamps") << int(Qt::Key_Left) << none << false << 0 << 10 << "" << 0 << 0;
        QTest::newRow("right") << int(Qt::Key_Right) << none << false << 0 << 50 << "" << 0 << 70;
        QTest::newRow("up") << int(Qt::Key_Up) << none << false << 100 << 0 << "" << 80 << 0;
        QTest::newRow("down") << int(Qt::Key_Down) << ctrl << false << 100 << 0 << "" << 120 << 0;
        QTest::newRow("a digit does nothing here") << int(Qt::Key_3) << none << false << 100 << 50 << "" << 100 << 50;
    }
    void keyTable()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, mouse);
        QFETCH(int, startV);
        QFETCH(int, startH);
        QFETCH(QString, calls);
        QFETCH(int, endV);
        QFETCH(int, endH);
        FakeTarget target;
        target.vertical = startV;
        target.horizontal = startH;
        PreviewKeys::keyDown(target, key, Qt::KeyboardModifiers(modifiers), mouse);
        QCOMPARE(target.calls.join(' '), calls);
        QCOMPARE(target.vertical, endV);
        QCOMPARE(target.horizontal, endH);
    }

    void pageNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("error");
        QTest::newRow("whole") << 3.0 << 3 << "";
        QTest::newRow("zero passes unchecked") << 0.0 << 0 << "";
        QTest::newRow("negative passes unchecked") << -2.0 << -2 << "";
        QTest::newRow("fraction") << 2.5 << 0 << "'2,5' não é um número de página válido: digite um número inteiro.";
        QTest::newRow("beyond the integer range")
            << 1e10 << 0 << "'10000000000' não é um número de página válido: digite um número inteiro.";
    }
    void pageNumber()
    {
        QFETCH(double, value);
        QFETCH(int, page);
        QFETCH(QString, error);
        try {
            const int result = PreviewPageNumber::fromValue(value);
            QVERIFY2(error.isEmpty(), "a page number was accepted");
            QCOMPARE(result, page);
        } catch (const ModuleError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    void zoomTable()
    {
        using Z = PageViewerState;
        const QList<std::pair<QString, PreviewZoomChoice>> expected = {
            {"Largura da Página", {Z::PageWidth, 100}},
            {"Página Inteira", {Z::WholePage, 100}},
            {"Tamanho Normal", {Z::Percentage, 100}},
            {"10%", {Z::Percentage, 10}},
            {"25%", {Z::Percentage, 25}},
            {"50%", {Z::Percentage, 50}},
            {"75%", {Z::Percentage, 75}},
            {"100%", {Z::Percentage, 100}},
            {"150%", {Z::Percentage, 150}},
        };
        QStringList texts;
        for (const auto &[text, choice] : expected) {
            texts << text;
            QVERIFY2(PreviewZoom::choiceFor(text) == choice, qPrintable(text));
        }
        QCOMPARE(PreviewZoom::items(), texts);
        QVERIFY(!PreviewZoom::choiceFor("200%"));
    }

    void opensOnTheFirstPageAtPageWidth()
    {
        PagedReport paged;
        TCF_Preview7 form;
        CF_Preview7 = &form;
        QCOMPARE(form.L_Status->text(), QString("..."));
        const bool ran = runPreview(form, paged.report, [&] {
            QVERIFY(form.Executed);
            QVERIFY(form.windowState() & Qt::WindowMaximized);
            QCOMPARE(form.windowTitle(), QString("Visualização"));
            QVERIFY(form.viewer->pageCount() >= 4);
            QCOMPARE(form.viewer->currentPage(), 1);
            QCOMPARE(form.viewer->zoomSetting(), PageViewerState::PageWidth);
            QCOMPARE(form.zoomList->currentText(), QString("Largura da Página"));
            QCOMPARE(form.zoomList->count(), 9);
            // Every zoom item fits the list's text field whole, and the list its group.
            QStyleOptionComboBox option;
            option.initFrom(form.zoomList);
            const QRect field =
                form.zoomList->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, form.zoomList);
            for (int i = 0; i < form.zoomList->count(); ++i)
                QVERIFY2(form.zoomList->fontMetrics().horizontalAdvance(form.zoomList->itemText(i)) <= field.width(),
                         qPrintable(form.zoomList->itemText(i)));
            QVERIFY(form.zoomList->width() >= 124);
            QVERIFY(form.zoomGroup->rect().contains(form.zoomList->geometry()));
            QCOMPARE(form.pageBox->value(), 1.0);
            QVERIFY(form.pageBox->hasFocus());
            QCOMPARE(form.L_Status->text(), QString("Página 1 de %1").arg(form.viewer->pageCount()));
            // The page at page width is taller than the window: the keys below need scrolling.
            QVERIFY(vbar(form)->maximum() > 0);
        });
        QVERIFY(ran);
        QVERIFY(!form.isVisible());
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(CF_Preview7, &form);
    }

    void eachShowingGeneratesOnce()
    {
        PagedReport paged;
        QSignalSpy generated(&paged.report, &Report::generated);
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            // Leaving the page box and coming back does not generate again.
            QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(form.zoomList->hasFocus());
            QTest::keyClick(&form, Qt::Key_G, Qt::ControlModifier);
            QVERIFY(form.pageBox->hasFocus());
        }));
        QCOMPARE(generated.count(), 1);
        QVERIFY(runPreview(form, paged.report, [&] { QVERIFY(form.Executed); }));
        QCOMPARE(generated.count(), 2);
    }

    void theDeviceTypeDoesNotSendThePreviewToThePrinter()
    {
        PagedReport paged;
        paged.report.setDeviceType(Report::printerDevice());
        int dialogs = 0;
        paged.report.setPrintDialog([&](QPrinter &) {
            ++dialogs;
            return false;
        });
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            QVERIFY(form.Executed);
            QVERIFY(form.viewer->pageCount() >= 4);
        }));
        QCOMPARE(dialogs, 0);
    }

    void typingAPageNumberGoesToIt()
    {
        PagedReport paged;
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            QTest::keyClicks(form.pageBox, "3");
            QTest::keyClick(form.pageBox, Qt::Key_Return);
            QCOMPARE(form.viewer->currentPage(), 3);
            QVERIFY(form.pageBox->hasFocus());
            QCOMPARE(form.pageBox->selectedText(), QString("3"));
            QVERIFY(form.L_Status->text().startsWith("Página 3 de "));

            // Leaving the box goes to the page too.
            QTest::keyClicks(form.pageBox, "2");
            QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(form.zoomList->hasFocus());
            QCOMPARE(form.viewer->currentPage(), 2);

            // A page past the last shows the last, and the box says so with its text selected:
            // the next number typed replaces it. Below 1, the first.
            const int last = form.viewer->pageCount();
            QTest::keyClick(&form, Qt::Key_G, Qt::ControlModifier);
            QTest::keyClicks(form.pageBox, "9");
            QTest::keyClick(form.pageBox, Qt::Key_Return);
            QCOMPARE(form.viewer->currentPage(), last);
            QCOMPARE(form.pageBox->value(), double(last));
            QCOMPARE(form.pageBox->selectedText(), QString::number(last));
            QTest::keyClicks(form.pageBox, "9");
            QTest::keyClick(form.pageBox, Qt::Key_Return);
            QCOMPARE(form.pageBox->value(), double(last));
            QVERIFY(form.L_Status->text().startsWith(QString("Página %1 de ").arg(last)));
            QTest::keyClicks(form.pageBox, "0");
            QTest::keyClick(form.pageBox, Qt::Key_Return);
            QCOMPARE(form.viewer->currentPage(), 1);
            QCOMPARE(form.pageBox->value(), 1.0);
            QVERIFY(m_shown.isEmpty());
        }));
    }

    void aPageNumberThatIsNotWholeIsShownAsAnError()
    {
        PagedReport paged;
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            form.pageBox->setText("2,5");  // pasted text is not filtered
            QTest::keyClick(form.pageBox, Qt::Key_Return);
            QCOMPARE(m_shown, QStringList{"'2,5' não é um número de página válido: digite um número inteiro."});
            QVERIFY(form.isVisible());
            QCOMPARE(form.viewer->currentPage(), 1);
            // The window stays usable.
            form.pageBox->selectAll();
            QTest::keyClicks(form.pageBox, "4");
            QTest::keyClick(form.pageBox, Qt::Key_Return);
            QCOMPARE(form.viewer->currentPage(), 4);
        }));
    }

    void pagingAndScrollingKeys()
    {
        PagedReport paged;
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            QScrollBar *bar = vbar(form);
            const int bottom = bar->maximum();
            QVERIFY2(bottom > 10 * bar->singleStep(),
                     qPrintable(QString("bottom %1 viewport %2x%3 page %4x%5")
                                    .arg(bottom)
                                    .arg(form.viewer->scrollArea()->viewport()->width())
                                    .arg(form.viewer->clientHeight())
                                    .arg(form.viewer->scrollArea()->widget()->width())
                                    .arg(form.viewer->scrollArea()->widget()->height())));
            QWidget *box = form.pageBox;

            QTest::keyClick(box, Qt::Key_PageDown);
            QCOMPARE(form.viewer->currentPage(), 1);
            QCOMPARE(bar->value(), 10 * bar->singleStep());
            QTest::keyClick(box, Qt::Key_End);
            QCOMPARE(bar->value(), bottom);
            QTest::keyClick(box, Qt::Key_PageDown);  // at the bottom: top of the next page
            QCOMPARE(form.viewer->currentPage(), 2);
            QCOMPARE(bar->value(), 0);
            QCOMPARE(form.pageBox->value(), 2.0);
            QTest::keyClick(box, Qt::Key_PageUp);  // at the top: bottom of the previous page
            QCOMPARE(form.viewer->currentPage(), 1);
            QCOMPARE(bar->value(), bar->maximum());
            QTest::keyClick(box, Qt::Key_Up);
            QCOMPARE(bar->value(), bar->maximum() - bar->singleStep());

            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(form.viewer->currentPage(), form.viewer->pageCount());
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(bar->value(), bar->singleStep());
            QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier);
            QCOMPARE(form.viewer->currentPage(), form.viewer->pageCount());
            QCOMPARE(bar->value(), 0);
            QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(form.viewer->currentPage(), 1);
            QVERIFY(box->hasFocus());
        }));
    }

    void navigationButtons()
    {
        PagedReport paged;
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            const int last = form.viewer->pageCount();
            const QList<std::pair<SpeedButton *, int>> steps = {
                {form.lastPageButton, last},
                {form.priorPageButton, last - 1},
                {form.firstPageButton, 1},
                {form.nextPageButton, 2},
            };
            for (const auto &[button, page] : steps) {
                QTest::mouseClick(button, Qt::LeftButton);
                QCOMPARE(form.viewer->currentPage(), page);
                QCOMPARE(form.pageBox->value(), double(page));
                QVERIFY(form.pageBox->hasFocus());  // the buttons never take the focus
            }
        }));
    }

    void thePageAreaNeverTakesTheFocus_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on the page") << "page";
        QTest::newRow("click on the scroll bar") << "bar";
        QTest::newRow("click on a thumbnail") << "thumbnail";
        QTest::newRow("Tab past the zoom list") << "tab";
    }
    void thePageAreaNeverTakesTheFocus()
    {
        QFETCH(QString, how);
        PagedReport paged;
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            if (how == "page") {
                QTest::mouseClick(form.viewer->scrollArea()->widget(), Qt::LeftButton);
            } else if (how == "bar") {
                QTest::mouseClick(form.viewer->verticalScrollBar(), Qt::LeftButton);
            } else if (how == "thumbnail") {
                QListView *thumbnails = form.viewer->thumbnailView();
                const QRect second = thumbnails->visualRect(thumbnails->model()->index(1, 0));
                QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, second.center());
            } else {
                QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
                QVERIFY(form.zoomList->hasFocus());
                QTest::keyClick(form.zoomList, Qt::Key_Tab);
            }
            QVERIFY(form.pageBox->hasFocus());
            // The key table works on whatever holds the focus now.
            auto key = [](int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m); };
            key(Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(form.viewer->currentPage(), form.viewer->pageCount());
            key(Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(form.viewer->currentPage(), 1);
            key(Qt::Key_PageDown);
            QVERIFY(form.viewer->verticalScrollBar()->value() > 0);
            form.pageBox->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), "3");
            key(Qt::Key_Return);
            QCOMPARE(form.viewer->currentPage(), 3);
        }));
    }

    void zoomChoices()
    {
        PagedReport paged;
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            QWidget *page = form.viewer->scrollArea()->widget();
            auto choose = [&](const QString &text) {
                QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
                QVERIFY(form.zoomList->hasFocus());
                const int index = form.zoomList->findText(text);
                QVERIFY(index >= 0);
                form.zoomList->setCurrentIndex(index);
                emit form.zoomList->activated(index);  // as a choice from the open list
                QVERIFY2(form.pageBox->hasFocus(), qPrintable(text));
            };
            const QSize pageWidth = page->size();
            choose("Tamanho Normal");
            QCOMPARE(form.viewer->zoomSetting(), PageViewerState::Percentage);
            QCOMPARE(form.viewer->zoomPercentage(), 100);
            const QSize normal = page->size();
            QVERIFY(normal != pageWidth);
            choose("50%");
            QCOMPARE(form.viewer->zoomPercentage(), 50);
            choose("100%");
            QCOMPARE(page->size(), normal);
            choose("Página Inteira");
            QCOMPARE(form.viewer->zoomSetting(), PageViewerState::WholePage);
            choose("Largura da Página");
            QCOMPARE(form.viewer->zoomSetting(), PageViewerState::PageWidth);
            QCOMPARE(page->size(), pageWidth);

            // A keyboard choice in the closed list works the same way.
            QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(form.zoomList, Qt::Key_Down);
            QCOMPARE(form.viewer->zoomSetting(), PageViewerState::WholePage);
            QVERIFY(form.pageBox->hasFocus());
        }));
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc in the page box") << "esc box";
        QTest::newRow("Esc in the zoom list") << "esc zoom";
        QTest::newRow("Sair button") << "button";
    }
    void closing()
    {
        QFETCH(QString, how);
        PagedReport paged;
        TCF_Preview7 form;
        bool closed = false;
        QVERIFY(runPreview(form, paged.report, [&] {
            if (how == "esc zoom")
                QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
            if (how == "button")
                QTest::mouseClick(form.B_Sair, Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            closed = !form.isVisible();
        }));
        QVERIFY(closed);
        QVERIFY(m_shown.isEmpty());
    }

    void printing()
    {
        PagedReport paged;
        TCF_Preview7 form;
        int dialogs = 0;
        bool failPrinting = true;
        paged.report.setPrintDialog([&](QPrinter &) {
            ++dialogs;
            if (failPrinting)
                throw ModuleError("The printer is not available.");
            return false;  // cancelled
        });
        QVERIFY(runPreview(form, paged.report, [&] {
            QTest::keyClick(form.pageBox, Qt::Key_P, Qt::ControlModifier);
            QCOMPARE(dialogs, 1);
            QCOMPARE(m_shown, QStringList{"The printer is not available."});
            QVERIFY(form.isVisible());
            failPrinting = false;
            QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
            QCOMPARE(dialogs, 2);
            QCOMPARE(m_shown.size(), 1);
            QVERIFY(form.isVisible());
        }));
    }

    void aFailedGenerationIsShownAndRetried()
    {
        PagedReport paged;
        int runs = 0;
        paged.report.beforePrint = [&] {
            if (++runs == 1)
                throw ModuleError("The logo could not be read.");
        };
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            QCOMPARE(m_shown, QStringList{"The logo could not be read."});
            QVERIFY(form.isVisible());
            QVERIFY(!form.Executed);
            QCOMPARE(form.viewer->pageCount(), 0);
            // The next entry into the page box generates again.
            QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(&form, Qt::Key_G, Qt::ControlModifier);
            QVERIFY(form.Executed);
            QCOMPARE(form.viewer->currentPage(), 1);
            QVERIFY(form.viewer->pageCount() >= 4);
        }));
        QCOMPARE(runs, 2);
    }

    void contextMenuHoldsTheItems()
    {
        TCF_Preview7 form;
        QStringList items;
        for (QAction *action : form.popupMenu->actions())
            items << (action->isSeparator() ? "-" : action->text() + " " + action->shortcut().toString());
        QCOMPARE(items, (QStringList{"Imprime Ctrl+P", "-", "Ir para página ... Ctrl+G", "Zoom Ctrl+Z", "-", "Sair Esc"}));
    }
};

QTEST_MAIN(TestPreview7)
#include "tst_preview7.moc"
