#include "forms/ToolBarParts.h"

#include "platform/ui/AppServices.h"

#include <QBoxLayout>
#include <QPainter>

BevelLine::BevelLine(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BevelLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int bottom = height() - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, bottom - 1, width() - 1, bottom - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, bottom, width() - 1, bottom);
}

ToolSeparator::ToolSeparator(Style style, int width, QWidget *parent) : QWidget(parent), m_style(style)
{
    setFixedWidth(width);
    setFocusPolicy(Qt::NoFocus);
}

void ToolSeparator::paintEvent(QPaintEvent *)
{
    if (m_style != Divider)
        return;
    QPainter painter(this);
    const int x = width() / 2 - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(x, 0, x, height() - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(x + 1, 0, x + 1, height() - 1);
}

SpeedButton::SpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(this, &QToolButton::clicked, this, [this] { AppServices::guarded([this] { Click(); }); });
}

void SpeedButton::Click()
{
    // A copy, so a handler that rebinds the button does not destroy itself while it runs.
    const TNotifyEvent handler = OnClick;
    if (handler)
        handler(this);
}

SpeedButton *addSpeedButtonAfter(QWidget *after, const SpeedButton *model, const QString &name, const QString &caption,
                                 const QString &hint)
{
    auto *button = new SpeedButton;
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFixedSize(model->size());
    button->setFont(model->font());
    button->setPalette(model->palette());
    auto *bar = qobject_cast<QBoxLayout *>(after->parentWidget()->layout());
    bar->insertWidget(bar->indexOf(after) + 1, button, 0, Qt::AlignLeft | Qt::AlignTop);
    return button;
}
