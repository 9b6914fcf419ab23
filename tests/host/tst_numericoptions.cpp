// The one reader of r101-host's numbers: a whole number in its range is read; anything else is
// refused with a message that names the option and the text it was given.

#include "host/NumericOptions.h"

#include <QtTest>

#include <stdexcept>

class TestNumericOptions : public QObject {
    Q_OBJECT
private slots:
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("value");
        QTest::newRow("smallest") << "1" << true << qint64(1);
        QTest::newRow("largest") << "100" << true << qint64(100);
        QTest::newRow("blanks around it") << " 7 " << true << qint64(7);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("digits then letters") << "12a" << false << qint64(0);
        QTest::newRow("a fraction") << "1.5" << false << qint64(0);
        QTest::newRow("a decimal comma") << "1,0" << false << qint64(0);
        QTest::newRow("an exponent") << "1e2" << false << qint64(0);
        QTest::newRow("below") << "0" << false << qint64(0);
        QTest::newRow("above") << "101" << false << qint64(0);
        QTest::newRow("negative") << "-1" << false << qint64(0);
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << false << qint64(0);
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(qint64, value);
        try {
            const qint64 read = NumericOptions::wholeNumber("--x", text, 1, 100, "um número de teste");
            QVERIFY2(accepted, qPrintable(QString::number(read)));
            QCOMPARE(read, value);
        } catch (const std::runtime_error &e) {
            QVERIFY2(!accepted, e.what());
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("--x deve ser um número de teste: um número inteiro de 1 a 100, não '%1'.").arg(text));
        }
    }

    // Each kind of number keeps its own range and says what it is.
    void kindsOfNumbers()
    {
        QCOMPARE(NumericOptions::lineId("--line", "9999999999"), 9999999999.0);
        QCOMPARE(NumericOptions::milliseconds("--after", "0"), 0);
        QCOMPARE(NumericOptions::companyCode("company=", "0"), 0.0);
        try {
            NumericOptions::lineId("--line", "abc");
            QFAIL("a line that is not a number was read");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("--line deve ser o número de uma linha de produção: um número "
                                    "inteiro de 1 a 9999999999, não 'abc'."));
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, NumericOptions::lineId("--line", "0"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, NumericOptions::milliseconds("--after", "2147483648"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, NumericOptions::companyCode("company=", "-1"));
    }

    void scriptedSteps()
    {
        NumericOptions::checkSteps({"connect", "company=2", "wait=2000", "set=NumEdit1:3", "press=B_Visualiza"});
        try {
            NumericOptions::checkSteps({"connect", "wait=2s"});
            QFAIL("a wait that is not a number was taken");
        } catch (const std::runtime_error &e) {
            QVERIFY2(QString::fromUtf8(e.what()).startsWith("O passo wait= do --run deve ser um tempo em milissegundos"),
                     e.what());
            QVERIFY2(QString::fromUtf8(e.what()).endsWith("não '2s'."), e.what());
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, NumericOptions::checkSteps({"company=dois"}));
    }
};

QTEST_APPLESS_MAIN(TestNumericOptions)
#include "tst_numericoptions.moc"
