// A host that breaks the calling rules of r101.h on purpose, as a careless plant program might, and
// catches what the module throws. It has a QApplication of its own, loads the real libr101.so with
// dlopen, connects and then, by MODE:
//   callback  archives FOLDER from FIRST to LAST and, from inside the archive's progress callback,
//             calls LibExit, DBSyncXE (with OTHER_SETTINGS), SetEmpresa, R101_ExportPdf and
//             R101_ExportArchive;
//   events    the same archive, whose progress callback lets the host's events run
//             (processEvents), and a timer of the host calls LibExit and DBSyncXE from there;
//   threads   two threads of its own export PDFs at once, and a third calls LibExit, while the
//             host's thread waits; then the host's thread exports.
// It ends with an export and LibExit on its own thread, which must still work.
// Each call prints one line, "<where> <export>: ok" or "<where> <export>: error: <message>".
// Exit status 0 once every call has returned or thrown; 2 on a usage or load error.
//
// Usage: rules_host MODE LIBRARY SETTINGS_FILE OTHER_SETTINGS_FILE FOLDER LINE DATE FIRST LAST

#include "HostEntry.h"
#include "r101/r101.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::mutex s_print;

void report(const std::string &where, const char *name, const std::function<void()> &call)
{
    std::string line;
    try {
        call();
        line = where + " " + name + ": ok";
    } catch (const std::exception &e) {
        line = where + " " + name + ": error: " + e.what();
    }
    const std::lock_guard<std::mutex> lock(s_print);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string readFile(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Module {
    void(R101_REGISTER *dbSyncXE)(int32_t, int32_t, const char *) = nullptr;
    void(R101_STDCALL *setEmpresa)(double) = nullptr;
    void (*exportPdf)(double, const char *, const char *) = nullptr;
    void (*exportArchive)(const char *, const char *, const char *, double, int32_t, R101_ArchiveProgress, void *) = nullptr;
    void (*libExit)() = nullptr;
};

struct Run {
    Module module;
    std::string settings, otherSettings, folder, first, last, date;
    double line = 0;
    bool insideDone = false;
    bool processEvents = false;
};

// Every export of the module called from inside a running archive.
void callEverythingFrom(const std::string &where, Run &run)
{
    const Module &m = run.module;
    report(where, "LibExit", [&] { m.libExit(); });
    report(where, "DBSyncXE", [&] { m.dbSyncXE(0, 0, run.otherSettings.c_str()); });
    report(where, "SetEmpresa", [&] { m.setEmpresa(2); });
    const std::string pdf = run.folder + "/inside.pdf";
    report(where, "R101_ExportPdf", [&] { m.exportPdf(run.line, run.date.c_str(), pdf.c_str()); });
    report(where, "R101_ExportArchive",
           [&] { m.exportArchive(run.folder.c_str(), run.first.c_str(), run.last.c_str(), 0, 0, nullptr, nullptr); });
}

void progress(const char *, void *context)
{
    auto *run = static_cast<Run *>(context);
    if (run->processEvents) {
        QCoreApplication::processEvents();
        return;
    }
    if (!run->insideDone) {
        run->insideDone = true;
        callEverythingFrom("callback", *run);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 10) {
        std::fprintf(stderr, "usage: %s MODE LIBRARY SETTINGS_FILE OTHER_SETTINGS_FILE FOLDER LINE DATE FIRST LAST\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode != "callback" && mode != "events" && mode != "threads") {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    Run run;
    run.settings = readFile(argv[3]);
    run.otherSettings = readFile(argv[4]);
    run.folder = argv[5];
    run.line = std::atof(argv[6]);
    run.date = argv[7];
    run.first = argv[8];
    run.last = argv[9];

    QApplication app(argc, argv);
    void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    Module &m = run.module;
    m.dbSyncXE = entry<decltype(m.dbSyncXE)>(library, "DBSyncXE");
    m.setEmpresa = entry<decltype(m.setEmpresa)>(library, "SetEmpresa");
    m.exportPdf = entry<decltype(m.exportPdf)>(library, "R101_ExportPdf");
    m.exportArchive = entry<decltype(m.exportArchive)>(library, "R101_ExportArchive");
    m.libExit = entry<decltype(m.libExit)>(library, "LibExit");

    report("host", "DBSyncXE", [&] { m.dbSyncXE(0, 0, run.settings.c_str()); });
    if (mode == "threads") {
        const std::string a = run.folder + "/thread-a.pdf", b = run.folder + "/thread-b.pdf";
        std::thread first(
            [&] { report("thread", "R101_ExportPdf", [&] { m.exportPdf(run.line, run.date.c_str(), a.c_str()); }); });
        std::thread second(
            [&] { report("thread", "R101_ExportPdf", [&] { m.exportPdf(run.line, run.date.c_str(), b.c_str()); }); });
        std::thread third([&] { report("thread", "LibExit", [&] { m.libExit(); }); });
        first.join();
        second.join();
        third.join();
    } else {
        if (mode == "events") {
            run.processEvents = true;
            QTimer::singleShot(0, &app, [&run] { callEverythingFrom("event", run); });
        }
        report("host", "R101_ExportArchive",
               [&] { m.exportArchive(run.folder.c_str(), run.first.c_str(), run.last.c_str(), run.line, 1, progress, &run); });
    }
    const std::string after = run.folder + "/after.pdf";
    report("host", "R101_ExportPdf", [&] { m.exportPdf(run.line, run.date.c_str(), after.c_str()); });
    report("host", "LibExit", [&] { m.libExit(); });
    dlclose(library);
    return 0;
}
