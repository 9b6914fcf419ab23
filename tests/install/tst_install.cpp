// The module as a plant installs it: cmake --install into a fresh prefix puts the library with
// its version and SONAME, the header, a pkg-config file and the two tools in the usual folders,
// and the installed host finds the installed library by itself and exports a PDF.

#include "platform/plantdb/DemoData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
    QString describe() const { return QStringLiteral("exit %1\n%2\n%3").arg(exitCode).arg(out, err); }
};

Run run(const QString &program, const QStringList &args,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    r.finished = p.waitForFinished(240000) && p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace

class TestInstall : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_prefix;

    QString installed(const QString &dir, const QString &name) const
    {
        return QDir(m_prefix).filePath(dir + QLatin1Char('/') + name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_prefix = m_dir.filePath(QStringLiteral("prefix"));
        const Run install = run(QStringLiteral(R101_CMAKE), {"--install", R101_BUILD_DIR, "--prefix", m_prefix});
        QVERIFY2(install.finished && install.exitCode == 0, qPrintable(install.describe()));
    }

    void filesAreInTheirFolders()
    {
        const QString lib = QStringLiteral(R101_LIBDIR), so = QStringLiteral("libr101.so");
        const QFileInfo real(installed(lib, so + "." R101_VERSION));
        QVERIFY2(real.isFile() && !real.isSymLink(), qPrintable(real.filePath()));
        // The SONAME link a host's loader asks for, and the development link beside it.
        for (const QString &link : {so + "." R101_SOVERSION, so}) {
            const QFileInfo info(installed(lib, link));
            QVERIFY2(info.isSymLink(), qPrintable(link));
            QCOMPARE(info.canonicalFilePath(), real.canonicalFilePath());
        }
        const Run soname = run(QStringLiteral("readelf"), {"-d", real.filePath()});
        QVERIFY2(soname.out.contains("Library soname: [libr101.so." R101_SOVERSION "]"), qPrintable(soname.describe()));

        QVERIFY(QFileInfo(installed(R101_INCLUDEDIR, "r101/r101.h")).isFile());
        for (const char *tool : {"r101-host", "r101-plantdb"})
            QVERIFY2(QFileInfo(installed(R101_BINDIR, tool)).isExecutable(), tool);
    }

    void pkgConfigPointsIntoThePrefix()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PKG_CONFIG_PATH", installed(R101_LIBDIR, "pkgconfig"));
        const Run flags = run(QStringLiteral("pkg-config"), {"--cflags", "--libs", "r101"}, env);
        QVERIFY2(flags.finished && flags.exitCode == 0, qPrintable(flags.describe()));
        const QStringList words = flags.out.simplified().split(QLatin1Char(' '));
        QCOMPARE(words.size(), 3);
        QCOMPARE(QDir::cleanPath(words[0].mid(2)), QDir::cleanPath(installed(R101_INCLUDEDIR, {})));
        QCOMPARE(QDir::cleanPath(words[1].mid(2)), QDir::cleanPath(installed(R101_LIBDIR, {})));
        QCOMPARE(words[2], QStringLiteral("-lr101"));
        QCOMPARE(run(QStringLiteral("pkg-config"), {"--modversion", "r101"}, env).out.trimmed(), QStringLiteral(R101_VERSION));
    }

    // Nothing tells the host where the module is: no --library, no R101_LIBRARY.
    void installedHostExportsAPdf()
    {
        const QString db = m_dir.filePath("plant.db");
        const Run create =
            run(installed(R101_BINDIR, "r101-plantdb"),
                {"create", db, "--days", "1", "--lots-per-day", "2", "--carcasses-per-lot", "4", "--end-date", "2026-12-15"});
        QVERIFY2(create.finished && create.exitCode == 0, qPrintable(create.describe()));

        const QString settings = m_dir.filePath("plant.settings");
        QFile s(settings);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write("SERVER NAME=" + db.toLocal8Bit() + "\r\nUSER NAME=" + DemoData::DemoUser
                + "\r\nPASSWORD=" + DemoData::DemoPassword + "\r\nDEFAULT COMPANY=1\r\n");
        s.close();
        const QString ini = m_dir.filePath("r101.ini");
        QFile i(ini);
        QVERIFY(i.open(QIODevice::WriteOnly));
        i.write(QByteArray("[database]\nengine=embedded\nrolePassword=") + DemoData::DemoRolePassword + "\n");
        i.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("R101_LIBRARY");
        env.insert("R101_SETTINGS", ini);
        const QString pdf = m_dir.filePath("R101.pdf");
        const Run host = run(installed(R101_BINDIR, "r101-host"),
                             {"--settings", settings, "--pdf", pdf, "--line", "1", "--date", "15/12/2026"}, env);
        QVERIFY2(host.finished && host.exitCode == 0, qPrintable(host.describe()));
        const Run text = run(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
        QVERIFY2(text.out.contains(QStringLiteral("15/12/2026")), qPrintable(text.describe()));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
