// The dates the module takes from outside: dd/mm/aaaa of the years 1900 to 2999, a text that is no
// date told apart from a day that does not exist and from a year no plant has.

#include "platform/core/DateInput.h"
#include "platform/core/Errors.h"

#include <QtTest>

using DateInput::Problem;

class TestDateInput : public QObject {
    Q_OBJECT
private slots:
    void readings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("sentence");  // as `require` words it for the final date
        const int none = int(Problem::None), format = int(Problem::Format), noSuchDay = int(Problem::NoSuchDay),
                  range = int(Problem::OutOfRange);
        QTest::newRow("an ordinary day") << "15/11/2026" << QDate(2026, 11, 15) << none << "";
        QTest::newRow("blanks around, one digit day") << " 5/1/2026 " << QDate(2026, 1, 5) << none << "";
        QTest::newRow("a two-digit year") << "15/11/26" << QDate(2026, 11, 15) << none << "";
        QTest::newRow("the first day") << "01/01/1900" << QDate(1900, 1, 1) << none << "";
        QTest::newRow("the last day") << "31/12/2999" << QDate(2999, 12, 31) << none << "";
        QTest::newRow("31 February") << "31/02/2026" << QDate() << noSuchDay
                                     << "A data final 31/02/2026 não existe: o mês 02/2026 tem 28 dias.";
        QTest::newRow("month 13") << "01/13/2026" << QDate() << noSuchDay << "A data final 01/13/2026 não existe: não há mês 13.";
        QTest::newRow("day 00") << "00/12/2026" << QDate() << noSuchDay << "A data final 00/12/2026 não existe: não há dia 00.";
        QTest::newRow("a negative year")
            << "15/11/-2026" << QDate() << range
            << "A data final 15/11/-2026 está fora das datas aceitas: o ano deve estar entre 1900 e 2999.";
        QTest::newRow("the year 9999")
            << "31/12/9999" << QDate() << range
            << "A data final 31/12/9999 está fora das datas aceitas: o ano deve estar entre 1900 e 2999.";
        QTest::newRow("the year 1") << "01/01/0001" << QDate() << range
                                    << "A data final 01/01/0001 está fora das datas aceitas: o ano deve estar entre 1900 e 2999.";
        QTest::newRow("1899") << "31/12/1899" << QDate() << range
                              << "A data final 31/12/1899 está fora das datas aceitas: o ano deve estar entre 1900 e 2999.";
        QTest::newRow("a year past any number") << "01/01/99999999999999" << QDate() << range
                                                << "A data final 01/01/99999999999999 está fora das datas aceitas: o ano deve "
                                                   "estar entre 1900 e 2999.";
        QTest::newRow("another order") << "2026-11-15" << QDate() << format
                                       << "'2026-11-15' não é uma data final válida: escreva-a como dd/mm/aaaa.";
        QTest::newRow("letters") << "amanhã" << QDate() << format
                                 << "'amanhã' não é uma data final válida: escreva-a como dd/mm/aaaa.";
        QTest::newRow("signed day") << "+1/11/2026" << QDate() << format
                                    << "'+1/11/2026' não é uma data final válida: escreva-a como dd/mm/aaaa.";
        QTest::newRow("empty") << "" << QDate() << format << "'' não é uma data final válida: escreva-a como dd/mm/aaaa.";
    }
    void readings()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(int, problem);
        QFETCH(QString, sentence);
        const DateInput::Reading reading = DateInput::read(text, FormatSettings::fromLocale(QLocale::c()));
        QCOMPARE(reading.date, date);
        QCOMPARE(int(reading.problem), problem);
        QCOMPARE(FormatSettings::fromLocale(QLocale::c()).parseDate(text), date);
        QCOMPARE(DateInput::accepted(date), date.isValid());
        if (date.isValid()) {
            QCOMPARE(DateInput::require(text, "final"), date);
        } else {
            try {
                DateInput::require(text, "final");
                QFAIL("a date that is not accepted was taken");
            } catch (const ModuleError &e) {
                QCOMPARE(e.message(), sentence);
            }
        }
    }

    void withoutWhichDate()
    {
        const QString text = "31/02/2026";
        QCOMPARE(DateInput::sentence(DateInput::read(text), text),
                 QString("A data 31/02/2026 não existe: o mês 02/2026 tem 28 dias."));
        QVERIFY(!DateInput::accepted(QDate(1899, 12, 31)));
        QVERIFY(!DateInput::accepted(QDate()));
    }
};

QTEST_GUILESS_MAIN(TestDateInput)
#include "tst_dateinput.moc"
