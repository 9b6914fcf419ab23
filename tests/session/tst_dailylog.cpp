#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "session/DailyLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime kMorning(QDate(2025, 3, 14), QTime(9, 5, 7));

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

}  // namespace

class TestDailyLog : public QObject {
    Q_OBJECT
private:
    FormatSettings m_brazilian = FormatSettings::fromLocale(QLocale::c());

private slots:
    void entries_data()
    {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("INICIO after other words, empty name")
            << "Processo INICIO lote 4"
            << ""
            << "Notificacoes_250314.txt" << QByteArray("Processo INICIO lote 4\r\n");
        QTest::newRow("FIM adds an empty line") << "Processo FIM"
                                                << ""
                                                << "Notificacoes_250314.txt" << QByteArray("Processo FIM\r\n\r\n");
        QTest::newRow("INICIO wins over FIM") << "FIM antes, INICIO depois"
                                              << ""
                                              << "Notificacoes_250314.txt" << QByteArray("FIM antes, INICIO depois\r\n");
        QTest::newRow("lower-case fim is ordinary")
            << "fim do dia"
            << ""
            << "Notificacoes_250314.txt" << QByteArray("14/03/2025 09:05:07 - fim do dia\r\n");
        QTest::newRow("mixed-case Inicio is ordinary")
            << "Inicio"
            << ""
            << "Notificacoes_250314.txt" << QByteArray("14/03/2025 09:05:07 - Inicio\r\n");
        QTest::newRow("FIM inside a word") << "CONFIMADO"
                                           << ""
                                           << "Notificacoes_250314.txt" << QByteArray("CONFIMADO\r\n\r\n");
        QTest::newRow("empty msg") << ""
                                   << ""
                                   << "Notificacoes_250314.txt" << QByteArray("14/03/2025 09:05:07 - \r\n");
        QTest::newRow("name used unchanged") << "ok"
                                             << "Balanca_"
                                             << "Balanca_250314.txt" << QByteArray("14/03/2025 09:05:07 - ok\r\n");
        QTest::newRow("name without separator") << "ok"
                                                << "Balanca"
                                                << "Balanca250314.txt" << QByteArray("14/03/2025 09:05:07 - ok\r\n");
        QTest::newRow("blank name is not empty") << "ok"
                                                 << " "
                                                 << " 250314.txt" << QByteArray("14/03/2025 09:05:07 - ok\r\n");
        QTest::newRow("dots inside a name are ordinary") << "ok"
                                                         << "Lote..A"
                                                         << "Lote..A250314.txt" << QByteArray("14/03/2025 09:05:07 - ok\r\n");
#ifndef Q_OS_WIN
        QTest::newRow("backslash is an ordinary character here")
            << "ok"
            << "sub\\name"
            << "sub\\name250314.txt" << QByteArray("14/03/2025 09:05:07 - ok\r\n");
#endif
        // The tests run in a UTF-8 locale: the file is written in it, "€" included.
        QTest::newRow("accented text in the locale's encoding")
            << QString::fromUtf8("Ação INICIO") << ""
            << "Notificacoes_250314.txt" << QByteArray("A\xc3\xa7\xc3\xa3o INICIO\r\n");
        QTest::newRow("character outside latin-1")
            << QString::fromUtf8("custo €") << ""
            << "Notificacoes_250314.txt" << QByteArray("14/03/2025 09:05:07 - custo \xe2\x82\xac\r\n");
    }
    void entries()
    {
        QFETCH(QString, msg);
        QFETCH(QString, nome);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        DailyLog log(
            base.path(), [] { return kMorning; }, &m_brazilian);
        log.save(msg, nome);
        QCOMPARE(QDir(base.filePath("LogPDV")).entryList(QDir::Files), QStringList{fileName});
        QCOMPARE(readAll(base.filePath("LogPDV/" + fileName)), content);
    }

    void localeSeparators()
    {
        FormatSettings other = m_brazilian;
        other.dateSeparator = QLatin1Char('-');
        other.timeSeparator = QLatin1Char('.');
        QTemporaryDir base;
        DailyLog(
            base.path(), [] { return QDateTime(QDate(2025, 1, 2), QTime(23, 4, 5)); }, &other)
            .save("x", "");
        QCOMPARE(readAll(base.filePath("LogPDV/Notificacoes_250102.txt")), QByteArray("02-01-2025 23.04.05 - x\r\n"));
    }

    void appendsOnTheSameDayAndStartsANewFileAfterMidnight()
    {
        QTemporaryDir base;
        QDateTime now(QDate(2025, 3, 14), QTime(0, 0, 0));
        DailyLog log(
            base.path(), [&now] { return now; }, &m_brazilian);
        log.save("um", "Pesagem");
        now = QDateTime(QDate(2025, 3, 14), QTime(23, 59, 59));
        log.save("Lote INICIO", "Pesagem");
        log.save("dois", "Pesagem");
        log.save("Lote FIM", "Pesagem");
        log.save("outro arquivo", "");
        now = QDateTime(QDate(2025, 3, 15), QTime(0, 0, 0));
        log.save("tres", "Pesagem");

        QCOMPARE(readAll(base.filePath("LogPDV/Pesagem250314.txt")),
                 QByteArray("14/03/2025 00:00:00 - um\r\n"
                            "Lote INICIO\r\n"
                            "14/03/2025 23:59:59 - dois\r\n"
                            "Lote FIM\r\n\r\n"));
        QCOMPARE(readAll(base.filePath("LogPDV/Pesagem250315.txt")), QByteArray("15/03/2025 00:00:00 - tres\r\n"));
        QCOMPARE(readAll(base.filePath("LogPDV/Notificacoes_250314.txt")), QByteArray("14/03/2025 23:59:59 - outro arquivo\r\n"));
    }

    // A call that straddles midnight writes the time stamp of the day its file is named after.
    void oneCallSeesOneInstant()
    {
        QTemporaryDir base;
        QList<QDateTime> instants{QDateTime(QDate(2025, 3, 14), QTime(23, 59, 59, 999)),
                                  QDateTime(QDate(2025, 3, 15), QTime(0, 0, 0))};
        int calls = 0;
        DailyLog log(
            base.path(), [&] { return instants.at(qMin(calls++, 1)); }, &m_brazilian);
        log.save("virada", "");
        const QString day14 = base.filePath("LogPDV/Notificacoes_250314.txt");
        const QString day15 = base.filePath("LogPDV/Notificacoes_250315.txt");
        if (QFile::exists(day14))
            QCOMPARE(readAll(day14), QByteArray("14/03/2025 23:59:59 - virada\r\n"));
        else
            QCOMPARE(readAll(day15), QByteArray("15/03/2025 00:00:00 - virada\r\n"));
        QCOMPARE(int(QFile::exists(day14)) + int(QFile::exists(day15)), 1);
    }

    void createsMissingFolders()
    {
        QTemporaryDir tmp;
        const QString base = tmp.filePath("host/bin");
        DailyLog log(
            base, [] { return kMorning; }, &m_brazilian);
        QCOMPARE(log.folder(), base + "/LogPDV/");
        log.save("primeiro", "");
        QCOMPARE(readAll(base + "/LogPDV/Notificacoes_250314.txt"), QByteArray("14/03/2025 09:05:07 - primeiro\r\n"));
        // A base folder given with its trailing delimiter names the same folder.
        QCOMPARE(DailyLog(base + "/").folder(), base + "/LogPDV/");
    }

    void refusesNamesThatLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("parent") << "../evil";
        QTest::newRow("dots only") << "..";
        QTest::newRow("one dot") << ".";
        QTest::newRow("slash") << "sub/name";
        QTest::newRow("absolute") << "/tmp/name";
    }
    void refusesNamesThatLeaveTheFolder()
    {
        QFETCH(QString, nome);
        QTemporaryDir base;
        DailyLog log(
            base.path(), [] { return kMorning; }, &m_brazilian);
        try {
            log.save("x", nome);
            QFAIL("the name was accepted");
        } catch (const ModuleError &e) {
            QVERIFY2(e.message().contains(nome), qPrintable(e.message()));
        }
        // Nothing was created, not even the log folder.
        QVERIFY(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    // The folder cannot be created because a file holds its name: nothing is written, no error.
    void folderThatCannotBeCreatedIsSkipped()
    {
        QTemporaryDir base;
        QFile blocker(base.filePath("LogPDV"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
        blocker.close();
        DailyLog log(
            base.path(), [] { return kMorning; }, &m_brazilian);
        log.save("x", "");
        QCOMPARE(readAll(base.filePath("LogPDV")), QByteArray("not a folder"));
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    }

    // Works as root too: a folder in the file's place cannot be opened by anyone.
    void fileThatCannotBeOpenedRaisesAnError()
    {
        QTemporaryDir base;
        const QString path = base.filePath("LogPDV/Notificacoes_250314.txt");
        QVERIFY(QDir().mkpath(path));
        DailyLog log(
            base.path(), [] { return kMorning; }, &m_brazilian);
        try {
            log.save("x", "");
            QFAIL("no error for a file that cannot be opened");
        } catch (const ModuleError &e) {
            QVERIFY2(e.message().contains(QLatin1String("Notificacoes_250314.txt")), qPrintable(e.message()));
        }
    }

    void fileThatCannotBeWrittenRaisesAnError()
    {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("needs /dev/full");
        QTemporaryDir base;
        QVERIFY(QDir().mkpath(base.filePath("LogPDV")));
        const QString path = base.filePath("LogPDV/Cheio250314.txt");
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
        DailyLog log(
            base.path(), [] { return kMorning; }, &m_brazilian);
        try {
            log.save("x", "Cheio");
            QFAIL("no error for a file that cannot be written");
        } catch (const ModuleError &e) {
            QVERIFY2(e.message().contains(QLatin1String("Cheio250314.txt")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("gravar")), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDailyLog)
#include "tst_dailylog.moc"
