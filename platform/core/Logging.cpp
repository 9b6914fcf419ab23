#include "platform/core/Logging.h"

namespace R101Log {

Q_LOGGING_CATEGORY(data, "r101.data")
Q_LOGGING_CATEGORY(ui, "r101.ui")
Q_LOGGING_CATEGORY(session, "r101.session")
Q_LOGGING_CATEGORY(lookup, "r101.lookup")
Q_LOGGING_CATEGORY(report, "r101.report")
Q_LOGGING_CATEGORY(module, "r101.module")

}  // namespace R101Log
