/* A host written in C, as a plant's scheduler or a thin wrapper is: it loads libr101.so, connects,
 * exports one day's report to PDF and then ends the way it was asked to, with or without LibExit,
 * with or without unloading the library first. The faults it exists to catch show after its work
 * is done: a crash while the process ends turns a good export into a failed job.
 *
 * Usage: exit_host LIBRARY SETTINGS_FILE PDF LINE DATE [libexit] [unload]
 * Exit status: 0 when every call returned, 2 on a usage or load error. A failing call throws a
 * C++ exception, which C code cannot catch: the C++ runtime ends the process with std::terminate
 * (abort, SIGABRT) after printing the module's message on standard error, so a failed export is
 * a crashed job, never a success. A host that must report failures in its own way is written in
 * C++ and catches std::exception (app_host.cpp does). */

#include "r101/r101.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void *entry(void *library, const char *name)
{
    void *symbol = dlsym(library, name);
    if (!symbol) {
        fprintf(stderr, "%s is missing from the library\n", name);
        exit(2);
    }
    return symbol;
}

static char *readFile(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return NULL;
    char *text = calloc(1, 65536);
    size_t size = text ? fread(text, 1, 65535, file) : 0;
    (void)size;
    fclose(file);
    return text;
}

int main(int argc, char **argv)
{
    if (argc < 6) {
        fprintf(stderr, "usage: %s LIBRARY SETTINGS_FILE PDF LINE DATE [libexit] [unload]\n", argv[0]);
        return 2;
    }
    int callLibExit = 0, unload = 0;
    for (int i = 6; i < argc; ++i) {
        if (strcmp(argv[i], "libexit") == 0)
            callLibExit = 1;
        else if (strcmp(argv[i], "unload") == 0)
            unload = 1;
        else {
            fprintf(stderr, "unknown ending step: %s\n", argv[i]);
            return 2;
        }
    }
    char *settings = readFile(argv[2]);
    if (!settings) {
        fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    void(R101_REGISTER * dbSyncXE)(int32_t, int32_t, const char *) = entry(library, "DBSyncXE");
    void (*exportPdf)(double, const char *, const char *) = entry(library, "R101_ExportPdf");
    void (*libExit)(void) = entry(library, "LibExit");

    dbSyncXE(0, 0, settings);
    exportPdf(atof(argv[4]), argv[5], argv[3]);
    free(settings);
    if (callLibExit)
        libExit();
    if (unload && dlclose(library) != 0) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    printf("done\n");
    fflush(stdout);
    return 0;
}
