// How long a host waits from loading libr101.so to a connected session: dlopen (the module's
// start-up included) and DBSyncXE on an embedded plant database, then LibExit and dlclose, repeated
// in one process after a warm-up. Prints JSON figures like the other benchmarks.
//
//   bench_load --db PLANT.db [--runs N]
//
// Needs R101_DB_ENGINE=embedded and R101_ROLE_PASSWORD in the environment (scripts/bench sets
// them), as a deployment would.

#include "bench/BenchSupport.h"
#include "r101/r101.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>
#include <exception>

namespace {

struct Library {
    void *handle = nullptr;
    void(R101_REGISTER *dbSyncXE)(int32_t, int32_t, const char *) = nullptr;
    void (*libExit)() = nullptr;
};

Library load()
{
    Library lib;
    lib.handle = dlopen(R101_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib.handle)
        throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
    lib.dbSyncXE = reinterpret_cast<decltype(lib.dbSyncXE)>(dlsym(lib.handle, "DBSyncXE"));
    lib.libExit = reinterpret_cast<decltype(lib.libExit)>(dlsym(lib.handle, "LibExit"));
    if (!lib.dbSyncXE || !lib.libExit)
        throw std::runtime_error("libr101.so lacks DBSyncXE or LibExit");
    return lib;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The host is a Qt application: the module finds its QApplication.
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString db = Bench::option(args, QStringLiteral("--db"));
    const int runs = Bench::option(args, QStringLiteral("--runs"), QStringLiteral("10")).toInt();
    if (!QFileInfo::exists(db)) {
        std::fprintf(stderr, "bench_load: give an existing plant database with --db\n");
        return 64;
    }
    const QByteArray settings = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=R101\r\nPASSWORD=r101demo\r\nDEFAULT COMPANY=1\r\n")
                                    .arg(QFileInfo(db).absoluteFilePath())
                                    .toLatin1();
    Bench::Figure loadFigure{"library.dlopen", "ms", {}};
    Bench::Figure connectFigure{"library.dbsyncxe", "ms", {}};
    Bench::Figure total{"library.load_to_connected", "ms", {}};
    try {
        for (int i = 0; i <= runs; ++i) {
            const double start = Bench::nowMs();
            Library lib = load();
            const double loaded = Bench::nowMs();
            lib.dbSyncXE(0, 0, settings.constData());
            const double connected = Bench::nowMs();
            lib.libExit();
            dlclose(lib.handle);
            if (i > 0) {  // the first run warms the file cache up
                loadFigure.samples.push_back(loaded - start);
                connectFigure.samples.push_back(connected - loaded);
                total.samples.push_back(connected - start);
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_load: %s\n", e.what());
        return 1;
    }
    Bench::print(loadFigure);
    Bench::print(connectFigure);
    Bench::print(total);
    Bench::note(QStringLiteral("library load to connected: %1 ms").arg(total.median(), 0, 'f', 1));
    return 0;
}
