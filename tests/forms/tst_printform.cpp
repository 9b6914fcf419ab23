// The report parameter form base: its toolbar buttons and menu, the routing of every press to
// the descendant's handler with the button as sender, and the guard: pending input completes
// first, a second press while one is handled does nothing, a failure releases the guard and
// reaches the exception display, the silent abort shows nothing.

#include "forms/C_Print_Form7.h"
#include "forms/U_Preview7.h"
#include "platform/core/Errors.h"
#include "platform/report/Report.h"
#include "platform/ui/AppServices.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QTimer>
#include <QtTest>

namespace {

struct Call {
    QString handler;
    QObject *sender;
    QWidget *focus;  // the form's focused control when the handler ran
    int editingFinished;  // the parameter edit's completed inputs by then
};

// A report form like the module's. It overrides both click handlers, or (oneHandler) binds
// B_Imprime to B_VisualizaClick as well and tells the buttons apart by the sender.
class ReportForm : public TCF_Print_Form7 {
public:
    explicit ReportForm(bool oneHandler = false)
    {
        param = addEdit("param", 50);
        param2 = addEdit("param2", 80);
        connect(param, &QLineEdit::editingFinished, this, [this] { ++editingFinished; });
        if (oneHandler)
            B_Imprime->OnClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    }

    void B_VisualizaClick(QObject *Sender) override
    {
        TCF_Print_Form7::B_VisualizaClick(Sender);
        record("B_VisualizaClick", Sender);
    }

    void B_ImprimeClick(QObject *Sender) override
    {
        TCF_Print_Form7::B_ImprimeClick(Sender);
        record("B_ImprimeClick", Sender);
    }

    bool guardFlag() const { return BotaoClicado; }

    QLineEdit *param, *param2;
    QList<Call> calls;
    int editingFinished = 0;
    // Runs inside the handler, after the call is recorded.
    std::function<void()> during;

private:
    void record(const QString &name, QObject *sender)
    {
        calls << Call{name, sender, focusWidget(), editingFinished};
        const std::function<void()> action = during;
        if (action)
            action();
    }

    QLineEdit *addEdit(const char *name, int top)
    {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setGeometry(100, top, 120, 21);
        return edit;
    }
};

void showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

class TestPrintForm : public QObject {
    Q_OBJECT
private:
    QStringList shown;
    AppServices::ExceptionDisplay previousDisplay;

    std::unique_ptr<ReportForm> makeForm(bool oneHandler = false)
    {
        std::unique_ptr<ReportForm> form(TCF_Global_Form7::create<ReportForm>(oneHandler));
        return form;
    }

private slots:
    void init()
    {
        shown.clear();
        previousDisplay = AppServices::setExceptionDisplay([this](const QString &message) { shown << message; });
    }

    void cleanup() { AppServices::setExceptionDisplay(previousDisplay); }

    void buttonsAndMenuAreInPlace()
    {
        std::unique_ptr<TCF_Print_Form7> form(TCF_Global_Form7::create<TCF_Print_Form7>());
        showActive(*form);
        QCOMPARE(form->windowTitle(), QString("Relatorio"));
        QCOMPARE(form->size(), QSize(481, 199));
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form->leadingSeparator->caption(), QString());

        struct Expected {
            SpeedButton *button;
            int left;
            const char *caption;
            const char *hint;
        };
        for (const Expected &e : {Expected{form->B_Visualiza, 5, "&Visualiza", "Exibir o relatório em vídeo"},
                                  Expected{form->B_Imprime, 70, "&Imprime", "Imprimir o relatório"},
                                  Expected{form->B_Sair, 143, "&Sair", "Fechar a janela"}}) {
            QCOMPARE(e.button->parentWidget(), form->toolBar);
            QCOMPARE(e.button->geometry(), QRect(e.left, 0, 65, 26));
            QCOMPARE(e.button->text(), QString::fromUtf8(e.caption));
            QCOMPARE(e.button->toolTip(), QString::fromUtf8(e.hint));
            QVERIFY(e.button->font().bold());
            QCOMPARE(e.button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
            QCOMPARE(e.button->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(form->exitDivider->geometry(), QRect(135, 0, 8, 26));

        QStringList items;
        for (QAction *action : form->Print_PopupMenu->actions())
            items << action->objectName() + " " + action->text() + " " + action->shortcut().toString();
        QCOMPARE(items, (QStringList{"Visualiza1 &Visualiza Ctrl+I", "Imprime1 &Imprime Ctrl+P", "N2  ", "Sair1 &Sair Ctrl+F4"}));
        QVERIFY(form->menuSeparator->isSeparator());

        QPrintDialog *dialog = form->printSetupDialog();
        QCOMPARE(form->printSetupDialog(), dialog);
        QCOMPARE(dialog->objectName(), QString("PrintDialog1"));
        QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    }

    void pressesReachTheHandlerWithTheButton_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("oneHandler");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("sender");
        QTest::newRow("click B_Visualiza") << "B_Visualiza" << false << "B_VisualizaClick"
                                           << "B_Visualiza";
        QTest::newRow("click B_Imprime") << "B_Imprime" << false << "B_ImprimeClick"
                                         << "B_Imprime";
        QTest::newRow("menu Visualiza1") << "Visualiza1" << false << "B_VisualizaClick"
                                         << "B_Visualiza";
        QTest::newRow("menu Imprime1") << "Imprime1" << false << "B_ImprimeClick"
                                       << "B_Imprime";
        QTest::newRow("Alt+V") << "Alt+V" << false << "B_VisualizaClick"
                               << "B_Visualiza";
        QTest::newRow("Alt+I") << "Alt+I" << false << "B_ImprimeClick"
                               << "B_Imprime";
        QTest::newRow("one handler, B_Imprime") << "B_Imprime" << true << "B_VisualizaClick"
                                                << "B_Imprime";
        QTest::newRow("one handler, menu Imprime1") << "Imprime1" << true << "B_VisualizaClick"
                                                    << "B_Imprime";
        QTest::newRow("one handler, B_Visualiza") << "B_Visualiza" << true << "B_VisualizaClick"
                                                  << "B_Visualiza";
    }

    void pressesReachTheHandlerWithTheButton()
    {
        QFETCH(QString, press);
        QFETCH(bool, oneHandler);
        QFETCH(QString, handler);
        QFETCH(QString, sender);
        auto form = makeForm(oneHandler);
        showActive(*form);
        form->param->setFocus();

        if (press.startsWith("Alt+"))
            QTest::keyClick(form->param, press.back().toLower().toLatin1(), Qt::AltModifier);
        else if (auto *item = form->findChild<QAction *>(press))
            item->trigger();
        else
            QTest::mouseClick(form->findChild<SpeedButton *>(press), Qt::LeftButton);

        QTRY_COMPARE(form->calls.size(), 1);
        QCOMPARE(form->calls[0].handler, handler);
        QCOMPARE(form->calls[0].sender->objectName(), sender);
        QVERIFY(shown.isEmpty());
        QVERIFY(!form->guardFlag());
    }

    void pressCompletesPendingInputFirst()
    {
        auto form = makeForm();
        showActive(*form);
        form->param->setFocus();
        QTest::keyClicks(form->param, "12");
        QCOMPARE(form->editingFinished, 0);
        form->B_Visualiza->click();
        QCOMPARE(form->calls.size(), 1);
        QCOMPARE(form->calls[0].editingFinished, 1);
        QCOMPARE(form->calls[0].focus, nullptr);
        QVERIFY(!form->param->hasFocus());
    }

    void secondPressWhileHandlingDoesNothing()
    {
        auto form = makeForm();
        showActive(*form);
        form->during = [&] {
            form->during = nullptr;
            QVERIFY(form->guardFlag());
            // Presses arriving while the handler lets events through: a click, one queued
            // from the event loop, a menu item, an accelerator, the other button.
            form->B_Visualiza->click();
            QMetaObject::invokeMethod(form->B_Imprime, "click", Qt::QueuedConnection);
            QCoreApplication::processEvents();
            form->Visualiza1->trigger();
            form->param->setFocus();
            // The accelerator's click is animated: it comes a moment after the key.
            QSignalSpy accelerated(form->B_Visualiza, &QAbstractButton::clicked);
            QTest::keyClick(form->param, Qt::Key_V, Qt::AltModifier);
            QVERIFY(accelerated.wait());
            QVERIFY(form->guardFlag());
        };
        form->B_Visualiza->click();
        QCOMPARE(form->calls.size(), 1);
        QVERIFY(shown.isEmpty());
        QVERIFY(!form->guardFlag());

        form->B_Imprime->click();
        form->B_Visualiza->click();
        QCOMPARE(form->calls.size(), 3);
        QCOMPARE(form->calls[1].handler, QString("B_ImprimeClick"));
    }

    void failureReleasesTheGuard_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expectedShown");
        QTest::newRow("database error") << 0 << QStringList{"ORA-00942: table or view does not exist"};
        QTest::newRow("silent abort") << 1 << QStringList();
        QTest::newRow("other exception") << 2 << QStringList{"bad conversion"};
    }

    void failureReleasesTheGuard()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, expectedShown);
        auto form = makeForm(true);
        showActive(*form);
        form->during = [&] {
            form->during = nullptr;
            if (kind == 0)
                throw DatabaseError("ORA-00942: table or view does not exist");
            if (kind == 1)
                throw SilentAbort();
            throw std::runtime_error("bad conversion");
        };
        QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
        QCOMPARE(form->calls.size(), 1);
        QCOMPARE(shown, expectedShown);
        QVERIFY(!form->guardFlag());
        QVERIFY(form->isVisible());

        QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
        QCOMPARE(form->calls.size(), 2);
        QCOMPARE(shown, expectedShown);
    }

    void baseFormAloneDoesNothingButClose()
    {
        std::unique_ptr<TCF_Print_Form7> form(TCF_Global_Form7::create<TCF_Print_Form7>());
        showActive(*form);
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
        QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
        form->Visualiza1->trigger();
        form->Imprime1->trigger();
        QVERIFY(shown.isEmpty());
        QVERIFY(form->isVisible());
        QTest::mouseClick(form->B_Sair, Qt::LeftButton);
        QVERIFY(!form->isVisible());

        // Shown modally, the menu's "&Sair" ends the modal run.
        QTimer::singleShot(0, form.get(), [&] { form->Sair1->trigger(); });
        QCOMPARE(form->exec(), int(QDialog::Rejected));
        QVERIFY(shown.isEmpty());
    }

    void keysInParameterFieldsPressNoButton()
    {
        auto form = makeForm();
        showActive(*form);
        form->param->setFocus();
        QTest::keyClick(form->param, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->param2);
        // The menu is attached to nothing, so its shortcuts do not reach it.
        QTest::keyClick(form->param2, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(form->param2, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(form->param2, Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // A key that reached a button would hold it down until its animated click.
        for (const QAbstractButton *button : form->findChildren<QAbstractButton *>())
            QVERIFY2(!button->isDown(), qPrintable(button->objectName()));
        QVERIFY(form->calls.isEmpty());
        QVERIFY(form->isVisible());
    }

    void directlyConstructedFormIsGuardedOnceShown()
    {
        ReportForm form;
        QVERIFY(!form.createRan());
        showActive(form);
        QVERIFY(form.createRan());
        form.during = [&] {
            form.during = nullptr;
            form.B_Visualiza->click();
        };
        form.B_Visualiza->click();
        QCOMPARE(form.calls.size(), 1);
    }

    void previewShowsTheReportModallyAndReleasesTheWindow()
    {
        auto form = makeForm();
        showActive(*form);
        Report report;
        QPointer<TCF_Preview7> seen;
        bool wasModal = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, form.get(), [&] {
            if (CF_Preview7 && CF_Preview7->isVisible()) {
                seen = CF_Preview7;
                wasModal = QApplication::activeModalWidget() == seen;
                seen->close();
            }
        });
        closer.start(10);
        form->Preview(form->B_Visualiza, &report);
        closer.stop();
        QVERIFY(seen);
        QVERIFY(wasModal);
        QCOMPARE(CF_Preview7, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(seen.isNull());
        QVERIFY(form->isVisible());
    }

    // The host destroys the form while the preview it opened runs modally: the preview goes
    // with its owner, Open's release and the press guard touch neither afterwards (the
    // sanitizer build checks that), and the module-wide reference is cleared.
    void formDestroyedWhileItsPreviewRuns()
    {
        ReportForm *form = TCF_Global_Form7::create<ReportForm>();
        showActive(*form);
        const QPointer<ReportForm> alive(form);
        Report *report = new Report(form);
        form->during = [form, report] { TCF_Preview7::showReport(form, report); };
        bool destroyedInsidePreview = false;
        QTimer host;
        connect(&host, &QTimer::timeout, [&] {
            if (!CF_Preview7 || QApplication::activeModalWidget() != CF_Preview7)
                return;
            host.stop();
            delete alive.data();
            destroyedInsidePreview = true;
        });
        host.start(10);
        form->B_Visualiza->click();
        host.stop();
        QVERIFY(destroyedInsidePreview);
        QVERIFY(!alive);
        QCOMPARE(CF_Preview7, nullptr);
        QVERIFY(shown.isEmpty());
    }

    void handlerBoundAfterCreationRunsUnguarded()
    {
        auto form = makeForm();
        showActive(*form);
        int runs = 0;
        form->B_Visualiza->OnClick = [&](QObject *sender) {
            QCOMPARE(sender, form->B_Visualiza);
            if (++runs == 1)
                form->B_Visualiza->click();
        };
        form->Visualiza1->trigger();
        QCOMPARE(runs, 2);
        QVERIFY(form->calls.isEmpty());
    }
};

QTEST_MAIN(TestPrintForm)
#include "tst_printform.moc"
