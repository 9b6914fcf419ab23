// The date box: a typed date is read whole when the box is left; a date that does not exist is
// refused with a message saying why, and the previous date stays.

#include "forms/DateEdit.h"
#include "forms/DateEditText.h"
#include "platform/ui/AppServices.h"
#include "platform/ui/QtTranslation.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QSignalSpy>
#include <QtTest>

class TestDateEdit : public QObject {
    Q_OBJECT
private:
    QStringList messages;

private slots:
    void initTestCase()
    {
        AppServices::setMessageBoxHandler(
            [this](QWidget *, QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
                messages << text;
                return QMessageBox::Ok;
            });
    }
    void init() { messages.clear(); }

    void typedTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");  // invalid: refused
        QTest::addColumn<QString>("reason");  // part of the refusal
        QTest::newRow("an ordinary day") << "15/12/2026" << QDate(2026, 12, 15) << QString();
        QTest::newRow("29 February of a leap year") << "29/02/2028" << QDate(2028, 2, 29) << QString();
        QTest::newRow("31 February") << "31/02/2026" << QDate() << "A data 31/02/2026 não existe: o mês 02/2026 tem 28 dias.";
        QTest::newRow("29 February of a common year") << "29/02/2027" << QDate() << "o mês 02/2027 tem 28 dias";
        QTest::newRow("31 April") << "31/04/2026" << QDate() << "o mês 04/2026 tem 30 dias";
        QTest::newRow("day 00") << "00/05/2026" << QDate() << "A data 00/05/2026 não existe: não há dia 00.";
        QTest::newRow("month 13") << "10/13/2026" << QDate() << "não há mês 13";
        QTest::newRow("year 0") << "10/10/0000" << QDate()
                                << "A data 10/10/0000 está fora das datas aceitas: o ano deve estar entre 1900 e 2999.";
        QTest::newRow("before 1900") << "31/12/1899" << QDate() << "o ano deve estar entre 1900 e 2999";
        QTest::newRow("after 2999") << "01/01/3000" << QDate() << "o ano deve estar entre 1900 e 2999";
        QTest::newRow("the first accepted day") << "01/01/1900" << QDate(1900, 1, 1) << QString();
        QTest::newRow("the last accepted day") << "31/12/2999" << QDate(2999, 12, 31) << QString();
        QTest::newRow("incomplete") << "1/2/2026" << QDate() << "A data está incompleta";
    }
    void typedTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, reason);
        QCOMPARE(DateEditText::parse(typed), date);
        const QString refusal = DateEditText::refusal(typed, QDate(2026, 12, 16));
        if (date.isValid()) {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        } else {
            QVERIFY2(refusal.contains(reason), qPrintable(refusal));
            QVERIFY(refusal.endsWith("A data anterior, 16/12/2026, foi mantida."));
        }
    }

    // In the widget: typing 31/02/2026 and leaving keeps the previous date, says why once the
    // leaving is over, and tells a run started by that leaving to stop; a real date is taken.
    void theBoxRefusesADayThatDoesNotExist()
    {
        QWidget window;
        auto *box = new TDateEdit(&window);
        auto *other = new QLineEdit(&window);
        other->move(0, 40);
        box->setDate(QDate(2026, 12, 16));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changed(box, &TDateEdit::dateChanged);

        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), "31022026");
        QCOMPARE(box->lineEdit()->text(), QString("31/02/2026"));
        other->setFocus();
        QCOMPARE(box->date(), QDate(2026, 12, 16));
        QCOMPARE(box->lineEdit()->text(), QString("16/12/2026"));
        QVERIFY(messages.isEmpty());
        QVERIFY(box->takeRefusal());
        QVERIFY(!box->takeRefusal());
        QTRY_COMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith("A data 31/02/2026 não existe"));
        QCOMPARE(changed.count(), 0);

        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), "28022026");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCOMPARE(box->date(), QDate(2026, 2, 28));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!box->takeRefusal());
        QTest::qWait(0);
        QCOMPARE(messages.size(), 1);

        // The calendar offers the same years as can be typed.
        box->calendarButton()->click();
        auto *calendar = box->findChild<QCalendarWidget *>("calendarPopup");
        QVERIFY(calendar);
        QCOMPARE(calendar->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2999, 12, 31));
        calendar->hide();
    }

    // Under a default Debian locale (the tests run with LC_ALL=C.UTF-8) the calendar would name
    // January and start its weeks on Monday; with the module's language in place it is Brazil's.
    void theCalendarIsBrazilianWhateverTheProcessLocale()
    {
        QCOMPARE(QLocale::system().language(), QLocale::C);
        QCOMPARE(QCalendarWidget().locale().monthName(1), QString("January"));
        QVERIFY(QtTranslation::usePortuguese(qApp));

        QWidget window;
        auto *box = new TDateEdit(&window);
        box->setDate(QDate(2027, 1, 3));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(box->calendarButton(), Qt::LeftButton);
        auto *calendar = box->findChild<QCalendarWidget *>("calendarPopup");
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
        auto *month = calendar->findChild<QToolButton *>("qt_calendar_monthbutton");
        QVERIFY(month);
        QCOMPARE(month->text(), QString("janeiro"));
        // The days' row of the grid, as shown: Sunday first, in Portuguese.
        auto *grid = calendar->findChild<QTableView *>("qt_calendar_calendarview");
        QVERIFY(grid);
        const QString firstDay = grid->model()->index(0, 1).data().toString();
        QVERIFY2(firstDay.startsWith("dom", Qt::CaseInsensitive), qPrintable(firstDay));
        // The date box still reads and writes dd/mm/aaaa.
        QCOMPARE(box->lineEdit()->text(), QString("03/01/2027"));
        calendar->hide();
    }
};

QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
