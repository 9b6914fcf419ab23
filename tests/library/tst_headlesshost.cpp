// Hosts without a display: a separate process (headless_host) loads the real libr101.so with
// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed from its environment, once with no Qt
// application object and once with a QCoreApplication of its own. What can work there works;
// what cannot is a clear error of the call that needs it; the host is never aborted.
//
// Then the ways a host ends: a C host and a Python host (ctypes) export a day and end with or
// without LibExit, with or without unloading the library, on an X display, offscreen or with no
// display at all; a C++ host with a QApplication of its own ends the same ways, destroying its
// application before or after unloading, or not at all. Each must exit with status 0 after
// writing its PDF.

#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An X server of the test's own, for the hosts that run with a display.
class XServer {
public:
    ~XServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }
    // Starts Xvfb and returns its display name ("" and a reason in `error` when it cannot).
    QString start(QString *error)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            *error = QStringLiteral("Xvfb is not installed (scripts/setup installs it)");
            return {};
        }
        // -displayfd 1: Xvfb picks a free display and writes its number on standard output.
        m_server.start(xvfb,
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(20000))
            number += m_server.readAllStandardOutput();
        if (!number.contains('\n')) {
            *error = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
            return {};
        }
        return QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }

private:
    QProcess m_server;
};

// Sanitizer options are added after the ones the caller set: the caller's stay in force, and
// where both name an option the last one, ours, wins.
void appendOptions(QProcessEnvironment &environment, const QString &name, const QString &options)
{
    const QString current = environment.value(name);
    environment.insert(name, current.isEmpty() ? options : current + QLatin1Char(':') + options);
}

// A process that ends with Qt's font database still loaded leaves fontconfig's own blocks
// behind; only those are suppressed (see the file).
void suppressFontconfigAtExit(QProcessEnvironment &environment)
{
    appendOptions(environment, QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" R101_EXIT_SUPPRESSIONS));
}

}  // namespace

class TestHeadlessHost : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<PlantFixture> m_plant;
    QString m_settingsFile;
    qint64 m_line = 0;
    XServer m_xserver;
    QString m_display;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        SessionFixture::prepareEnvironment();
        m_plant = std::make_unique<PlantFixture>(QList<qint64>{1});
        m_plant->addCompany();
        m_plant->setParametros(1, 1);
        m_plant->addStandardControlPoints();
        m_line = m_plant->addLine();
        const qint64 ue = m_plant->addDestination("UE", "União Europeia", 1);
        const qint64 lot = m_plant->addLot({.ordemCompra = m_plant->addPurchaseOrder(m_line), .destino = ue, .curral = {3}});
        m_plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        m_plant->close();
        m_settingsFile = m_dir.filePath(QStringLiteral("plant.settings"));
        QFile settings(m_settingsFile);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(SessionFixture::settingsText(*m_plant));
    }

    void exportsWithoutADisplay_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QStringList>("expected");  // per call: "ok", or a part of its error
        QTest::addColumn<bool>("pdfWritten");
        QTest::addColumn<bool>("unload");
        // Without an application object the module makes one on the offscreen platform: the
        // PDF is written; a window has no display to go to.
        const QStringList withoutApplication{"ok", "ok", "ok", "não tem nenhuma (DISPLAY e WAYLAND_DISPLAY", "ok", "ok"};
        QTest::newRow("no application object") << "none" << withoutApplication << true << true;
        QTest::newRow("no application object, ends loaded") << "none" << withoutApplication << true << false;
        // The host's QCoreApplication cannot give fonts or windows: those calls fail clearly.
        const QStringList withCoreApplication{"ok", "ok", "criou um QCoreApplication", "criou um QCoreApplication", "ok", "ok"};
        QTest::newRow("host's QCoreApplication") << "core" << withCoreApplication << false << true;
        // The host destroys its application object and ends with the module still loaded.
        QTest::newRow("host's QCoreApplication, ends loaded") << "core" << withCoreApplication << false << false;
    }
    void exportsWithoutADisplay()
    {
        QFETCH(QString, application);
        QFETCH(QStringList, expected);
        QFETCH(bool, pdfWritten);
        QFETCH(bool, unload);
        const QString pdf = m_dir.filePath(application + (unload ? QStringLiteral(".pdf") : QStringLiteral("-loaded.pdf")));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        if (!unload)
            suppressFontconfigAtExit(environment);
        QProcess host;
        host.setProcessEnvironment(environment);
        QStringList arguments{
            application, QStringLiteral(R101_LIBRARY_PATH), m_settingsFile,
            pdf,         QString::number(m_line),           PlantFixture::defaultDay().toString(QStringLiteral("dd/MM/yyyy"))};
        if (!unload)
            arguments << QStringLiteral("stay");
        host.start(QStringLiteral(R101_HEADLESS_HOST_PATH), arguments);
        QVERIFY(host.waitForFinished(120000));
        const QString out = QString::fromUtf8(host.readAllStandardOutput());
        const QString err = QString::fromUtf8(host.readAllStandardError());
        QVERIFY2(host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0, qPrintable(out + err));

        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (expected.at(i) == QLatin1String("ok"))
                QVERIFY2(lines.at(i).endsWith(QLatin1String(": ok")), qPrintable(lines.at(i)));
            else
                QVERIFY2(lines.at(i).contains(QLatin1String(": error: ")) && lines.at(i).contains(expected.at(i)),
                         qPrintable(lines.at(i)));
        }
        QCOMPARE(QFileInfo(pdf).size() > 0, pdfWritten);
        if (pdfWritten) {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.read(5) == "%PDF-");
        }
    }

    void hostEndings_data()
    {
        QTest::addColumn<QString>("host");  // c, python
        QTest::addColumn<QString>("display");  // x11, offscreen, none
        QTest::addColumn<QStringList>("ending");
        const QList<QStringList> endings = {
            {QStringLiteral("libexit"), QStringLiteral("unload")}, {QStringLiteral("libexit")}, {QStringLiteral("unload")}, {}};
        for (const char *host : {"c", "python"}) {
            for (const char *display : {"x11", "offscreen", "none"}) {
                for (const QStringList &ending : endings) {
                    const QString name =
                        QStringLiteral("%1, %2, %3")
                            .arg(QLatin1String(host), QLatin1String(display),
                                 ending.isEmpty() ? QStringLiteral("plain exit") : ending.join(QLatin1Char('+')));
                    QTest::newRow(qPrintable(name)) << QString::fromLatin1(host) << QString::fromLatin1(display) << ending;
                }
            }
        }
    }
    void hostEndings()
    {
        QFETCH(QString, host);
        QFETCH(QString, display);
        QFETCH(QStringList, ending);

        QProcessEnvironment environment;
        QVERIFY(displayEnvironment(display, &environment));
        QString program = QStringLiteral(R101_EXIT_HOST_PATH);
        QStringList arguments;
        if (host == QLatin1String("python")) {
            program = QStandardPaths::findExecutable(QStringLiteral("python3"));
            QVERIFY2(!program.isEmpty(), "python3 is not installed (scripts/setup installs it)");
            arguments << QStringLiteral(R101_EXIT_HOST_PY);
            // An instrumented module in an uninstrumented interpreter: the sanitizer's runtime must
            // be loaded first. The interpreter's own allocations at exit are not the module's.
            if (!QByteArray(R101_ASAN_RUNTIME).isEmpty()) {
                environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(R101_ASAN_RUNTIME));
                appendOptions(environment, QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
            }
        }
        if (!ending.contains(QLatin1String("unload")))
            suppressFontconfigAtExit(environment);
        runHost(program, arguments, environment, ending);
    }

    // A host whose QApplication is its own: the module makes none and releases only its own
    // objects, whether the host's application is gone before the library is unloaded, after
    // it, or is still alive when the process ends. A QApplication needs a display: a host
    // without one is the QCoreApplication case above.
    void applicationHostEndings_data()
    {
        QTest::addColumn<QString>("display");  // x11, offscreen
        QTest::addColumn<QStringList>("ending");
        const QList<QPair<const char *, QStringList>> endings = {
            {"libexit+unload, application destroyed after unloading", {"libexit", "unload", "quit"}},
            {"libexit+unload, application destroyed before unloading", {"libexit", "quit", "unload"}},
            {"libexit+unload, application alive at exit", {"libexit", "unload"}},
            {"libexit, application destroyed", {"libexit", "quit"}},
            {"libexit, application alive at exit", {"libexit"}},
            {"unload, application destroyed after unloading", {"unload", "quit"}},
            {"unload, application destroyed before unloading", {"quit", "unload"}},
            {"unload, application alive at exit", {"unload"}},
            {"plain exit, application destroyed", {"quit"}},
            {"plain exit, application alive at exit", {}},
        };
        for (const char *display : {"x11", "offscreen"}) {
            for (const auto &[name, ending] : endings)
                QTest::addRow("%s, %s", display, name) << QString::fromLatin1(display) << ending;
        }
    }
    void applicationHostEndings()
    {
        QFETCH(QString, display);
        QFETCH(QStringList, ending);

        QProcessEnvironment environment;
        QVERIFY(displayEnvironment(display, &environment));
        // The font database is the host's: it goes with the host's application, and is still
        // loaded at exit when the application is.
        if (!ending.contains(QLatin1String("quit")))
            suppressFontconfigAtExit(environment);
        runHost(QStringLiteral(R101_APPLICATION_HOST_PATH), {}, environment, ending);
    }

    // A C program cannot catch the C++ exception of a failing call: the C++ runtime ends the
    // process (std::terminate, abort) with the module's message on standard error. A scheduler
    // sees a failed job, never a success.
    void cHostFailingCall()
    {
        const QString settingsFile = m_dir.filePath(QStringLiteral("missing-database.settings"));
        QFile settings(settingsFile);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("SERVER NAME=" + QFile::encodeName(m_dir.filePath(QStringLiteral("missing.db"))) + "\nUSER NAME=R101\n");
        settings.close();
        QProcessEnvironment environment;
        QVERIFY(displayEnvironment(QStringLiteral("offscreen"), &environment));
        const QString pdf = m_dir.filePath(QStringLiteral("failing-call.pdf"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(R101_EXIT_HOST_PATH),
                      {QStringLiteral(R101_LIBRARY_PATH), settingsFile, pdf, QString::number(m_line),
                       PlantFixture::defaultDay().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("libexit"),
                       QStringLiteral("unload")});
        QVERIFY2(process.waitForFinished(120000), "the host did not end within two minutes");
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::CrashExit, qPrintable(out + err));
        QVERIFY2(err.contains(QStringLiteral("não existe")) && err.contains(QLatin1String("missing.db")), qPrintable(err));
        QVERIFY(!out.contains(QLatin1String("done")));
        QVERIFY(!QFileInfo::exists(pdf));
    }

private:
    // The host's environment for one kind of display: an X server of the test's own, Qt's
    // offscreen platform, or none at all.
    bool displayEnvironment(const QString &display, QProcessEnvironment *environment)
    {
        *environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment->remove(QString::fromLatin1(name));
        if (display == QLatin1String("offscreen")) {
            environment->insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else if (display == QLatin1String("x11")) {
            if (m_display.isEmpty()) {
                QString error;
                m_display = m_xserver.start(&error);
                if (m_display.isEmpty()) {
                    qWarning("%s", qPrintable(error));
                    return false;
                }
            }
            environment->insert(QStringLiteral("DISPLAY"), m_display);
        }
        return true;
    }

    // Runs a host through the day's export and its ending: it must end normally with status 0,
    // say "done" and leave the PDF behind.
    void runHost(const QString &program, QStringList arguments, const QProcessEnvironment &environment, const QStringList &ending)
    {
        const QString pdf = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
                                           + QString::fromLatin1(QTest::currentDataTag())
                                                 .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("-"))
                                           + QStringLiteral(".pdf"));
        arguments << QStringLiteral(R101_LIBRARY_PATH) << m_settingsFile << pdf << QString::number(m_line)
                  << PlantFixture::defaultDay().toString(QStringLiteral("dd/MM/yyyy")) << ending;

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        QVERIFY2(process.waitForFinished(120000), "the host did not end within two minutes");
        const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit, qPrintable(QStringLiteral("the host crashed:\n") + output));
        QVERIFY2(process.exitCode() == 0, qPrintable(QStringLiteral("exit status %1:\n%2").arg(process.exitCode()).arg(output)));
        QVERIFY2(output.contains(QLatin1String("done")), qPrintable(output));
        QFile file(pdf);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(pdf));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        QVERIFY(file.size() > 1000);
    }
};

QTEST_GUILESS_MAIN(TestHeadlessHost)
#include "tst_headlesshost.moc"
