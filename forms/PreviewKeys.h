#pragma once
// The keys of the preview window's page box. While the box has the focus, the keys that page
// and scroll the viewer act on it first; the box still handles every key afterwards, so nothing
// here consumes a key. The window adapts its viewer to PreviewKeyTarget; tests use a fake one.

#include <Qt>

// What the key table works on: the viewer's pages and the scroll bars of its scrolling area.
// Positions set outside a bar's range are clamped by the bar.
class PreviewKeyTarget {
public:
    virtual ~PreviewKeyTarget() = default;

    virtual int verticalPosition() const = 0;
    virtual void setVerticalPosition(int position) = 0;
    // The vertical position that shows the bottom of the page: the range minus the client height.
    virtual int verticalBottom() const = 0;
    virtual int verticalIncrement() const = 0;
    virtual int horizontalPosition() const = 0;
    virtual void setHorizontalPosition(int position) = 0;
    virtual int horizontalIncrement() const = 0;

    virtual void firstPage() = 0;
    virtual void priorPage() = 0;
    virtual void nextPage() = 0;
    virtual void lastPage() = 0;
    // Goes to the page typed in the box, as leaving the box does.
    virtual void goToTypedPage() = 0;
};

class PreviewKeys {
public:
    // Page Up and Page Down scroll by this many line increments inside a page.
    static constexpr int kPageLines = 10;

    // Applies one key press. mouseButtonHeld: a mouse button is down, which makes Ctrl+Home and
    // Ctrl+End scroll instead of changing the page.
    static void keyDown(PreviewKeyTarget &target, int key, Qt::KeyboardModifiers modifiers, bool mouseButtonHeld = false);

    // Ctrl held with neither Shift nor Alt nor a mouse button.
    static bool exactlyCtrl(Qt::KeyboardModifiers modifiers, bool mouseButtonHeld);
};
