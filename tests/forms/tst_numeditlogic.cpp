// The numeric edit box's rules without a window: parsing, the two display texts, the range
// check and the key filter, with Brazilian separators unless a case says otherwise.

#include "forms/NumEditLogic.h"

#include <QtTest>

namespace {

NumEditLogic brazilian(int decimals = 2, const QString &name = QStringLiteral("NumEdit1"))
{
    return NumEditLogic(decimals, QLatin1Char(','), QLatin1Char('.'), name);
}

// "\b" in a key string is Backspace; "^C", "^V", "^X", "^A" are the control characters.
QList<char16_t> keyCodes(const QString &keys)
{
    QList<char16_t> codes;
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i) == QLatin1Char('^') && i + 1 < keys.size()) {
            codes << char16_t(keys.at(i + 1).unicode() - 'A' + 1);
            ++i;
        } else {
            codes << keys.at(i).unicode();
        }
    }
    return codes;
}

}  // namespace

class TestNumEditLogic : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("negative") << "-12,5" << -12.5;
        QTest::newRow("inner minus is skipped") << "12-5" << 125.0;
        QTest::newRow("only the first separator counts") << "1,2,3" << 1.23;
        QTest::newRow("thousands separators skipped") << "1.234,50" << 1234.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("lone minus") << "-" << 0.0;
        QTest::newRow("lone separator") << "," << 0.0;
        QTest::newRow("leading separator") << ",5" << 0.5;
        QTest::newRow("spaces and signs") << " +7 " << 7.0;
        QTest::newRow("component name reads as zero") << "NumEdit1" << 0.0;
        QTest::newRow("another name keeps its digit") << "NumEdit2" << 2.0;
        QTest::newRow("non-ASCII digits skipped") << QString::fromUtf8("\u0661\u0662") << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(brazilian().parse(text), expected);
    }

    void negativeZeroIsNotNegative()
    {
        const double v = brazilian().parse(QStringLiteral("-0,00"));
        QCOMPARE(v, 0.0);
        QVERIFY(!std::signbit(v));
    }

    void parseWithPointSeparator()
    {
        const NumEditLogic us(2, QLatin1Char('.'), QLatin1Char(','));
        QCOMPARE(us.parse(QStringLiteral("1,234.5")), 1234.5);
        QCOMPARE(us.parse(QStringLiteral("-1.5")), -1.5);
    }

    void texts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("separated");
        QTest::newRow("thousands") << 1234.5 << 2 << "1234,50"
                                   << "1.234,50";
        QTest::newRow("millions negative") << -1234567.891 << 2 << "-1234567,89"
                                           << "-1.234.567,89";
        QTest::newRow("zero") << 0.0 << 2 << "0,00"
                              << "0,00";
        QTest::newRow("rounds to zero, no sign") << -0.001 << 2 << "0,00"
                                                 << "0,00";
        QTest::newRow("below a thousand") << 999.0 << 0 << "999"
                                          << "999";
        QTest::newRow("a thousand, no decimals") << 1000.0 << 0 << "1000"
                                                 << "1.000";
        QTest::newRow("half rounds away from zero") << 2.5 << 0 << "3"
                                                    << "3";
        QTest::newRow("one decimal") << 12.345 << 1 << "12,3"
                                     << "12,3";
        QTest::newRow("six digits negative") << -123456.0 << 1 << "-123456,0"
                                             << "-123.456,0";
        QTest::newRow("decimals clamp at 255")
            << 1.0 << 300 << QString("1," + QString(255, '0')) << QString("1," + QString(255, '0'));
    }
    void texts()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, fixed);
        QFETCH(QString, separated);
        const NumEditLogic rules = brazilian(decimals);
        QCOMPARE(rules.fixedText(value), fixed);
        QCOMPARE(rules.separatedText(value), separated);
        // The fixed text reads back as the rounded value.
        QCOMPARE(rules.parse(fixed), rules.parse(separated));
    }

    void textsWithPointSeparator()
    {
        const NumEditLogic us(2, QLatin1Char('.'), QLatin1Char(','));
        QCOMPARE(us.fixedText(-1234.5), QString("-1234.50"));
        QCOMPARE(us.separatedText(-1234.5), QString("-1,234.50"));
    }

    void inRange_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no range") << 0.0 << 0.0 << -99.0 << true;
        QTest::newRow("above") << 1.0 << 10.0 << 11.0 << false;
        QTest::newRow("below") << 1.0 << 10.0 << 0.5 << false;
        QTest::newRow("upper bound") << 1.0 << 10.0 << 10.0 << true;
        QTest::newRow("lower bound") << 1.0 << 10.0 << 1.0 << true;
        QTest::newRow("only a lower limit set") << -5.0 << 0.0 << 1.0 << false;
        QTest::newRow("negative range") << -5.0 << 0.0 << -1.0 << true;
    }
    void inRange()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(double, value);
        QFETCH(bool, expected);
        QCOMPARE(NumEditLogic::inRange(value, minValue, maxValue), expected);
    }

    // Each row: the box's text with caret and selection, the keys typed one after the other,
    // and the text, caret and number of beeps afterwards.
    void typing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("beeps");

        QTest::newRow("full stop becomes the comma") << "" << 0 << 0 << 2 << "1234.5"
                                                     << "1234,5" << 6 << 0;
        QTest::newRow("second comma moves behind the first") << "12,34" << 1 << 0 << 2 << ","
                                                             << "12,34" << 3 << 0;
        QTest::newRow("no decimals refuses comma and full stop") << "12" << 2 << 0 << 0 << ",."
                                                                 << "12" << 2 << 2;
        QTest::newRow("full fraction at its end") << "12,34" << 5 << 0 << 2 << "5"
                                                  << "12,34" << 5 << 1;
        QTest::newRow("full fraction inside pushes out the last digit") << "12,34" << 3 << 0 << 2 << "5"
                                                                        << "12,53" << 4 << 0;
        QTest::newRow("room left in the fraction") << "12,3" << 4 << 0 << 2 << "4"
                                                   << "12,34" << 5 << 0;
        QTest::newRow("integer part is free") << "12,34" << 2 << 0 << 2 << "9"
                                              << "129,34" << 3 << 0;
        QTest::newRow("backspace in the fraction") << "12,34" << 4 << 0 << 2 << "\b"
                                                   << "12,4" << 3 << 0;
        QTest::newRow("backspace at the end of a full fraction") << "12,34" << 5 << 0 << 2 << "\b"
                                                                 << "12,3" << 4 << 0;
        QTest::newRow("minus makes negative") << "12,34" << 2 << 0 << 2 << "-"
                                              << "-12,34" << 3 << 0;
        QTest::newRow("minus twice gives it back") << "12,34" << 2 << 0 << 2 << "--"
                                                   << "12,34" << 2 << 0;
        QTest::newRow("minus at the start of a negative") << "-12,34" << 0 << 0 << 2 << "-"
                                                          << "12,34" << 0 << 0;
        QTest::newRow("minus on zero") << "0,00" << 1 << 0 << 2 << "-"
                                       << "0,00" << 1 << 0;
        QTest::newRow("minus with part selected toggles") << "12,34" << 0 << 2 << 2 << "-"
                                                          << "-12,34" << 1 << 0;
        QTest::newRow("minus replaces the whole selection") << "12,34" << 0 << 5 << 2 << "-"
                                                            << "-" << 1 << 0;
        QTest::newRow("minus then digits in an empty box") << "" << 0 << 0 << 2 << "-5"
                                                           << "-5" << 2 << 0;
        QTest::newRow("digit in front of the minus") << "-12,34" << 0 << 0 << 2 << "5"
                                                     << "-12,34" << 0 << 1;
        QTest::newRow("digit over a selected minus") << "-12" << 0 << 1 << 2 << "5"
                                                     << "512" << 1 << 0;
        QTest::newRow("letters, space, enter, escape") << "12" << 2 << 0 << 2 << "a ?\r\x1b"
                                                       << "12" << 2 << 5;
        QTest::newRow("separator cuts what would exceed decimals") << "12345" << 2 << 0 << 2 << ","
                                                                   << "12,34" << 3 << 0;
        QTest::newRow("separator at the end") << "12345" << 5 << 0 << 2 << ","
                                              << "12345," << 6 << 0;
        QTest::newRow("separator replaces the whole selection") << "12,34" << 0 << 5 << 2 << ","
                                                                << "," << 1 << 0;
        QTest::newRow("digit replaces the whole selection") << "1234,50" << 0 << 7 << 2 << "7"
                                                            << "7" << 1 << 0;
        QTest::newRow("copy and cut keys change nothing here") << "12,34" << 1 << 0 << 2 << "^C^X"
                                                               << "12,34" << 1 << 0;
        QTest::newRow("other control keys refused") << "12" << 1 << 0 << 2 << "^A^Z"
                                                    << "12" << 1 << 2;
        QTest::newRow("paste key at the end of a full fraction") << "12,34" << 5 << 0 << 2 << "^V"
                                                                 << "12,34" << 5 << 1;
        QTest::newRow("paste key in front of a minus") << "-1" << 0 << 0 << 2 << "^V"
                                                       << "-1" << 0 << 1;
        QTest::newRow("non-ASCII letter") << "1" << 1 << 0 << 2 << QString::fromUtf8("\u00e9") << "1" << 1 << 1;
    }
    void typing()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, decimals);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        QFETCH(int, beeps);

        const NumEditLogic rules = brazilian(decimals);
        NumEditState state{text, selStart, selLength};
        int beeped = 0;
        for (char16_t key : keyCodes(keys))
            beeped += rules.type(state, key).beeped ? 1 : 0;
        QCOMPARE(state.text, expected);
        QCOMPARE(state.selStart, caret);
        QCOMPARE(state.selLength, 0);
        QCOMPARE(beeped, beeps);
    }

    void filterHandsOnWhatTheEditReceives()
    {
        const NumEditLogic rules = brazilian();
        NumEditState state{QStringLiteral("12,34"), 3, 0};
        bool beeped = true;
        // The full fraction lost its last digit already; the edit still gets the digit.
        QCOMPARE(rules.filterKey(state, u'5', &beeped), u'5');
        QVERIFY(!beeped);
        QCOMPARE(state.text, QString("12,3"));
        // A full stop reaches the edit as the locale's separator.
        NumEditState plain{QStringLiteral("1"), 1, 0};
        QCOMPARE(rules.filterKey(plain, u'.', &beeped), u',');
        QCOMPARE(rules.filterKey(plain, NumEditLogic::CtrlV, &beeped), NumEditLogic::CtrlV);
    }

    void pointLocaleTurnsCommaIntoPoint()
    {
        const NumEditLogic us(2, QLatin1Char('.'), QLatin1Char(','));
        NumEditState state;
        for (char16_t key : keyCodes(QStringLiteral("1,5,")))
            us.type(state, key);
        QCOMPARE(state.text, QString("1.5"));
        QCOMPARE(state.selStart, 2);  // behind the existing separator
    }

    void typingStopsWhereTheTextNoLongerFits()
    {
        const NumEditLogic rules = brazilian();
        const NumEditLogic::Fits fourAtMost = [](const QString &t) { return t.size() <= 4; };
        NumEditState state;
        int beeps = 0;
        for (char16_t key : keyCodes(QStringLiteral("123456")))
            beeps += rules.type(state, key, fourAtMost).beeped ? 1 : 0;
        QCOMPARE(state.text, QString("1234"));
        QCOMPARE(state.selStart, 4);
        QCOMPARE(beeps, 0);
        // Changes the filter makes itself are not limited: the sign still toggles.
        rules.type(state, u'-', fourAtMost);
        QCOMPARE(state.text, QString("-1234"));
        // A digit replacing a selection only needs the result to fit.
        NumEditState selected{QStringLiteral("1234"), 1, 2};
        rules.type(selected, u'9', fourAtMost);
        QCOMPARE(selected.text, QString("194"));
    }

    void insertTextTakesWhatFits()
    {
        const NumEditLogic::Fits sixAtMost = [](const QString &t) { return t.size() <= 6; };
        NumEditState state{QStringLiteral("12,34"), 2, 0};
        NumEditLogic::insertText(state, QStringLiteral("abc"), sixAtMost);
        QCOMPARE(state.text, QString("12a,34"));  // pasted text is not filtered
        QCOMPARE(state.selStart, 3);
        NumEditState full{QStringLiteral("123456"), 6, 0};
        NumEditLogic::insertText(full, QStringLiteral("7"), sixAtMost);
        QCOMPARE(full.text, QString("123456"));
        NumEditState selection{QStringLiteral("123456"), 0, 6};
        NumEditLogic::insertText(selection, QStringLiteral("987654321"), sixAtMost);
        QCOMPARE(selection.text, QString("987654"));
        QCOMPARE(selection.selLength, 0);
    }
};

QTEST_APPLESS_MAIN(TestNumEditLogic)
#include "tst_numeditlogic.moc"
