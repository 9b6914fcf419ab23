// TNumEdit on a real (offscreen) window: keys, focus, the range check, clicks, the width limit,
// the clipboard and the unfocused display.

#include "forms/NumEdit.h"
#include "platform/core/FormatSettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

class BeepCountingNumEdit : public TNumEdit {
public:
    using TNumEdit::TNumEdit;
    int beeps = 0;

protected:
    void beep() override { ++beeps; }
};

// A window with the box and a plain line edit to move the focus to.
struct Form {
    QWidget window;
    BeepCountingNumEdit *box = new BeepCountingNumEdit(&window);
    QLineEdit *other = new QLineEdit(&window);

    Form()
    {
        window.resize(300, 200);
        box->setObjectName(QStringLiteral("NumEdit1"));
        box->setGeometry(10, 10, 140, 26);
        other->setGeometry(10, 60, 140, 26);
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    bool focus(QWidget *w)
    {
        w->setFocus();
        QApplication::processEvents();
        return QApplication::focusWidget() == w;
    }
};

void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

class TestNumEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FormatSettings::global().decimalSeparator = QLatin1Char(',');
        FormatSettings::global().thousandSeparator = QLatin1Char('.');
    }

    void defaults()
    {
        TNumEdit box;
        QCOMPARE(box.decimals(), 2);
        QCOMPARE(box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QVERIFY(box.showSeparator());
        QCOMPARE(box.minValue(), 0.0);
        QCOMPARE(box.maxValue(), 0.0);
        QCOMPARE(box.value(), 0.0);
        QCOMPARE(box.unfocusedText(), QString("0,00"));
        QVERIFY(!box.acceptDrops());
        // The documented names reach the same properties.
        QVERIFY(box.setProperty("Value", 12.5));
        QCOMPARE(box.text(), QString("12,50"));
        QCOMPARE(box.property("Decimals").toInt(), 2);
    }

    void typeLeaveAndEnterAgain()
    {
        Form f;
        QSignalSpy entered(f.box, &TNumEdit::entered);
        QSignalSpy exited(f.box, &TNumEdit::exited);
        // First in tab order, the box gets the focus when the window activates.
        QVERIFY(f.show());
        QVERIFY(f.box->hasFocus());
        QCOMPARE(entered.count(), 1);
        QCOMPARE(f.box->text(), QString("0,00"));
        QCOMPARE(f.box->selectedText(), QString("0,00"));

        QTest::keyClicks(f.box, "1234.5");
        QCOMPARE(f.box->text(), QString("1234,5"));
        QVERIFY(f.focus(f.other));
        QCOMPARE(exited.count(), 1);
        QCOMPARE(f.box->text(), QString("1234,5"));
        QCOMPARE(f.box->unfocusedText(), QString("1.234,50"));

        QVERIFY(f.focus(f.box));
        QCOMPARE(entered.count(), 2);
        QCOMPARE(f.box->text(), QString("1234,50"));
        QCOMPARE(f.box->selectedText(), QString("1234,50"));
        QCOMPARE(f.box->beeps, 0);
    }

    void caretKeysAndSignToggle()
    {
        Form f;
        QVERIFY(f.show());
        f.box->setValue(12.34);
        QVERIFY(f.focus(f.box));
        QTest::keyClick(f.box, Qt::Key_Home);
        QTest::keyClick(f.box, Qt::Key_Right);
        QTest::keyClick(f.box, Qt::Key_Minus);
        QCOMPARE(f.box->text(), QString("-12,34"));
        QCOMPARE(f.box->cursorPosition(), 2);
        QTest::keyClick(f.box, Qt::Key_Minus);
        QCOMPARE(f.box->text(), QString("12,34"));
        QCOMPARE(f.box->cursorPosition(), 1);
        // Delete is the edit's own key, not a typed character.
        QTest::keyClick(f.box, Qt::Key_Delete);
        QCOMPARE(f.box->text(), QString("1,34"));
        QTest::keyClick(f.box, Qt::Key_End);
        QTest::keyClick(f.box, Qt::Key_Backspace);
        QCOMPARE(f.box->text(), QString("1,3"));
        QCOMPARE(f.box->beeps, 0);
    }

    void refusedKeysBeep()
    {
        Form f;
        QVERIFY(f.show());
        f.box->setValue(5);
        QVERIFY(f.focus(f.box));
        QTest::keyClick(f.box, Qt::Key_End);
        QSignalSpy keyDown(f.box, &TNumEdit::keyDown);
        QTest::keyClick(f.box, Qt::Key_A);
        QTest::keyClick(f.box, Qt::Key_Space);
        QTest::keyClick(f.box, Qt::Key_Return);
        typeText(f.box, QString::fromUtf8("\u00e7"));
        QCOMPARE(keyDown.count(), 4);
        QCOMPARE(keyDown.at(2).at(0).toInt(), int(Qt::Key_Return));
        // Ctrl+Backspace types a character of its own rather than deleting a word.
        QTest::keyClick(f.box, Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(f.box->text(), QString("5,00"));
        QCOMPARE(f.box->beeps, 5);
    }

    void keyPressHandlerSeesTheCharacterFirst()
    {
        Form f;
        QVERIFY(f.show());
        QVERIFY(f.focus(f.box));
        QString seen;
        f.box->onKeyPress = [&seen](TNumEdit *, QChar &key) {
            seen += key;
            if (key == QLatin1Char('x'))
                key = QLatin1Char('7');
            else if (key == QLatin1Char('q'))
                key = QChar();
        };
        QTest::keyClicks(f.box, "x.q");
        QCOMPARE(seen, QString("x.q"));  // the full stop as typed, before it becomes the comma
        QCOMPARE(f.box->text(), QString("7,"));
        QCOMPARE(f.box->beeps, 0);
    }

    void rangeCheckOnLeaving_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<bool>("keepsFocus");
        QTest::addColumn<int>("outOfRange");
        QTest::addColumn<int>("beeps");
        QTest::newRow("above, handler called") << 1.0 << 10.0 << "11" << true << true << 1 << 0;
        QTest::newRow("above, no handler beeps") << 1.0 << 10.0 << "11" << false << true << 0 << 1;
        QTest::newRow("below") << 1.0 << 10.0 << "0,5" << true << true << 1 << 0;
        QTest::newRow("inside") << 1.0 << 10.0 << "10" << true << false << 0 << 0;
        QTest::newRow("no range takes anything") << 0.0 << 0.0 << "-999" << false << false << 0 << 0;
    }
    void rangeCheckOnLeaving()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(QString, typed);
        QFETCH(bool, handler);
        QFETCH(bool, keepsFocus);
        QFETCH(int, outOfRange);
        QFETCH(int, beeps);

        Form f;
        f.box->setMinValue(minValue);
        f.box->setMaxValue(maxValue);
        f.box->setValue(minValue);
        QSignalSpy entered(f.box, &TNumEdit::entered);
        QSignalSpy exited(f.box, &TNumEdit::exited);
        int calls = 0;
        if (handler)
            connect(f.box, &TNumEdit::outOfRange, f.box, [&calls] { ++calls; });
        QVERIFY(f.show());
        QVERIFY(f.focus(f.box));
        QTest::keyClicks(f.box, typed);
        QCOMPARE(f.box->text(), typed);

        f.other->setFocus();
        QApplication::processEvents();
        QCOMPARE(calls, outOfRange);
        QCOMPARE(f.box->beeps, beeps);
        QCOMPARE(QApplication::focusWidget() == f.box, keepsFocus);
        QCOMPARE(exited.count(), keepsFocus ? 0 : 1);
        QCOMPARE(entered.count(), 1);  // taking the focus back is not a new entry
        if (keepsFocus) {
            QCOMPARE(f.box->text(), typed);
            QCOMPARE(f.box->selectedText(), typed);
            QVERIFY(!f.other->hasFocus());
        }
    }

    // Two boxes with bad values must not hand the focus back and forth.
    void twoBoxesOutOfRange()
    {
        Form f;
        auto *second = new BeepCountingNumEdit(&f.window);
        second->setGeometry(10, 100, 140, 26);
        for (TNumEdit *b : {static_cast<TNumEdit *>(f.box), static_cast<TNumEdit *>(second)}) {
            b->setMinValue(1);
            b->setMaxValue(10);
            b->setValue(50);
        }
        QVERIFY(f.show());
        QVERIFY(f.focus(f.box));
        second->setFocus();
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), f.box);
        QCOMPARE(f.box->beeps, 1);
        QCOMPARE(second->beeps, 0);
    }

    void windowSwitchIsNotLeaving()
    {
        Form f;
        f.box->setMinValue(1);
        f.box->setMaxValue(10);
        QSignalSpy entered(f.box, &TNumEdit::entered);
        QSignalSpy exited(f.box, &TNumEdit::exited);
        QSignalSpy outOfRange(f.box, &TNumEdit::outOfRange);
        QVERIFY(f.show());
        QVERIFY(f.focus(f.box));
        QTest::keyClicks(f.box, "50,5");

        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QVERIFY(!f.box->hasFocus());
        QCOMPARE(exited.count(), 0);
        QCOMPARE(outOfRange.count(), 0);

        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QVERIFY(f.box->hasFocus());
        QCOMPARE(entered.count(), 1);
        QCOMPARE(f.box->text(), QString("50,5"));  // not rewritten: the box was never left
        QCOMPARE(f.box->beeps, 0);
    }

    void clickThatGivesFocusSelectsAll()
    {
        Form f;
        f.box->setValue(1234.5);
        QVERIFY(f.show());
        QVERIFY(f.focus(f.other));
        const QPoint inside(20, f.box->height() / 2);
        QTest::mouseClick(f.box, Qt::LeftButton, Qt::NoModifier, inside);
        QVERIFY(f.box->hasFocus());
        QCOMPARE(f.box->selectedText(), QString("1234,50"));
        // With the focus already there, a click places the caret.
        QTest::mouseClick(f.box, Qt::LeftButton, Qt::NoModifier, inside);
        QVERIFY(f.box->selectedText().isEmpty());
    }

    void settersRewriteTheText()
    {
        Form f;
        QVERIFY(f.show());
        f.box->setValue(-1234.5);
        QCOMPARE(f.box->text(), QString("-1234,50"));
        QCOMPARE(f.box->unfocusedText(), QString("-1.234,50"));
        f.box->setShowSeparator(false);
        QCOMPARE(f.box->unfocusedText(), QString("-1234,50"));

        QVERIFY(f.focus(f.box));
        f.box->setValue(3);
        QCOMPARE(f.box->selectedText(), QString("3,00"));
        QTest::keyClick(f.box, Qt::Key_End);
        f.box->setDecimals(3);
        QCOMPARE(f.box->text(), QString("3,000"));
        QCOMPARE(f.box->selectedText(), QString("3,000"));
        f.box->setDecimals(0);
        QCOMPARE(f.box->text(), QString("3"));
    }

    void readOnlyIgnoresTyping()
    {
        Form f;
        QVERIFY(f.show());
        f.box->setValue(7);
        f.box->setReadOnly(true);
        QVERIFY(f.focus(f.box));
        QTest::keyClicks(f.box, "-9");
        QCOMPARE(f.box->text(), QString("7,00"));
    }

    void textNeverOutgrowsTheBox()
    {
        Form f;
        f.box->setFixedWidth(70);
        QVERIFY(f.show());
        QVERIFY(f.focus(f.box));
        QTest::keyClicks(f.box, QString(40, QLatin1Char('8')));
        const QString limited = f.box->text();
        QVERIFY(limited.size() > 2);
        QVERIFY(limited.size() < 40);
        QCOMPARE(limited, QString(limited.size(), QLatin1Char('8')));
        QVERIFY(QFontMetrics(f.box->font()).horizontalAdvance(limited) < f.box->width());
        QCOMPARE(f.box->beeps, 0);
        // A wider box takes more.
        f.box->setFixedWidth(140);
        QTest::keyClicks(f.box, "88");
        QCOMPARE(f.box->text().size(), limited.size() + 2);
    }

    void pastedTextIsLimitedButNotFiltered()
    {
        Form f;
        f.box->setFixedWidth(70);
        QVERIFY(f.show());
        QVERIFY(f.focus(f.box));
        QGuiApplication::clipboard()->setText(QString(40, QLatin1Char('9')));
        QTest::keyClick(f.box, Qt::Key_V, Qt::ControlModifier);
        const QString pasted = f.box->text();
        QVERIFY2(pasted.size() > 2 && pasted.size() < 40,
                 qPrintable(QStringLiteral("pasted [%1], clipboard [%2]").arg(pasted, QGuiApplication::clipboard()->text())));
        QCOMPARE(pasted, QString(pasted.size(), QLatin1Char('9')));

        f.box->setFixedWidth(140);
        f.box->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("1a"));
        QTest::keyClick(f.box, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f.box->text(), QString("1a"));
        QCOMPARE(f.box->beeps, 0);
    }

    void contextMenuPasteIsLimited()
    {
        Form f;
        f.box->setFixedWidth(70);
        QVERIFY(f.show());
        QVERIFY(f.focus(f.box));
        QGuiApplication::clipboard()->setText(QString(40, QLatin1Char('6')));
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), f.box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(f.box, &request);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        auto *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
        QVERIFY(paste);
        paste->trigger();
        menu->close();
        const QString pasted = f.box->text();
        QVERIFY(pasted.size() > 2 && pasted.size() < 40);
    }

    void windowShortcutsKeepTheirKeys()
    {
        Form f;
        auto *zoom = new QAction(&f.window);
        zoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        f.window.addAction(zoom);
        QSignalSpy triggered(zoom, &QAction::triggered);
        QVERIFY(f.show());
        QVERIFY(f.focus(f.box));
        QTest::keyClick(f.box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(f.box->beeps, 0);
        // Without a shortcut the control character reaches the filter and is refused.
        QTest::keyClick(f.box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.box->beeps, 1);
    }

    // The unfocused box must look exactly like a line edit showing the formatted string.
    void unfocusedDisplay_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("showSeparator");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("other");
        QTest::newRow("right, separated") << int(Qt::AlignRight) << true << true << 2 << 1234.5 << "1.234,50"
                                          << "1234,50";
        QTest::newRow("right, fixed") << int(Qt::AlignRight) << false << true << 2 << 1234.5 << "1234,50"
                                      << "1.234,50";
        QTest::newRow("left") << int(Qt::AlignLeft) << true << true << 2 << -98765.4 << "-98.765,40"
                              << "-98765,40";
        QTest::newRow("centre") << int(Qt::AlignHCenter) << true << true << 0 << 1234567.0 << "1.234.567"
                                << "1234567";
        QTest::newRow("disabled") << int(Qt::AlignRight) << true << false << 2 << 1234.5 << "1.234,50"
                                  << "1234,50";
    }
    void unfocusedDisplay()
    {
        QFETCH(int, alignment);
        QFETCH(bool, showSeparator);
        QFETCH(bool, enabled);
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QFETCH(QString, other);

        Form f;
        auto *reference = new QLineEdit(&f.window);
        reference->setGeometry(160, 10, f.box->width(), f.box->height());
        for (QLineEdit *e : {static_cast<QLineEdit *>(f.box), reference}) {
            e->setAlignment(Qt::Alignment(alignment));
            e->setEnabled(enabled);
        }
        f.box->setDecimals(decimals);
        f.box->setShowSeparator(showSeparator);
        f.box->setValue(value);
        QVERIFY(f.show());
        QVERIFY(f.focus(f.other));

        const QImage shown = f.box->grab().toImage();
        reference->setText(expected);
        QCOMPARE(shown, reference->grab().toImage());
        reference->setText(other);
        QVERIFY(shown != reference->grab().toImage());
    }

    // The preview's page box: small, bold, centred, no decimals.
    void pageBoxDisplay()
    {
        Form f;
        QFont bold = f.box->font();
        bold.setBold(true);
        bold.setPixelSize(13);
        auto *reference = new QLineEdit(&f.window);
        for (QLineEdit *e : {static_cast<QLineEdit *>(f.box), reference}) {
            e->setFont(bold);
            e->setAlignment(Qt::AlignHCenter);
        }
        f.box->setGeometry(10, 10, 34, 24);
        reference->setGeometry(60, 10, 34, 24);
        f.box->setDecimals(0);
        f.box->setValue(1);
        QVERIFY(f.show());
        QVERIFY(f.focus(f.other));
        reference->setText(QStringLiteral("1"));
        QCOMPARE(f.box->grab().toImage(), reference->grab().toImage());
        f.box->setValue(12);
        reference->setText(QStringLiteral("12"));
        QCOMPARE(f.box->grab().toImage(), reference->grab().toImage());
    }
};

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
