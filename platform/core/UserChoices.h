#pragma once
// What the module remembers for each user between sessions: the folder files were last saved
// in, and small choices the windows keep (the last line of a form, the preview's zoom). Kept
// with QSettings in the user's own configuration (on Linux ~/.config/R101/user-choices.ini, under
// XDG_CONFIG_HOME when set), never in the database or beside the program.

#include <QString>
#include <QVariant>

namespace UserChoices {

// Where saveFolder() is kept.
inline constexpr char kSaveFolderKey[] = "files/saveFolder";

// The folder a save dialog starts in: the folder of the last file saved while it still exists,
// else the documents folder (UserFolders::documents()). Always absolute.
QString saveFolder();
// Remembers the folder of a file just saved (or chosen to be saved).
void rememberSavedFile(const QString &filePath);
// `fileName` (a bare name) in saveFolder().
QString proposedPath(const QString &fileName);

// A remembered value by key ("form/line", "preview/zoom"); `fallback` when none was kept.
QVariant value(const QString &key, const QVariant &fallback = QVariant());
void setValue(const QString &key, const QVariant &value);
void remove(const QString &key);

}  // namespace UserChoices
