#pragma once
// The save dialog the module's windows ask for a file name with, its captions in the plant's
// language.

#include <QString>

class QWidget;

namespace SaveFileDialog {

// Proposes `proposed` (its suffix is added when the user types a name without one); returns the
// chosen path, or an empty text when the user gave up. The chosen file's folder is remembered
// for the user (UserChoices::saveFolder), where the next proposal is made.
QString ask(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter);

}  // namespace SaveFileDialog
