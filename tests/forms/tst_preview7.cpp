// The report preview window: opening on the first page, the page box and its keys, zoom,
// printing, closing, and failures that leave the window usable.

#include "forms/NumEdit.h"
#include "forms/PreviewFind.h"
#include "forms/PreviewKeys.h"
#include "forms/PreviewPageNumber.h"
#include "forms/PreviewZoom.h"
#include "forms/ToolBarParts.h"
#include "forms/U_Preview7.h"
#include "platform/core/Errors.h"
#include "platform/core/UserChoices.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPipeline.h"
#include "platform/report/ReportTextItems.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/AppServices.h"
#include "platform/core/FormatSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWheelEvent>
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

// A turn of the mouse wheel over the middle of the page area.
void wheel(TCF_Preview7 &form, int delta, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *viewport = form.viewer->scrollArea()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(viewport, &event);
}

// Pixels of the page shown in the marker colours of a text found.
int markedPixels(TCF_Preview7 &form)
{
    const QImage shot = form.viewer->scrollArea()->widget()->grab().toImage();
    int marked = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            marked += c.red() > 200 && c.green() > 100 && c.blue() < 120 ? 1 : 0;
        }
    }
    return marked;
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
    void init()
    {
        m_shown.clear();
        // Every test opens the preview as a user who never chose a zoom.
        UserChoices::remove(TCF_Preview7::zoomChoiceKey());
    }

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
        QTest::newRow("Tab past the zoom list and the find box") << "tab";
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
                // Past the zoom list the find box, and past that the page box again.
                QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
                QVERIFY(form.zoomList->hasFocus());
                QTest::keyClick(form.zoomList, Qt::Key_Tab);
                QVERIFY(form.E_Localizar->hasFocus());
                QTest::keyClick(form.E_Localizar, Qt::Key_Tab);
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
        // The documented items in their order, each addition beside the one it goes with.
        QCOMPARE(items,
                 (QStringList{"Imprime Ctrl+P", "Salvar PDF ... Ctrl+S", "-", "Ir para página ... Ctrl+G", "Localizar ... Ctrl+F",
                              "Localizar próxima F3", "Localizar anterior Shift+F3", "Zoom Ctrl+Z", "Aumentar zoom Ctrl++",
                              "Diminuir zoom Ctrl+-", "-", "Sair Esc"}));
        // No two items share a key, and no button's Alt+letter is another's.
        QSet<QString> keys;
        for (QAction *action : form.popupMenu->actions()) {
            for (const QKeySequence &key : action->shortcuts())
                QVERIFY2(!keys.contains(key.toString()) && (keys.insert(key.toString()), true), qPrintable(key.toString()));
        }
        QSet<QChar> letters;
        for (SpeedButton *button : form.toolBar->findChildren<SpeedButton *>()) {
            const qsizetype amp = button->text().indexOf('&');
            if (amp < 0)
                continue;
            const QChar letter = button->text().at(amp + 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(button->text()));
            letters.insert(letter);
        }
        QCOMPARE(form.B_SalvarPDF->text(), QString("Salvar P&DF"));
        QVERIFY(letters.contains('d') && letters.contains('s') && letters.contains('i'));
    }

    void theAdditionsLeaveTheDocumentedControlsInPlace()
    {
        TCF_Preview7 form;
        SpeedButton *sheet = form.addToolButton("B_Planilha", "&Planilha", "Planilha", QStyle::SP_DialogSaveButton);
        QCOMPARE(form.B_Sair->geometry(), QRect(0, 0, 65, 50));
        QCOMPARE(form.B_Imprime->geometry(), QRect(65, 0, 65, 50));
        QCOMPARE(form.groupsPanel->pos(), QPoint(138, 0));
        QCOMPARE(form.pagingGroup->geometry(), QRect(0, 0, 155, 49));
        QCOMPARE(form.zoomGroup->pos(), QPoint(158, 0));
        // After the zoom group, one after the other, none over another: "Salvar PDF", the
        // report's own button, the find group.
        const int zoomEnd = form.groupsPanel->x() + form.zoomGroup->geometry().right();
        QVERIFY(form.B_SalvarPDF->x() > zoomEnd);
        QCOMPARE(sheet->x(), form.B_SalvarPDF->geometry().right() + 1);
        QVERIFY(form.findGroup->x() > sheet->geometry().right());
        // Every caption fits its button.
        for (SpeedButton *button : {form.B_SalvarPDF, sheet})
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text().remove('&')) < button->width(),
                     qPrintable(button->text()));
    }

    void savesThePagesAsPdf()
    {
        PagedReport paged;
        paged.report.setDefaultFileName("R101-7-2027-01-03.pdf");
        QTemporaryDir dir;
        QStringList proposals, messages;
        const auto previous = AppServices::setMessageBoxHandler(
            [&](QWidget *, QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
                messages << text;
                return QMessageBox::Ok;
            });
        UserChoices::remove(UserChoices::kSaveFolderKey);
        TCF_Preview7 form;
        QString answer;
        form.choosePdfPath = [&](QWidget *parent, const QString &proposed) {
            if (parent == &form)
                proposals << proposed;
            return answer;
        };
        QVERIFY(runPreview(form, paged.report, [&] {
            // Given up: nothing written, nothing said.
            QTest::mouseClick(form.B_SalvarPDF, Qt::LeftButton);
            QCOMPARE(proposals, QStringList{UserChoices::proposedPath("R101-7-2027-01-03.pdf")});
            QVERIFY(messages.isEmpty());
            // Alt+D, the button's letter, and Ctrl+S from the menu save too.
            answer = dir.filePath("salvo.pdf");
            QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
            QTRY_COMPARE(proposals.size(), 2);  // a button's letter presses it as a click would, a moment later
            QTRY_COMPARE(messages.size(), 1);
            QFile pdf(answer);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QVERIFY(pdf.read(5) == "%PDF-");
            QCOMPARE(messages, QStringList{QString("O PDF foi gravado em %1.").arg(QDir::toNativeSeparators(answer))});
            pdf.close();
            QFile::remove(answer);
            QTest::keyClick(form.pageBox, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(QFile::exists(answer));
            QCOMPARE(messages.size(), 2);
            QVERIFY(m_shown.isEmpty());
            QVERIFY(form.pageBox->hasFocus());
        }));
        AppServices::setMessageBoxHandler(previous);
    }

    void findShowsEveryMatchInTurn()
    {
        // Rows "Linha 1" to "Linha 120", 33 a page: "linha 10" is on page 1 (Linha 10) and on
        // page 4 (Linha 100 to 109).
        PagedReport paged;
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            QTest::keyClick(form.pageBox, Qt::Key_F, Qt::ControlModifier);
            QVERIFY(form.E_Localizar->hasFocus());
            QTest::keyClicks(form.E_Localizar, "LINHA 10");
            QTest::keyClick(form.E_Localizar, Qt::Key_Return);
            QCOMPARE(form.viewer->currentPage(), 1);
            QVERIFY2(form.L_Status->text().endsWith("Ocorrência 1 de 11"), qPrintable(form.L_Status->text()));
            QVERIFY(markedPixels(form) > 0);

            QTest::keyClick(form.E_Localizar, Qt::Key_F3);
            QCOMPARE(form.viewer->currentPage(), 4);
            QVERIFY(form.L_Status->text().startsWith("Página 4 de 4"));
            QVERIFY(form.L_Status->text().endsWith("Ocorrência 2 de 11"));
            QTest::keyClick(form.E_Localizar, Qt::Key_F3, Qt::ShiftModifier);
            QCOMPARE(form.viewer->currentPage(), 1);
            // Round the start to the last match.
            QTest::mouseClick(form.B_LocalizarAnterior, Qt::LeftButton);
            QCOMPARE(form.viewer->currentPage(), 4);
            QVERIFY(form.L_Status->text().endsWith("Ocorrência 11 de 11"));
            // Paging away and back keeps the marks of the page's matches.
            form.viewer->firstPage();
            QVERIFY(form.L_Status->text().endsWith("Ocorrência 11 de 11"));
            form.viewer->lastPage();
            QVERIFY(markedPixels(form) > 0);
            // Paged away from the match, the search goes on from the page on show: from page 3
            // the next is the first on page 4, the previous the last before page 3.
            form.viewer->gotoPage(3);
            QTest::keyClick(form.E_Localizar, Qt::Key_F3);
            QCOMPARE(form.viewer->currentPage(), 4);
            QVERIFY(form.L_Status->text().endsWith("Ocorrência 2 de 11"));
            form.viewer->gotoPage(3);
            QTest::keyClick(form.E_Localizar, Qt::Key_F3, Qt::ShiftModifier);
            QCOMPARE(form.viewer->currentPage(), 1);
            QVERIFY(form.L_Status->text().endsWith("Ocorrência 1 de 11"));
            form.viewer->lastPage();

            form.E_Localizar->selectAll();
            QTest::keyClicks(form.E_Localizar, "Lote 999");
            QTest::keyClick(form.E_Localizar, Qt::Key_Return);
            QCOMPARE(form.viewer->currentPage(), 4);
            QVERIFY2(form.L_Status->text().endsWith("Texto não encontrado"), qPrintable(form.L_Status->text()));
            QCOMPARE(markedPixels(form), 0);
            form.E_Localizar->clear();
            QCOMPARE(form.L_Status->text(), QString("Página 4 de 4"));
            QVERIFY(m_shown.isEmpty());
        }));
    }

    void zoomsInStepsAndRemembersTheZoom()
    {
        PagedReport paged;
        {
            TCF_Preview7 form;
            QVERIFY(runPreview(form, paged.report, [&] {
                // From page width (about 90 % in this window) up the steps, to 400 % at most.
                const double pageWidth = form.viewer->state()->shownPercentage();
                QTest::keyClick(form.pageBox, Qt::Key_Plus, Qt::ControlModifier);
                QCOMPARE(form.viewer->zoomSetting(), PageViewerState::Percentage);
                const int first = form.viewer->zoomPercentage();
                QVERIFY2(first > pageWidth && first <= 125, qPrintable(QString("%1 from %2").arg(first).arg(pageWidth)));
                QList<int> seen{first};
                for (int i = 0; i < 8; ++i) {
                    QTest::keyClick(form.pageBox, Qt::Key_Plus, Qt::ControlModifier);
                    seen << form.viewer->zoomPercentage();
                }
                QCOMPARE(seen.last(), 400);
                QCOMPARE(seen.mid(seen.indexOf(150), 4), (QList<int>{150, 200, 300, 400}));
                // 400 % is no item of the list: none is selected and the status line says it.
                QCOMPARE(form.zoomList->currentIndex(), -1);
                QVERIFY2(form.L_Status->text().endsWith("Zoom 400%"), qPrintable(form.L_Status->text()));
                QTest::keyClick(form.pageBox, Qt::Key_Minus, Qt::ControlModifier);
                QTest::keyClick(form.pageBox, Qt::Key_Minus, Qt::ControlModifier);
                QTest::keyClick(form.pageBox, Qt::Key_Minus, Qt::ControlModifier);
                QCOMPARE(form.viewer->zoomPercentage(), 150);
                QCOMPARE(form.zoomList->currentText(), QString("150%"));
                QVERIFY(!form.L_Status->text().contains("Zoom"));
                // Ctrl+wheel, a notch at a time.
                wheel(form, 120, Qt::ControlModifier);
                QCOMPARE(form.viewer->zoomPercentage(), 200);
                wheel(form, -60, Qt::ControlModifier);
                QCOMPARE(form.viewer->zoomPercentage(), 200);
                wheel(form, -60, Qt::ControlModifier);
                QCOMPARE(form.viewer->zoomPercentage(), 150);
                for (int i = 0; i < 9; ++i)
                    QTest::keyClick(form.pageBox, Qt::Key_Minus, Qt::ControlModifier);
                QCOMPARE(form.viewer->zoomPercentage(), 10);
                QCOMPARE(form.zoomList->currentText(), QString("10%"));
                wheel(form, 240, Qt::ControlModifier);
                QCOMPARE(form.viewer->zoomPercentage(), 50);
                QVERIFY(form.pageBox->hasFocus());
            }));
        }
        // The next showing opens at the zoom chosen last: here 50 %, an item.
        {
            TCF_Preview7 form;
            QVERIFY(runPreview(form, paged.report, [&] {
                QCOMPARE(form.viewer->zoomSetting(), PageViewerState::Percentage);
                QCOMPARE(form.viewer->zoomPercentage(), 50);
                QCOMPARE(form.zoomList->currentText(), QString("50%"));
                // "Tamanho Normal" is remembered as itself, not as "100%".
                QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
                const int normal = form.zoomList->findText("Tamanho Normal");
                form.zoomList->setCurrentIndex(normal);
                emit form.zoomList->activated(normal);
            }));
        }
        {
            TCF_Preview7 form;
            QVERIFY(runPreview(form, paged.report, [&] {
                QCOMPARE(form.zoomList->currentText(), QString("Tamanho Normal"));
                QCOMPARE(form.viewer->zoomPercentage(), 100);
                QTest::keyClick(form.pageBox, Qt::Key_Plus, Qt::ControlModifier);
                QTest::keyClick(form.pageBox, Qt::Key_Plus, Qt::ControlModifier);
                QCOMPARE(form.viewer->zoomPercentage(), 150);
                QTest::keyClick(form.pageBox, Qt::Key_Plus, Qt::ControlModifier);
            }));
        }
        // A percentage of no item comes back as it was, with no item chosen.
        {
            TCF_Preview7 form;
            QVERIFY(runPreview(form, paged.report, [&] {
                QCOMPARE(form.viewer->zoomPercentage(), 200);
                QCOMPARE(form.zoomList->currentIndex(), -1);
                QVERIFY(form.L_Status->text().endsWith("Zoom 200%"));
            }));
        }
        // A remembered value that is no zoom opens at page width.
        UserChoices::setValue(TCF_Preview7::zoomChoiceKey(), "900%");
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            QCOMPARE(form.viewer->zoomSetting(), PageViewerState::PageWidth);
            QCOMPARE(form.zoomList->currentText(), QString("Largura da Página"));
        }));
    }

    void theWheelGoesOnPastTheEndOfAPage()
    {
        PagedReport paged;
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            QScrollBar *bar = vbar(form);
            QVERIFY(bar->maximum() > 0);
            // Inside the page the wheel scrolls it.
            wheel(form, -120);
            QCOMPARE(form.viewer->currentPage(), 1);
            QVERIFY(bar->value() > 0);
            // At its bottom the next page follows, from its top, as with Page Down.
            bar->setValue(bar->maximum());
            wheel(form, -120);
            QCOMPARE(form.viewer->currentPage(), 2);
            QCOMPARE(bar->value(), 0);
            QCOMPARE(form.pageBox->value(), 2.0);
            // At the top of a page the previous one follows, at its bottom.
            wheel(form, 120);
            QCOMPARE(form.viewer->currentPage(), 1);
            QCOMPARE(bar->value(), bar->maximum());
            // A touchpad's small steps turn the page once a notch has gathered.
            bar->setValue(bar->maximum());
            wheel(form, -40);
            wheel(form, -40);
            QCOMPARE(form.viewer->currentPage(), 1);
            wheel(form, -40);
            QCOMPARE(form.viewer->currentPage(), 2);
            // Nothing past the last page.
            form.viewer->lastPage();
            bar->setValue(bar->maximum());
            wheel(form, -120);
            QCOMPARE(form.viewer->currentPage(), form.viewer->pageCount());
        }));
    }

    void aCancelledPrintJobIsSaidToBe()
    {
        PagedReport paged;
        QTemporaryDir dir;
        const QString file = dir.filePath("impresso.pdf");
        paged.report.setPrintDialog([&](QPrinter &printer) {
            printer.setOutputFileName(file);
            return true;
        });
        QStringList messages;
        const auto previous = AppServices::setMessageBoxHandler(
            [&](QWidget *, QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
                messages << text;
                return QMessageBox::Ok;
            });
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress || !progress->labelText().startsWith("Imprimindo página 2 de "))
                return;
            for (QPushButton *button : progress->findChildren<QPushButton *>())
                QTest::mouseClick(button, Qt::LeftButton);
        });
        TCF_Preview7 form;
        QVERIFY(runPreview(form, paged.report, [&] {
            watch.start();
            QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
            watch.stop();
            QCOMPARE(messages, QStringList{"Impressão cancelada"});
            QVERIFY(!QFile::exists(file));
            // A job that runs to its end says nothing.
            QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
            QCOMPARE(messages.size(), 1);
            QVERIFY(QFile::exists(file));
        }));
        AppServices::setMessageBoxHandler(previous);
    }
};

QTEST_MAIN(TestPreview7)
#include "tst_preview7.moc"
