#pragma once
// What the lookup dialog tests share: a plant database with a small PRODUTO table (accented
// names, a NULL group, an active flag) and a CANARIO table, the session connected to it, a
// recorder of error messages and message boxes, and a way to act inside a modal dialog.

#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QStringList>
#include <functional>
#include <memory>

class LookupDialogBase;
class QAbstractScrollArea;
class QPoint;

// PRODUTO:  CODIGO  NOME            GRUPO    ATIVO
//           1       João Silva      Bovinos  1
//           2       JOSÉ SOUZA      Bovinos  1
//           3       Maria Araújo    Suínos   0
//           4       ana paula       NULL     1
//           5       Ângela Ramos    Aves     0
//           6       Pedro_50%       Aves     1
struct LookupDatabase {
    PlantFixture plant;
    std::unique_ptr<SessionFixture> session;

    LookupDatabase();
    // The tables are still there with all their rows.
    bool unchanged() const;
};

// Records what the module would show, for the life of the object.
struct ShownMessages {
    QStringList errors;
    QStringList boxes;
    ShownMessages();
    ~ShownMessages();
};

// Calls open() and runs `inside` once inside the dialog's modal loop, from a zero-time timer;
// when the dialog is still open afterwards it is cancelled. Returns whether `inside` ran (it does
// not when open() returns without entering the loop).
bool whileOpen(LookupDialogBase &dialog, const std::function<void()> &inside, const std::function<void()> &open);

// Calls open() and, once the dialog's modal loop runs, deletes `victim` from inside that loop:
// the dialog itself (as LibExit does) or its owner. Returns whether the deletion happened there.
bool destroyWhileOpen(LookupDialogBase *dialog, QObject *victim, const std::function<void()> &open);

// Makes the open dialog the active window, so its keys and focus act as for a user. (The
// offscreen platform does not re-activate a window shown again after hiding it.)
bool activate(LookupDialogBase &dialog);

// Right-clicks the grid's rows area at `pos` (viewport coordinates) as the mouse would and
// returns the global position where the grid's context menu opened (a null point when no menu
// opened); the menu is closed again.
QPoint gridMenuAt(LookupDialogBase &dialog, QAbstractScrollArea *grid, const QPoint &pos);

// The search as the "&Localizar" menu item runs it; errors and the silent end are absorbed.
void search(LookupDialogBase &dialog);

// The values of one field in the dialog's rows, in data set order, as text.
QStringList column(LookupDialogBase &dialog, const QString &field);
