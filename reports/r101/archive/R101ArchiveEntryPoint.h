#pragma once
// How the host reaches the archive of every day's report without a window.

#include <functional>

namespace R101ArchiveEntryPoint {

// Every day's report from the first to the last "dd/mm/yyyy" date for one line (idLinhaProducao
// > 0) or for every line the session may see (0), into `folder` (see R101Archive). Each
// message goes to `progress` as it happens. When some days failed, the manifest is written all
// the same and a ModuleError then says how many.
void archive(const char *folder, const char *firstDate, const char *lastDate, double idLinhaProducao, bool workbooks,
             const std::function<void(const char *message)> &progress);

}  // namespace R101ArchiveEntryPoint
