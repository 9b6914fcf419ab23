// A host as a scheduled job or a service is one: no display, and either no Qt application
// object at all or a QCoreApplication of its own. It loads the real libr101.so with dlopen,
// calls the exports in a host's order and prints one line per call:
//   <export>: ok
//   <export>: error: <message>
// Usage: headless_host none|core LIBRARY SETTINGS_FILE PDF LINE DATE [stay]
// With "stay" it ends without unloading the library, after its own application object is gone.
// It exits 0 once every call has returned or thrown; the fault it exists to catch is the
// process being aborted on the way, or at its end.

#include "HostEntry.h"
#include "r101/r101.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

void report(const char *name, const std::function<void()> &call)
{
    try {
        call();
        std::printf("%s: ok\n", name);
    } catch (const std::exception &e) {
        std::printf("%s: error: %s\n", name, e.what());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    const bool stay = argc == 8 && std::strcmp(argv[7], "stay") == 0;
    if ((argc != 7 && !stay) || (std::strcmp(argv[1], "none") != 0 && std::strcmp(argv[1], "core") != 0)) {
        std::fprintf(stderr, "usage: %s none|core LIBRARY SETTINGS_FILE PDF LINE DATE [stay]\n", argv[0]);
        return 2;
    }
    std::unique_ptr<QCoreApplication> app;
    if (std::strcmp(argv[1], "core") == 0)
        app = std::make_unique<QCoreApplication>(argc, argv);

    std::ifstream file(argv[3], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const std::string settings = text.str();
    const char *pdf = argv[4];
    const double line = std::atof(argv[5]);
    const char *date = argv[6];

    void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto dbSyncXE = entry<void(R101_REGISTER *)(int32_t, int32_t, const char *)>(library, "DBSyncXE");
    auto setEmpresa = entry<void(R101_STDCALL *)(double)>(library, "SetEmpresa");
    auto open = entry<void(R101_REGISTER *)(int32_t, uint8_t)>(library, "Ex_F_RResumoDesclassificacoesRastreabilidade");
    auto exportPdf = entry<void (*)(double, const char *, const char *)>(library, "R101_ExportPdf");
    auto libExit = entry<void (*)()>(library, "LibExit");

    report("DBSyncXE", [&] { dbSyncXE(0, 0, settings.c_str()); });
    report("SetEmpresa", [&] { setEmpresa(1); });
    report("R101_ExportPdf", [&] { exportPdf(line, date, pdf); });
    report("Ex_F_RResumoDesclassificacoesRastreabilidade", [&] { open(0, 1); });
    report("LibExit", [&] { libExit(); });
    report("LibExit", [&] { libExit(); });
    if (stay) {
        app.reset();
        return 0;
    }
    dlclose(library);
    return 0;
}
