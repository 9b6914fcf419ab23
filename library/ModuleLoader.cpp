// Start-up when libr101.so is loaded, release when it is unloaded; nothing when the process ends.
//
// The start-up may run before or after any other static initialiser of the library: the order
// is the linker's. Nothing it reads is a global with a constructor of its own (the names it
// reads are constants or function-local statics), so no order is needed.
//
// Release and process exit differ in what is still alive. dlclose runs the library's fini
// functions first and its static destructors after them: the release below runs while every
// global of the library and all of Qt are intact. exit() instead runs the static destructors of
// every library, Qt's included, before any fini function: by the time this library's fini runs,
// Qt's globals may be gone and destroying an application object crashes the host after its work
// is done. The loader's destructor is the first of the two to run at exit and the last at
// dlclose, so it marks the process as ending, and the release then leaves everything to the
// process's end (the module's objects stay reachable, never leaked while the library is mapped).

#include "library/ModuleLifecycle.h"

namespace {

bool s_processEnding = false;

struct ModuleLoader {
    ModuleLoader() { ModuleLifecycle::startUp(); }
    ~ModuleLoader() { s_processEnding = true; }
} s_loader;

__attribute__((destructor)) void releaseOnUnload()
{
    if (!s_processEnding)
        ModuleLifecycle::unload();
}

}  // namespace
