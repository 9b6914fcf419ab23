// Start-up when libr101.so is loaded, release when it is unloaded.
//
// The loader must be the library's last global to be constructed: its start-up creates the
// lookup dialogs, whose constructors read other files' globals (the multi-selection dialog's
// column names), and its release must run before any of those globals is destroyed. Static
// initialisers run in link order and destructors in the reverse order, so this file is linked
// after every other object of the library (see library/CMakeLists.txt). The multi-selection
// dialog asserts that its column names exist when it is built, so a debug build that loses
// this order stops at load.

#include "library/ModuleLifecycle.h"

namespace {

struct ModuleLoader {
    ModuleLoader() { ModuleLifecycle::startUp(); }
    ~ModuleLoader() { ModuleLifecycle::unload(); }
} s_loader;

} // namespace
