#pragma once
// TDateEdit: the date box of the parameter forms. A masked box for "dd/mm/aaaa" with a button
// that opens a calendar to pick from. What is typed is read as a whole when the box is left or
// Enter is pressed, never section by section: a date that does not exist (31/02/2026) is refused
// with a message saying why, and the previous date stays, instead of the box turning it into a
// day the operator did not ask for.
//
// The message is shown once the event that left the box is over. A report run started by a
// button press leaves the box first; it asks takeRefusal() and stops when the text typed was
// just refused, so it never runs for a date the operator did not mean.

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

class TDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *calendarButton() const { return m_button; }

    // Reads the text typed as the box does when it is left: a date is taken, anything else is
    // refused (see above). Returns whether the box holds what was typed.
    bool commit();
    // True once after a refusal whose message has not been shown yet; the message still shows.
    bool takeRefusal();

signals:
    void dateChanged(const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCalendar();
    void showText();

    QLineEdit *m_edit;
    QToolButton *m_button;
    QCalendarWidget *m_calendar = nullptr;
    QDate m_date;
    bool m_refused = false;
};
