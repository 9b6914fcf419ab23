#pragma once
// The pieces the forms' toolbar strips are made of: the rule under the strip, the blank and
// divider tool buttons that space the buttons out, and the flat speed button whose click runs
// a bound handler.

#include <QToolButton>
#include <QWidget>
#include <functional>

// A bound event handler: a method of a form that receives the object the event came from.
using TNotifyEvent = std::function<void(QObject *Sender)>;

// A line along the bottom edge, drawn lowered: a shadow line with a highlight line below it.
class BevelLine : public QWidget {
    Q_OBJECT
public:
    explicit BevelLine(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A tool button that only spaces the toolbar out: a blank gap (Separator) or a gap with a
// vertical line in its middle (Divider). It never takes the focus and never shows its caption.
class ToolSeparator : public QWidget {
    Q_OBJECT
public:
    enum Style { Separator, Divider };

    ToolSeparator(Style style, int width, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    QString m_caption;
};

// A flat button that never takes the focus, so pressing it leaves the focus where the user was
// typing. Its click runs OnClick with the button as sender; a click coming from the event loop
// runs inside AppServices::guarded. An ampersand in the caption makes Alt+letter press it.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget *parent = nullptr);

    // The handler bound to the click. Replacing it rebinds the button.
    TNotifyEvent OnClick;

    // Runs the bound handler with this button as sender. Exceptions reach the caller.
    void Click();
};

// A new speed button dressed as `model` (size, font, colours) and placed in the tool bar
// layout of `after`, right after it: a descendant form's own button among the inherited ones.
SpeedButton *addSpeedButtonAfter(QWidget *after, const SpeedButton *model, const QString &name, const QString &caption,
                                 const QString &hint);
