// The feedback of long work on the GUI thread: nothing for a short task, the hourglass from half
// a second, a progress dialog from two seconds that follows the steps, all gone with the work.
// The clock is the test's own, so no test waits.

#include "platform/ui/BusyFeedback.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

class TestBusyFeedback : public QObject {
    Q_OBJECT
private slots:
    void theProgressDialogFollowsTheWork()
    {
        qint64 now = 0;
        BusyFeedback::setClock([&] { return now; });
        {
            BusyFeedback busy("Marcando 1.000 linhas...", 1000);
            now = 400;
            busy.step(100);
            QVERIFY(!busy.showsHourglass() && !busy.dialog());
            now = 600;
            busy.step(200);
            QVERIFY(busy.showsHourglass() && !busy.dialog());
            QVERIFY(QApplication::overrideCursor());
            now = 2100;
            busy.step(500);
            QVERIFY(busy.dialog() && busy.dialog()->isVisible());
            QCOMPARE(busy.dialog()->labelText(), QString("Marcando 1.000 linhas..."));
            QCOMPARE(busy.dialog()->value() * 2, busy.dialog()->maximum());
            busy.step(1000);
            QCOMPARE(busy.dialog()->value(), busy.dialog()->maximum());
        }
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        BusyFeedback::setClock(nullptr);
    }

    void aTaskOfUnknownLengthShowsItGoesOn()
    {
        qint64 now = 0;
        BusyFeedback::setClock([&] { return now; });
        {
            BusyFeedback busy("Gerando o relatório");
            now = 2500;
            busy.step(1);
            QVERIFY(busy.dialog());
            QCOMPARE(busy.dialog()->maximum(), 0);  // a busy bar
            busy.setText("Gerando o relatório: página 40");
            QCOMPARE(busy.dialog()->labelText(), QString("Gerando o relatório: página 40"));
            // No "Cancelar": the work cannot stop half-way.
            QVERIFY(busy.dialog()->findChildren<QPushButton *>().isEmpty());
        }
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        BusyFeedback::setClock(nullptr);
    }
};

QTEST_MAIN(TestBusyFeedback)
#include "tst_busyfeedback.moc"
