// A host with a QApplication of its own, as a plant's Qt program is: it makes its application
// object first, then loads libr101.so with dlopen, connects, exports one day's report to PDF and
// ends with the steps it is given, in their order:
//   libexit   calls LibExit
//   unload    unloads the library (dlclose)
//   quit      destroys its QApplication
// A step left out is never done: without "quit" the application object is still alive when
// the process ends, as in a host that calls exit() from its event loop.
//
// Usage: app_host LIBRARY SETTINGS_FILE PDF LINE DATE [libexit|unload|quit]...
// Exit status: 0 after every step, with "done" on standard output; 1 when a call failed (its
// message on standard error); 2 on a usage or load error.

#include "HostEntry.h"
#include "r101/r101.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s LIBRARY SETTINGS_FILE PDF LINE DATE [libexit|unload|quit]...\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> steps(argv + 6, argv + argc);
    for (const std::string &step : steps) {
        if (step != "libexit" && step != "unload" && step != "quit") {
            std::fprintf(stderr, "unknown ending step: %s\n", step.c_str());
            return 2;
        }
    }
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const std::string settings = text.str();

    // Released only by "quit": otherwise it outlives main on purpose.
    static QApplication *app = nullptr;  // outside main's frame, as a host's own application object is
    app = new QApplication(argc, argv);

    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto dbSyncXE = entry<void(R101_REGISTER *)(int32_t, int32_t, const char *)>(library, "DBSyncXE");
    auto exportPdf = entry<void (*)(double, const char *, const char *)>(library, "R101_ExportPdf");
    auto libExit = entry<void (*)()>(library, "LibExit");

    try {
        dbSyncXE(0, 0, settings.c_str());
        exportPdf(std::atof(argv[4]), argv[5], argv[3]);
        for (const std::string &step : steps) {
            if (step == "libexit") {
                libExit();
            } else if (step == "unload") {
                if (dlclose(library) != 0) {
                    std::fprintf(stderr, "%s\n", dlerror());
                    return 2;
                }
            } else {
                delete app;
                app = nullptr;
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}
