#include "forms/PreviewKeys.h"

bool PreviewKeys::exactlyCtrl(Qt::KeyboardModifiers modifiers, bool mouseButtonHeld)
{
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return held == Qt::ControlModifier && !mouseButtonHeld;
}

void PreviewKeys::keyDown(PreviewKeyTarget &target, int key, Qt::KeyboardModifiers modifiers, bool mouseButtonHeld)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        target.goToTypedPage();
        break;
    case Qt::Key_PageUp:
        // At the top of a page, the bottom of the previous one follows.
        if (target.verticalPosition() == 0) {
            target.priorPage();
            target.setVerticalPosition(target.verticalBottom());
        } else {
            target.setVerticalPosition(target.verticalPosition() - kPageLines * target.verticalIncrement());
        }
        break;
    case Qt::Key_PageDown:
        // At the bottom of a page, the top of the next one follows.
        if (target.verticalPosition() == target.verticalBottom()) {
            target.nextPage();
            target.setVerticalPosition(0);
        } else {
            target.setVerticalPosition(target.verticalPosition() + kPageLines * target.verticalIncrement());
        }
        break;
    case Qt::Key_Home:
        if (exactlyCtrl(modifiers, mouseButtonHeld))
            target.firstPage();
        else
            target.setVerticalPosition(0);
        break;
    case Qt::Key_End:
        if (exactlyCtrl(modifiers, mouseButtonHeld))
            target.lastPage();
        else
            target.setVerticalPosition(target.verticalBottom());
        break;
    case Qt::Key_Left:
        target.setHorizontalPosition(target.horizontalPosition() - target.horizontalIncrement());
        break;
    case Qt::Key_Right:
        target.setHorizontalPosition(target.horizontalPosition() + target.horizontalIncrement());
        break;
    case Qt::Key_Up:
        target.setVerticalPosition(target.verticalPosition() - target.verticalIncrement());
        break;
    case Qt::Key_Down:
        target.setVerticalPosition(target.verticalPosition() + target.verticalIncrement());
        break;
    default:
        break;
    }
}
