/*
 * r101.h - the C interface of libr101.so, the R101 report module.
 *
 * Calling order a host follows:
 *   1. load the library (dlopen); its start-up runs: no window is created and no database work
 *      is done at load;
 *   2. DBSyncXE with the connection settings text;
 *   3. SetEmpresa, at any later time and any number of times (optional);
 *   4. Ex_F_RResumoDesclassificacoesRastreabilidade, any number of times (and the export
 *      extensions below);
 *   5. LibExit, once, as the last call;
 *   6. unload the library (dlclose).
 * A host may also simply end, with or without LibExit, without unloading: the module then leaves
 * its objects to the end of the process and never touches Qt after Qt's own globals are gone.
 *
 * Errors: no entry point catches a failure. A failing call does not return normally: it throws
 * a C++ exception derived from std::exception whose what() is a readable sentence (UTF-8). A host
 * written in C++ calls the entry points inside try { ... } catch (const std::exception &) { ... }.
 * A host written in C cannot catch it: the C++ runtime then ends the process through
 * std::terminate (an abort; GCC's runtime prints the message on standard error first).
 * Calling any entry point but LibExit after LibExit throws the same way; a second LibExit
 * does nothing.
 *
 * Threads and re-entry, checked at every entry point before it touches any of the module's
 * objects: every call must come from the thread that made the first call (the host's GUI
 * thread); a call from any other thread throws an error naming the rule. While an export runs
 * (R101_ExportPdf, R101_ExportXlsx, R101_ExportPeriodPdf, R101_ExportPeriodXlsx,
 * R101_ExportArchive, R101_Check), a call of any entry point from inside it (from the archive's
 * progress callback, or from an event of the host that the callback lets run) throws an error
 * saying the module is busy, LibExit and DBSyncXE included: the running export goes on, to its
 * end or its own error, on objects that are all still alive. LibExit is not deferred: call it
 * again once the export has returned. The report form is not an export: its modal event loop
 * does not make the module busy.
 *
 * Output files: every file an export writes (PDF, workbook, the archive's reports and manifest)
 * is written under a short temporary name in the target's folder (".r101-XXXXXX.tmp"), flushed
 * to the disk and only then renamed over the target, so a failing call leaves no file behind and
 * an existing file unchanged, byte for byte. An existing target must be a regular file the user
 * may write: a symbolic link, a device (such as /dev/null), a FIFO, a socket, a folder or a file
 * nobody may write (mode 444, also for root) is refused and left as it was. The error names the
 * reason the system gave (no space left, no permission in the folder, a read-only disk, a name
 * too long), in Portuguese.
 *
 * Dates are "dd/mm/yyyy" of the years 1900 to 2999; a date outside them, or one that does not
 * exist (31/02/2026), throws before any statement is sent.
 *
 * Application object: the module creates a QApplication only when the host has none (at
 * DBSyncXE). When the process has no
 * display either (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), that QApplication uses Qt's
 * offscreen platform: DBSyncXE, SetEmpresa, R101_ExportPdf, R101_ExportXlsx, R101_ExportAlertsCsv, R101_Check and LibExit work,
 * and opening the report form throws an error naming the missing display. A host whose own application object is a
 * QCoreApplication may call DBSyncXE, SetEmpresa and LibExit; the report form and the two exports (the report's fonts) need a GUI
 * application and throw an error saying so. Modal windows run their own event loop; a modeless report form needs the host to run
 * a Qt event loop on its GUI thread. Closing the module's windows never ends the host's event loop.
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

/*
 * Extension: report R101 over a period. For a production line and every day from `first_date`
 * to `last_date` ("dd/mm/yyyy", both included, at most one year) that has lots, the figures of
 * that day's R101 TOTAL row: lots, received head count, carcasses and, per downgrade column
 * (the control points, "Sequestro", "Não Apreendidas", "Condenações"), the figure and its rate
 * per 100 carcasses, by day up to 90 days and by week beyond. R101_ExportPeriodPdf writes the
 * printed period report (trend chart and table, then a page per column with control-chart alerts
 * and a page "Alertas", A4 landscape); R101_ExportPeriodXlsx a workbook (sheet "Período": the
 * table with real dates, numbers and the rates as formulas, and a line chart of the rates;
 * sheets "Controle" and "Alertas": the control charts and their alerts). The line must be one
 * the session may report on. Paths are UTF-8; a failing call leaves no file behind and an
 * existing file unchanged. Needs DBSyncXE first, and a QApplication for the PDF's chart (the
 * module makes one when the host has no application object); errors as above.
 */
R101_EXPORT void R101_ExportPeriodPdf(double id_linha_producao, const char *first_date, const char *last_date,
                                      const char *pdf_path);
R101_EXPORT void R101_ExportPeriodXlsx(double id_linha_producao, const char *first_date, const char *last_date,
                                       const char *xlsx_path);

/*
 * Extension: the alerts of the control charts (p-charts) of the period's downgrade rates, for a
 * nightly job. For a production line (`id_linha_producao` > 0, one the session may report on) or
 * every line the session may see (0), and every day from `first_date` to `last_date`
 * ("dd/mm/yyyy", both included, at most one year) with carcasses: each downgrade column's rate
 * against a centre line and limits from the line's own history (the 90 days before the period
 * when they hold at least 20 days with carcasses, else the period itself), rule LSC (above the
 * upper limit) and rule SEQ8 (the eighth and every further day of a run of days above the
 * centre line). Writes them as CSV to `csv_path` (UTF-8; written under a temporary name and
 * renamed, so it is whole or not there), or to the process's standard output when `csv_path`
 * is NULL:
 *   linha,dia,coluna,qtde,carcacas,taxa,lc,lsc,regra
 *   1,2026-12-15,Vísceras,31.0,240,12.9167,1.2345,3.4567,LSC
 * one row per (line, day, column, rule), ordered by line, day, the period view's column order and
 * rule; dia yyyy-mm-dd; qtde one decimal; carcacas whole; taxa, lc, lsc per 100 carcasses with four
 * decimals; a point as decimal separator. Returns the number of alert rows (0: no alert). An
 * empty `csv_path` is refused. Needs DBSyncXE first; errors as above.
 */
R101_EXPORT int32_t R101_ExportAlertsCsv(double id_linha_producao, const char *first_date, const char *last_date,
                                         const char *csv_path);

/* Receives one UTF-8 line of progress of R101_ExportArchive; must not throw. */
typedef void (*R101_ArchiveProgress)(const char *message, void *context);

/*
 * Extension: the archive of every day's R101 report from `first_date` to `last_date`
 * ("dd/mm/yyyy") for one line (`id_linha_producao` > 0) or for every line the session may see
 * (0), in one session, into the folder `folder` (UTF-8; made when missing): files
 * R101-<line>-<yyyy-mm-dd>.pdf, with `with_workbooks` non-zero also .xlsx, and manifest.csv
 * (linha, data, lotes, paginas, arquivo, sha256; one row per file, a day without lots a row
 * with 0 lots and no file), written last and in one step. A second run over the same folder
 * keeps the files whose manifest row still matches their SHA-256 and redoes the rest. Each
 * line-day is reported to `progress` (may be NULL) with `context`. A failing day is reported
 * there with its reason and the run goes on; at the end the call throws, after writing the
 * manifest, when any day failed. The last line handed to `progress` is a summary: files written,
 * kept, days without lots, failures. A run holds the folder alone (an flock on its hidden file
 * ".r101-arquivamento.lock"): a second run on a folder in use throws at once and writes nothing.
 * A run without workbooks keeps the rows of the workbooks an earlier run left while they still
 * match; the manifest is rebuilt from the files the run verified (one row per file, the pages
 * counted in the PDF). Temporary files a killed run left are removed at the start. A file under a
 * report's name that is not a regular file (a FIFO) fails its day and is never waited on. The
 * period is at most 5 years (1827 days). Needs DBSyncXE first; errors as above.
 */
R101_EXPORT void R101_ExportArchive(const char *folder, const char *first_date, const char *last_date, double id_linha_producao,
                                    int32_t with_workbooks, R101_ArchiveProgress progress, void *context);

/*
 * Extension: the preflight a plant's DBA runs before go-live (r101-host --check). Connects with
 * `settings` (the text DBSyncXE takes) on a session of its own, never the module's, and runs
 * read-only checks: driver, log-in, role, every object and column the module reads with its
 * privilege, the session routines, clocks and time zones, the comparison rules in force, the
 * day's rows stamped with a time of day, and every statement of a report run for the line and
 * date with its rows, time and round trips. Each result is one line of UTF-8 Portuguese text,
 * beginning "OK", "FALHA" or "AVISO", handed to `write_line` (with `context`) as soon as it is
 * known. `id_linha_producao` 0: the first line the session sees; `date` NULL or "": today,
 * otherwise "dd/mm/yyyy". Returns 0 when no check failed, 1 otherwise; an AVISO does not fail.
 * Needs no DBSyncXE; a null `settings` or a malformed date throws as above.
 */
R101_EXPORT int R101_Check(const char *settings, double id_linha_producao, const char *date,
                           void (*write_line)(const char *line, void *context), void *context);

#ifdef __cplusplus
}
#endif

#endif /* R101_R101_H */
