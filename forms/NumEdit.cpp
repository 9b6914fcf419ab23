#include "forms/NumEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

// QLineEdit keeps its line of text this far inside the contents rectangle; the unfocused
// display and the width limit use the same room so the text does not move or scroll.
constexpr int kLineHorizontalMargin = 2;
constexpr int kLineVerticalMargin = 1;

// The box that is taking the focus back after a failed range check. The control that had just
// received the focus loses it again at once; it has not been left by the user.
const TNumEdit *reclaimingFocus = nullptr;

bool sameState(const NumEditState &a, const NumEditState &b)
{
    return a.text == b.text && a.selStart == b.selStart && a.selLength == b.selLength;
}

bool allPrintable(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

// The characters a key press types, as the key filter knows them: Ctrl with a letter gives the
// control character (Ctrl+C is 3), Backspace 8, Enter 13, Esc 27. Keys that type nothing
// (arrows, Delete, Alt combinations, ...) give an empty string.
QString typedCharacters(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace:
        if (mods == Qt::NoModifier)
            return QString(QChar(NumEditLogic::Backspace));
        return mods == Qt::ControlModifier ? QString(QChar(0x7f)) : QString();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return mods & Qt::AltModifier ? QString() : QString(QChar(13));
    case Qt::Key_Escape:
        return mods & Qt::AltModifier ? QString() : QString(QChar(27));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {};
    default:
        break;
    }
    if (mods == Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        return {};
    }
    // Ctrl+Alt is AltGr on some keyboards and types the character it shows.
    if (mods != Qt::NoModifier && mods != (Qt::ControlModifier | Qt::AltModifier))
        return {};
    return allPrintable(event.text()) ? event.text() : QString();
}

}  // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    // Dropped text would bypass both the filter and the width limit.
    setAcceptDrops(false);
}

NumEditLogic TNumEdit::logic() const
{
    return NumEditLogic::withGlobalSeparators(m_decimals, objectName());
}

double TNumEdit::value() const
{
    return logic().parse(text());
}

void TNumEdit::setValue(double value)
{
    setText(logic().fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const double current = value();
    m_decimals = std::clamp(decimals, 0, NumEditLogic::MaxDecimals);
    setText(logic().fixedText(current));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

QString TNumEdit::unfocusedText() const
{
    const NumEditLogic rules = logic();
    const double current = rules.parse(text());
    return m_showSeparator ? rules.separatedText(current) : rules.fixedText(current);
}

void TNumEdit::beep()
{
    QApplication::beep();
}

NumEditState TNumEdit::editState() const
{
    NumEditState state;
    state.text = text();
    if (hasSelectedText()) {
        state.selStart = selectionStart();
        state.selLength = selectionLength();
    } else {
        state.selStart = cursorPosition();
    }
    return state;
}

void TNumEdit::applyEditState(const NumEditState &state)
{
    if (sameState(state, editState()))
        return;
    if (state.text != text())
        setText(state.text);
    if (state.selLength > 0)
        setSelection(state.selStart, state.selLength);
    else
        setCursorPosition(state.selStart);
}

bool TNumEdit::textFits(const QString &candidate) const
{
    if (candidate.size() > maxLength())
        return false;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const int widthUsed = qRound(QFontMetricsF(font()).horizontalAdvance(candidate)) + 1;
    return widthUsed <= textLineRect(panel, candidate).width();
}

QRect TNumEdit::textClipRect(const QStyleOptionFrame &panel) const
{
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

QRect TNumEdit::textLineRect(const QStyleOptionFrame &panel, const QString &shown) const
{
    const QRect r = textClipRect(panel);
    const QFontMetrics fm = fontMetrics();
    const int height = std::max(fm.boundingRect(shown).height(), fm.height());
    int top = 0;
    switch (alignment() & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
        top = r.y() + r.height() - height - kLineVerticalMargin;
        break;
    case Qt::AlignTop:
        top = r.y() + kLineVerticalMargin;
        break;
    default:
        top = r.y() + (r.height() - height + 1) / 2;
        break;
    }
    return QRect(r.x() + kLineHorizontalMargin, top, r.width() - 2 * kLineHorizontalMargin, height);
}

void TNumEdit::typeCharacter(char16_t key)
{
    QChar typed(key);
    if (onKeyPress) {
        onKeyPress(this, typed);
        if (typed.isNull())
            return;
    }
    NumEditState state = editState();
    const NumEditLogic::Typed result = logic().type(state, typed.unicode(), [this](const QString &t) { return textFits(t); });
    if (result.beeped)
        beep();
    applyEditState(state);
    switch (result.received) {
    case NumEditLogic::CtrlC:
        copy();
        break;
    case NumEditLogic::CtrlX:
        cut();
        break;
    case NumEditLogic::CtrlV:
        pasteClipboard();
        break;
    default:
        break;
    }
}

void TNumEdit::insertFitting(const QString &inserted)
{
    NumEditState state = editState();
    NumEditLogic::insertText(state, inserted, [this](const QString &t) { return textFits(t); });
    applyEditState(state);
}

void TNumEdit::pasteClipboard()
{
    if (!isReadOnly())
        insertFitting(QGuiApplication::clipboard()->text());
}

bool TNumEdit::event(QEvent *e)
{
    // Ctrl+letter keys the box does not use stay free for the window's shortcuts (Ctrl+Z,
    // Ctrl+G, ...), instead of being claimed as the line edit's undo and the like.
    if (e->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const int k = key->key();
        if (mods == Qt::ControlModifier && k >= Qt::Key_A && k <= Qt::Key_Z && k != Qt::Key_C && k != Qt::Key_V
            && k != Qt::Key_X) {
            e->ignore();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TNumEdit::keyPressEvent(QKeyEvent *e)
{
    emit keyDown(e->key(), e->modifiers());
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QString typed = typedCharacters(*e);
    if (typed.isEmpty()) {
        if (e->matches(QKeySequence::Paste)) {  // Shift+Insert
            pasteClipboard();
            e->accept();
        } else if (allPrintable(e->text())) {
            e->ignore();  // Alt or Ctrl with a character key types nothing
        } else {
            QLineEdit::keyPressEvent(e);  // caret movement, Delete, Ctrl+Insert, ...
        }
        return;
    }
    for (QChar c : typed)
        typeCharacter(c.unicode());
    // Enter and Esc are refused here but still reach the window (default and cancel buttons,
    // Enter moving to the next control).
    const int key = e->key();
    e->setAccepted(key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape);
}

void TNumEdit::inputMethodEvent(QInputMethodEvent *e)
{
    if (isReadOnly()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // Composed characters go through the key filter like typed ones; the composition itself
    // is not shown.
    const QString committed = e->commitString();
    for (QChar c : committed)
        typeCharacter(c.unicode());
    e->accept();
}

void TNumEdit::focusInEvent(QFocusEvent *e)
{
    if (m_entered) {
        // The window was re-activated, or the box took the focus back: it never left.
        QLineEdit::focusInEvent(e);
        return;
    }
    m_entered = true;
    m_selectAllOnClick = e->reason() == Qt::MouseFocusReason;
    setText(logic().fixedText(value()));
    QLineEdit::focusInEvent(e);
    emit entered();
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent *e)
{
    const Qt::FocusReason reason = e->reason();
    QLineEdit::focusOutEvent(e);
    m_selectAllOnClick = false;
    if (!m_entered)
        return;
    const bool windowSwitch = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (windowSwitch && isVisible())
        return;  // still the window's active control
    m_entered = false;
    if (!isVisible() || reclaimingFocus) {
        update();
        return;
    }
    if (NumEditLogic::inRange(value(), m_minValue, m_maxValue)) {
        update();
        emit exited();
        return;
    }
    m_entered = true;
    QPointer<TNumEdit> self(this);
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
        emit outOfRange();
    else
        beep();
    if (!self)
        return;
    selectAll();
    reclaimingFocus = this;
    setFocus(Qt::OtherFocusReason);
    reclaimingFocus = nullptr;
}

void TNumEdit::mousePressEvent(QMouseEvent *e)
{
    // The click that gives the box the focus selects the whole text; later clicks place the
    // caret as usual.
    const bool selectAllAfter = m_selectAllOnClick && e->button() == Qt::LeftButton;
    m_selectAllOnClick = false;
    QLineEdit::mousePressEvent(e);
    if (selectAllAfter)
        selectAll();
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *e)
{
    // The middle button pastes the selection clipboard where there is one.
    if (e->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        insertFitting(QGuiApplication::clipboard()->text(QClipboard::Selection));
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TNumEdit::contextMenuEvent(QContextMenuEvent *e)
{
    // The line edit's usual menu, with Paste going through the width limit like Ctrl+V. Undo
    // is left out: it would bring back texts the key filter never saw.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const bool selection = hasSelectedText();
    auto add = [&](const char *name, const char *caption, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QString label = QCoreApplication::translate("QLineEdit", caption);
        const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
        if (!keys.isEmpty())
            label += QLatin1Char('\t') + keys;
        QAction *action = menu->addAction(label, this, slot);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
    };
    add("edit-cut", "Cu&t", QKeySequence::Cut, editable && selection, &QLineEdit::cut);
    add("edit-copy", "&Copy", QKeySequence::Copy, selection, &QLineEdit::copy);
    add("edit-paste", "&Paste", QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(),
        &TNumEdit::pasteClipboard);
    add("edit-delete", "Delete", QKeySequence::UnknownKey, editable && selection, &QLineEdit::del);
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, !text().isEmpty(), &QLineEdit::selectAll);
    menu->popup(e->globalPos());
    e->accept();
}

void TNumEdit::hideEvent(QHideEvent *e)
{
    m_entered = false;
    m_selectAllOnClick = false;
    QLineEdit::hideEvent(e);
}

void TNumEdit::paintEvent(QPaintEvent *e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // Without the focus the box shows its value formatted, where the line edit would show
    // its text, over the same panel.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QString shown = unfocusedText();
    const QRect line = textLineRect(panel, shown);
    const int widthUsed = qRound(QFontMetricsF(font()).horizontalAdvance(shown)) + 1;
    int x = line.x();
    switch (QStyle::visualAlignment(layoutDirection(), alignment()) & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
    case Qt::AlignRight:
        x = line.x() + line.width() - widthUsed - 1;
        break;
    case Qt::AlignHCenter:
        x = line.x() - (widthUsed - line.width()) / 2;
        break;
    default:
        break;
    }
    painter.setClipRect(textClipRect(panel));
    painter.setPen(palette().text().color());  // the disabled text colour when disabled
    painter.drawText(QPoint(x, line.y() + fontMetrics().ascent()), shown);
}
