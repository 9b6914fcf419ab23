#pragma once
// Where a file the user saves is proposed: the user's documents folder when it exists, else the
// home folder (a fresh account has no documents folder yet); always an absolute path, so a
// dialog never reads it as relative to the folder it shows.

#include <QString>

namespace UserFolders {

QString documents();

}  // namespace UserFolders
