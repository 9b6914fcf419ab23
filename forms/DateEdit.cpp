#include "forms/DateEdit.h"

#include "forms/DateEditText.h"
#include "platform/core/DateInput.h"
#include "platform/ui/AppServices.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

TDateEdit::TDateEdit(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit->setObjectName(QStringLiteral("text"));
    m_edit->setInputMask(QStringLiteral("99/99/9999;_"));
    layout->addWidget(m_edit, 1);
    m_button->setObjectName(QStringLiteral("calendar"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setToolTip(QStringLiteral("Escolher a data no calendário"));
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    m_edit->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, [this] { AppServices::guarded([this] { showCalendar(); }); });
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_refused = false; });
    showText();
}

void TDateEdit::setDate(const QDate &date)
{
    const bool changed = date != m_date;
    m_date = date;
    m_refused = false;
    showText();
    if (changed)
        emit dateChanged(m_date);
}

void TDateEdit::showText()
{
    m_edit->setText(m_date.isValid() ? m_date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

bool TDateEdit::commit()
{
    const QString typed = m_edit->text();
    const QString shown = m_date.isValid() ? m_date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    if (typed == shown
        || (!m_date.isValid() && m_edit->displayText().remove(QLatin1Char('_')).remove(QLatin1Char('/')).trimmed().isEmpty()))
        return true;
    const QString refusal = DateEditText::refusal(typed, m_date);
    if (refusal.isEmpty()) {
        setDate(DateEditText::parse(typed));
        return true;
    }
    // The previous date stays; the message waits until the event that left the box is over,
    // so that a report run started by that event can stop first.
    showText();
    m_refused = true;
    QPointer<TDateEdit> self(this);
    QTimer::singleShot(0, this, [self, refusal] {
        AppServices::messageBox(self ? self->window() : nullptr, QMessageBox::Warning, QStringLiteral("Data do Abate"), refusal);
        if (self)
            self->m_refused = false;
    });
    return false;
}

bool TDateEdit::takeRefusal()
{
    const bool refused = m_refused;
    m_refused = false;
    return refused;
}

bool TDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusOut) {
            AppServices::guarded([this] { commit(); });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                AppServices::guarded([this] { commit(); });  // the window's own Enter handling follows
            else if (key == Qt::Key_Down && (static_cast<QKeyEvent *>(event)->modifiers() & Qt::AltModifier)) {
                AppServices::guarded([this] { showCalendar(); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDateEdit::showCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("calendarPopup"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        // Only the years the module accepts can be picked, as only those can be typed.
        m_calendar->setDateRange(DateInput::firstDay(), DateInput::lastDay());
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &date) {
            setDate(date);
            m_calendar->hide();
            m_edit->setFocus(Qt::PopupFocusReason);
        });
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &date) {
            setDate(date);
            m_calendar->hide();
            m_edit->setFocus(Qt::PopupFocusReason);
        });
    }
    commit();
    m_calendar->setSelectedDate(m_date.isValid() ? m_date : QDate::currentDate());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}
