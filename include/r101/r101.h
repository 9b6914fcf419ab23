/*
 * r101.h - the C interface of libr101.so, the R101 report module.
 *
 * Calling order a host follows:
 *   1. load the library (dlopen); its start-up runs: no window is created and no database work
 *      is done at load;
 *   2. DBSyncXE with the connection settings text;
 *   3. SetEmpresa, at any later time and any number of times (optional);
 *   4. Ex_F_RResumoDesclassificacoesRastreabilidade, any number of times;
 *   5. LibExit, once, as the last call;
 *   6. unload the library (dlclose).
 * A host may also simply end, with or without LibExit, without unloading: the module then leaves
 * its objects to the end of the process and never touches Qt after Qt's own globals are gone.
 *
 * Errors: no entry point catches a failure. A failing call does not return normally: it throws
 * a C++ exception derived from std::exception whose what() is a readable sentence (UTF-8). A host
 * written in C++ calls the entry points inside try { ... } catch (const std::exception &) { ... }.
 * Calling any entry point but LibExit after LibExit throws the same way; a second LibExit
 * does nothing.
 *
 * Threads and events: every entry point must be called on the host's GUI thread. The module
 * creates a QApplication only when the host has none (at DBSyncXE). When the process has no
 * display either (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), that QApplication uses Qt's
 * offscreen platform: DBSyncXE, SetEmpresa, R101_ExportPdf, R101_ExportXlsx and LibExit work, and opening the
 * report form throws an error naming the missing display. A host whose own application object
 * is a QCoreApplication may call DBSyncXE, SetEmpresa and LibExit; the report form and
 * the two exports (the report's fonts) need a GUI application and throw an error saying so. Modal
 * windows run their own event loop; a modeless report form needs the host to run a Qt event
 * loop on its GUI thread.
 * Closing the module's windows never ends the host's event loop.
 *
 * Calling conventions: on 32-bit x86 the register convention (first three 32-bit arguments in
 * EAX, EDX, ECX: regparm(3)) and stdcall for SetEmpresa, as the plant's hosts expect; on other
 * targets plain C calls with the same parameter lists.
 */
#ifndef R101_R101_H
#define R101_R101_H

#include <stdint.h>

#if defined(__i386__)
#define R101_REGISTER __attribute__((regparm(3)))
#define R101_STDCALL __attribute__((stdcall))
#else
#define R101_REGISTER
#define R101_STDCALL
#endif

#define R101_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Connects the module to the plant database. `settings` is a NUL-terminated 8-bit text in the
 * system's code page, which on Linux is the locale's encoding (UTF-8 on a normal system): write
 * a path or password with accents as the host's own locale writes it. It holds NAME=VALUE lines
 * ended by CR LF, LF or CR; names are compared without regard to case, the first occurrence
 * wins:
 *   SERVER NAME      the database (for the embedded plant database: the path of its file)
 *   USER NAME        database user
 *   PASSWORD         that user's password (never logged or shown)
 *   DEFAULT COMPANY  the company code the session starts with, as decimal text
 * The first two arguments are ignored. Opening runs the session set-up: database role,
 * national-language settings, current company. Calling it again reconnects.
 */
R101_EXPORT void R101_REGISTER DBSyncXE(int32_t ignored1, int32_t ignored2, const char *settings);

/* Makes `codigo_empresa` the current company of the database session. */
R101_EXPORT void R101_STDCALL SetEmpresa(double codigo_empresa);

/*
 * Opens the R101 report form. `modal` 0: the form is shown modeless and the call returns at
 * once. Any other value: the database server's clock is compared with the local clock first;
 * when they differ by more than three hours a warning is shown and no form; otherwise the form
 * is shown modally and destroyed before the call returns.
 */
R101_EXPORT void R101_REGISTER Ex_F_RResumoDesclassificacoesRastreabilidade(int32_t ignored, uint8_t modal);

/* Releases the module's objects. The last call before unloading the library. */
R101_EXPORT void LibExit(void);

/*
 * Extension: runs report R101 for a production line and a slaughter date without a window and
 * writes it to a PDF file. `date` is "dd/mm/yyyy"; `pdf_path` is a UTF-8 path. Needs DBSyncXE
 * first; errors as above.
 */
R101_EXPORT void R101_ExportPdf(double id_linha_producao, const char *date, const char *pdf_path);

/*
 * Extension: the same report run as R101_ExportPdf, with the same checks, written to an XLSX
 * workbook (sheet "R101": title block, caption rows, one row per lot, totals as SUM formulas,
 * legend). `xlsx_path` is a UTF-8 path. The file is written under a temporary name beside it and
 * renamed at the end: a failing call leaves no file behind and an existing file unchanged.
 * Needs DBSyncXE first; errors as above.
 */
R101_EXPORT void R101_ExportXlsx(double id_linha_producao, const char *date, const char *xlsx_path);

#ifdef __cplusplus
}
#endif

#endif /* R101_R101_H */
