// The real libr101.so, loaded with dlopen and called the ways a careless host might: out of
// order, twice, with odd settings texts and numbers, with several modeless forms, and from a
// host whose only event loop must survive the module's windows closing. Every call either works
// or throws a readable std::exception; nothing crashes the host.

#include "forms/U_Preview7.h"
#include "platform/report/Report.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"
#include "tests/hardening/HardeningSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <dlfcn.h>

namespace {

const QString FormName = QStringLiteral("F_RResumoDesclassificacoesRastreabilidade");

// The module's report forms now shown.
QList<QWidget *> reportForms()
{
    QList<QWidget *> forms;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == FormName && w->isVisible())
            forms << w;
    }
    return forms;
}

// Presses a button of a window as a user's click would.
bool press(QWidget *window, const QString &button)
{
    auto *b = window->findChild<QAbstractButton *>(button);
    if (!b)
        return false;
    b->click();
    return true;
}

// A preview may close once its status line shows the generated pages.
bool previewReady(QWidget *w)
{
    if (w->objectName() != QLatin1String("CF_Preview7"))
        return true;
    auto *status = w->findChild<QLabel *>(QStringLiteral("L_Status"));
    return status && status->text().startsWith(QStringLiteral("Página"));
}

// Runs the scenario inside the application's own event loop (QApplication::exec, as a host
// runs it) and then ends that loop itself. Returns the loop's exit code: 7 when the loop was
// still running at the end, anything else when the module's windows made it quit.
int runInsideApplicationLoop(const std::function<void()> &scenario)
{
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    QTimer::singleShot(0, [&] {
        scenario();
        end.start(100);
    });
    const int code = QApplication::exec();
    end.stop();
    return code;
}

}  // namespace

class TestLifecycleAbuse : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PlantFixture> plant;
    QByteArray settings;
    qint64 line = 0;
    QTemporaryDir out;
    LibraryExports lib;

    void load()
    {
        const QString error = lib.load(R101_LIBRARY_PATH);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        quietPlatformNotes();
        QVERIFY(out.isValid());
        SessionFixture::prepareEnvironment();
        plant = std::make_unique<PlantFixture>(QList<qint64>{1});
        plant->addCompany();
        plant->setParametros(1, 1);
        plant->addStandardControlPoints();
        line = plant->addLine();
        const qint64 ue = plant->addDestination("UE", "União Europeia", 1);
        const qint64 lot = plant->addLot(
            {.ordemCompra = plant->addPurchaseOrder(line), .data = QDate::currentDate(), .destino = ue, .curral = {3}});
        plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        plant->close();
        settings = SessionFixture::settingsText(*plant);
        // The host's application ends its loop when its last window closes (Qt's default).
        QVERIFY(QApplication::quitOnLastWindowClosed());
    }

    void cleanup()
    {
        if (lib.handle) {
            failureOf([&] { lib.libExit(); });
            lib.unload();
        }
        QCOMPARE(reportForms().size(), 0);
        // Unloading really unloads: a host that loads the module again gets a fresh one.
        void *pinned = dlopen(R101_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
        if (pinned)
            dlclose(pinned);
        QVERIFY2(!pinned, "libr101.so stayed loaded after dlclose");
    }

    // Before DBSyncXE the module is not connected: every export that needs the database fails
    // saying so, a modeless form shows the message and stays closable, LibExit still works.
    void everyExportBeforeDBSyncXE()
    {
        load();
        ModalCloser closer;
        const QString notConnected = QStringLiteral("não está conectado ao banco de dados: a aplicação precisa chamar DBSyncXE");
        QVERIFY(failureOf([&] { lib.setEmpresa(1); }).contains(notConnected));
        QVERIFY(failureOf([&] { lib.open(0, 1); }).contains(notConnected));
        QVERIFY(failureOf([&] { lib.exportPdf(1, "15/12/2026", "/dev/null"); }).contains(notConnected));
        QCOMPARE(failureOf([&] { lib.open(0, 0); }), QString());
        QTRY_COMPARE(closer.boxTexts().size(), 1);
        QVERIFY2(closer.boxTexts().first().contains(notConnected), qPrintable(closer.boxTexts().first()));
        QCOMPARE(reportForms().size(), 1);
        reportForms().first()->close();
        QCOMPARE(failureOf([&] { lib.libExit(); }), QString());
        lib.unload();
        load();
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
    }

    // After LibExit every other export refuses with the same clear error; LibExit again is a
    // quiet no-op.
    void everyExportAfterLibExit()
    {
        load();
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        QCOMPARE(failureOf([&] { lib.libExit(); }), QString());
        const QList<std::function<void()>> calls = {
            [&] { lib.dbSyncXE(0, 0, settings.constData()); },
            [&] { lib.setEmpresa(1); },
            [&] { lib.open(0, 0); },
            [&] { lib.open(0, 1); },
            [&] { lib.exportPdf(1, "15/12/2026", "/dev/null"); },
        };
        for (const auto &call : calls) {
            QCOMPARE(failureOf([&] { lib.libExit(); }), QString());
            QVERIFY(failureOf(call).contains(QLatin1String("depois de LibExit")));
        }
        QCOMPARE(reportForms().size(), 0);
        lib.unload();
    }

    // Odd settings texts: a clear error or a connection, never a crash.
    void oddSettingsTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("failure");  // empty: connects
        const QByteArray megabyte(1 << 20, 'x');
        QByteArray junkAfter = settings;
        for (int i = 0; junkAfter.size() < (1 << 20); ++i)
            junkAfter += "NAME" + QByteArray::number(i) + "=" + QByteArray(200, 'v') + "\r\n";
        QTest::newRow("null") << QByteArray() << "ponteiro nulo";
        QTest::newRow("empty") << QByteArray("") << "nenhum banco de dados";
        QTest::newRow("1 MB server name") << "SERVER NAME=" + megabyte << "não existe";
        QTest::newRow("1 MB of lines after the settings") << junkAfter << "";
        QTest::newRow("1 MB without a line end") << QByteArray(1 << 20, '=') << "nenhum banco de dados";
        QTest::newRow("non-UTF-8 password") << QByteArray(settings).replace("PASSWORD=teste", "PASSWORD=\xff\xfe\x80teste")
                                            << "Acesso recusado";
        QTest::newRow("non-UTF-8 user") << SessionFixture::settingsText(*plant).replace("USER NAME=TESTE", "USER NAME=T\xe9\xff")
                                        << "Acesso recusado";
        QTest::newRow("non-UTF-8 server name") << QByteArray("SERVER NAME=/tmp/\xff\xc3(plant.db\r\n") << "não existe";
        QTest::newRow("non-UTF-8 company: company 0") << SessionFixture::settingsText(*plant, QString(QChar(0xff))) << "";
    }
    void oddSettingsTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, failure);
        load();
        const QString got = failureOf([&] { lib.dbSyncXE(0, 0, text.isNull() ? nullptr : text.constData()); });
        if (failure.isEmpty())
            QCOMPARE(got, QString());
        else
            QVERIFY2(got.contains(failure), qPrintable(got.left(300)));
        QVERIFY(!got.contains(QLatin1String("teste")));
    }

    void companyCodesThatAreNotNumbers()
    {
        load();
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        for (double code : {std::nan(""), HUGE_VAL, -HUGE_VAL})
            QVERIFY(failureOf([&] { lib.setEmpresa(code); }).contains(QStringLiteral("finito")));
        QCOMPARE(failureOf([&] { lib.setEmpresa(1); }), QString());
    }

    void pdfExportWithOddArguments()
    {
        load();
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        const QByteArray pdf = out.filePath(QStringLiteral("r101.pdf")).toUtf8();
        QVERIFY(
            failureOf([&] { lib.exportPdf(double(line), nullptr, pdf.constData()); }).contains(QStringLiteral("ponteiro nulo")));
        QVERIFY(failureOf([&] { lib.exportPdf(double(line), "15/12/2026", nullptr); }).contains(QStringLiteral("ponteiro nulo")));
        QVERIFY(failureOf([&] {
                    lib.exportPdf(double(line), "31/02/2026", pdf.constData());
                }).contains(QStringLiteral("A data 31/02/2026 não existe")));
        QVERIFY(failureOf([&] {
                    lib.exportPdf(double(line), "31-02-2026", pdf.constData());
                }).contains(QStringLiteral("não é uma data válida")));
        QVERIFY(failureOf([&] { lib.exportPdf(std::nan(""), "15/12/2026", pdf.constData()); }).contains(QStringLiteral("linha")));
        QVERIFY(!failureOf([&] { lib.exportPdf(double(line), "15/12/2026", "/nonexistent/folder/r101.pdf"); }).isEmpty());
        QCOMPARE(failureOf([&] { lib.exportPdf(double(line), "15/12/2026", pdf.constData()); }), QString());
        QVERIFY(QFileInfo(QString::fromUtf8(pdf)).size() > 0);
    }

    // A second modeless call while the first form is open: two forms, each runs its report;
    // closing one leaves the other working. Forms still open at LibExit go with the library.
    void twoModelessForms()
    {
        load();
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        QCOMPARE(failureOf([&] { lib.open(0, 0); }), QString());
        QCOMPARE(failureOf([&] { lib.open(0, 0); }), QString());
        const QList<QWidget *> forms = reportForms();
        QCOMPARE(forms.size(), 2);
        {
            ModalCloser closer(previewReady);
            for (QWidget *form : forms)
                QVERIFY(press(form, QStringLiteral("B_Visualiza")));
            QCOMPARE(closer.classNames(), QStringList({"TCF_Preview7", "TCF_Preview7"}));
            QCOMPARE(closer.boxTexts(), QStringList());
            forms.first()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(reportForms().size(), 1);
            QVERIFY(press(reportForms().first(), QStringLiteral("B_Visualiza")));
            QCOMPARE(closer.classNames().size(), 3);
            QCOMPARE(closer.forced(), 0);
            QCOMPARE(closer.boxTexts(), QStringList());
        }
        // Still open at LibExit and unload: destroyed with the library, no crash afterwards.
        QCOMPARE(failureOf([&] { lib.libExit(); }), QString());
        QCOMPARE(reportForms().size(), 1);
        lib.unload();
        QCOMPARE(reportForms().size(), 0);
        QCoreApplication::processEvents();
    }

    // A host with no window of its own: the module's windows closing never ends its loop.
    void hostLoopSurvivesTheModulesWindows_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("modeless form closed") << "modeless";
        QTest::newRow("preview from a modeless form") << "preview";
        QTest::newRow("error message while a modeless form opens") << "error";
        QTest::newRow("error message from an open modeless form") << "error in report";
        QTest::newRow("print dialog from a modeless form, cancelled") << "print";
        QTest::newRow("modal form") << "modal";
    }
    void hostLoopSurvivesTheModulesWindows()
    {
        QFETCH(QString, scenario);
        load();
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), "the host has no window of its own");
        if (scenario != QLatin1String("error"))
            QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
        ModalCloser closer(previewReady);
        QString failure;
        const int code = runInsideApplicationLoop([&] {
            failure = failureOf([&] { lib.open(0, scenario == QLatin1String("modal") ? 1 : 0); });
            if (scenario == QLatin1String("error in report")) {
                // The session is gone: the form's next report run fails on its first statement.
                const QByteArray missing = "SERVER NAME=/nonexistent/plant.db\r\n";
                if (failureOf([&] { lib.dbSyncXE(0, 0, missing.constData()); }).isEmpty())
                    failure = QStringLiteral("a missing database connected");
            }
            if (scenario.startsWith(QLatin1String("preview")) || scenario == QLatin1String("error in report")) {
                if (!reportForms().isEmpty())
                    press(reportForms().first(), QStringLiteral("B_Visualiza"));
            }
            if (scenario == QLatin1String("print") && !reportForms().isEmpty())
                press(reportForms().first(), QStringLiteral("B_Imprime"));
            for (QWidget *form : reportForms())
                form->close();
        });
        QCOMPARE(failure, QString());
        QCOMPARE(closer.closed(), scenario == QLatin1String("modeless") ? 0 : 1);
        QCOMPARE(closer.forced(), 0);
        QCOMPARE(code, 7);
        QCOMPARE(lastWindowClosed.count(), 0);
    }

    // A preview opened without an owner (the parameter form base's Preview) is a window of its
    // own; closing it must not end the host's loop either.
    void previewWithoutOwnerLeavesTheHostLoopRunning()
    {
        Report report;
        QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
        ModalCloser closer(previewReady);
        const int code = runInsideApplicationLoop([&] { TCF_Preview7::showReport(nullptr, &report); });
        QCOMPARE(closer.classNames(), QStringList({"TCF_Preview7"}));
        QCOMPARE(code, 7);
        QCOMPARE(lastWindowClosed.count(), 0);
    }
};

QTEST_MAIN(TestLifecycleAbuse)
#include "tst_lifecycleabuse.moc"
