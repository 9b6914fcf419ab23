#pragma once
// The module's logging categories, one per part, so that a host can tell the module's diagnostic
// lines apart from its own and switch them on or off by part (QT_LOGGING_RULES="r101.*=false").
// The lines are for whoever keeps the host running; a plant user never sees them.

#include <QLoggingCategory>

namespace R101Log {

Q_DECLARE_LOGGING_CATEGORY(data)  // r101.data: connections, statements, data sets
Q_DECLARE_LOGGING_CATEGORY(ui)  // r101.ui: the application services (an exception with nowhere to be shown)
Q_DECLARE_LOGGING_CATEGORY(session)  // r101.session: the shared data module and the server look-ups
Q_DECLARE_LOGGING_CATEGORY(lookup)  // r101.lookup: the two lookup dialogs
Q_DECLARE_LOGGING_CATEGORY(report)  // r101.report: the R101 report, its period and archive
Q_DECLARE_LOGGING_CATEGORY(module)  // r101.module: start-up, LibExit and the release at unload

}  // namespace R101Log
