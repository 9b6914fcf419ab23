#include "platform/core/FormatSettings.h"
#include "platform/core/ZoneFreeDate.h"
#include "tests/fixtures/ProcessTimeZone.h"

#include <QtTest>

class TestFormatSettings : public QObject {
    Q_OBJECT
private slots:
    void formatFloat_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half") << "#,0.0;-#,0.0" << 12.5 << "12,5";
        QTest::newRow("zero keeps one decimal") << "#,0.0;-#,0.0" << 0.0 << "0,0";
        QTest::newRow("thousands") << "#,0.0;-#,0.0" << 1234567.25 << "1.234.567,3";
        QTest::newRow("negative section") << "#,0.0;-#,0.0" << -1500.0 << "-1.500,0";
        QTest::newRow("integer mask") << "#,0;-#,0" << 1200.0 << "1.200";
        QTest::newRow("integer rounds") << "#,0;-#,0" << 2.5 << "3";
        QTest::newRow("below a thousand") << "#,0;-#,0" << 999.0 << "999";
    }
    void formatFloat()
    {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, expected);
        const FormatSettings s = FormatSettings::fromLocale(QLocale::c());
        QCOMPARE(s.formatFloat(mask, value), expected);
    }

    void localeSeparators()
    {
        const FormatSettings us = FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(us.formatFloat("#,0.0;-#,0.0", 1234.5), QString("1,234.5"));
        const FormatSettings c = FormatSettings::fromLocale(QLocale::c());
        QCOMPARE(c.decimalSeparator, QChar(','));
        QCOMPARE(c.thousandSeparator, QChar('.'));
    }

    void textToFloat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "12" << true << 12.0;
        QTest::newRow("decimal comma") << "12,5" << true << 12.5;
        QTest::newRow("full stop refused") << "12.5" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("negative") << "-3,25" << true << -3.25;
    }
    void textToFloat()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const FormatSettings s = FormatSettings::fromLocale(QLocale::c());
        double v = 0;
        QCOMPARE(s.textToFloat(text, &v), ok);
        if (ok)
            QCOMPARE(v, value);
    }

    void dates()
    {
        const FormatSettings s = FormatSettings::fromLocale(QLocale::c());
        QCOMPARE(s.formatDate(QDate(2025, 3, 14)), QString("14/03/2025"));
        QCOMPARE(s.parseDate("14/03/2025"), QDate(2025, 3, 14));
        QVERIFY(!s.parseDate("2025-03-14").isValid());
        QCOMPARE(s.formatDateTime(QDateTime(QDate(2025, 3, 14), QTime(7, 5, 9))), QString("14/03/2025 07:05:09"));
    }

    // "m" is the month, or the minutes when it comes right after an hour (separators between
    // them do not count); any other field in between makes it the month again.
    void masks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("date without separators") << QStringLiteral("yymmdd") << QStringLiteral("250314");
        QTest::newRow("minutes after the hour") << QStringLiteral("hh:mm") << QStringLiteral("07:05");
        QTest::newRow("one-digit minutes after the hour") << QStringLiteral("h:m") << QStringLiteral("7:5");
        QTest::newRow("month after the minutes") << QStringLiteral("hh:nn mm") << QStringLiteral("07:05 03");
        QTest::newRow("month after the seconds") << QStringLiteral("hh:nn:ss mm") << QStringLiteral("07:05:09 03");
        QTest::newRow("month after the day") << QStringLiteral("hh dd mm") << QStringLiteral("07 14 03");
        QTest::newRow("the daily log's stamp") << QStringLiteral("dd/mm/yyyy hh:nn:ss") << QStringLiteral("14/03/2025 07:05:09");
    }
    void masks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        const FormatSettings s = FormatSettings::fromLocale(QLocale::c());
        QCOMPARE(s.formatWithMask(mask, QDateTime(QDate(2025, 3, 14), QTime(7, 5, 9))), text);
    }

    void dayNumbers()
    {
        QCOMPARE(toDayNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
        QCOMPARE(toDayNumber(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
        const QDateTime t = ZoneFree::dateTime(QDate(2026, 12, 15), QTime(13, 45, 10));
        QCOMPARE(fromDayNumber(toDayNumber(t)), t);
    }

    // A day number is a day and a time of day: it comes back with the same fields where the
    // computer's clocks change, the midnight they skip included.
    void dayNumbersAcrossDaylightSavingChanges_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("value");
        QTest::newRow("the midnight São Paulo skipped")
            << QByteArray("America/Sao_Paulo") << ZoneFree::dateTime(QDate(2018, 11, 4));
        QTest::newRow("half an hour into it")
            << QByteArray("America/Sao_Paulo") << ZoneFree::dateTime(QDate(2018, 11, 4), QTime(0, 30));
        QTest::newRow("the hour São Paulo repeated")
            << QByteArray("America/Sao_Paulo") << ZoneFree::dateTime(QDate(2019, 2, 16), QTime(23, 30));
        QTest::newRow("the hour Berlin skipped")
            << QByteArray("Europe/Berlin") << ZoneFree::dateTime(QDate(2026, 3, 29), QTime(2, 30));
    }
    void dayNumbersAcrossDaylightSavingChanges()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, value);
        const ProcessTimeZone tz(zone);
        const QDateTime back = fromDayNumber(toDayNumber(value));
        QCOMPARE(back.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        const FormatSettings s = FormatSettings::fromLocale(QLocale::c());
        QCOMPARE(s.formatDate(value.date()), value.toString(QStringLiteral("dd/MM/yyyy")));
    }
};

QTEST_APPLESS_MAIN(TestFormatSettings)
#include "tst_formatsettings.moc"
