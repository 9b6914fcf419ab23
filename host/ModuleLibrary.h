#pragma once
// libr101.so loaded at run time, with its entry points resolved by name as a plant host does.

#include "r101/r101.h"

#include <QLibrary>
#include <QString>
#include <functional>

class ModuleLibrary {
public:
    // Loads the library; throws std::runtime_error naming what is missing.
    explicit ModuleLibrary(const QString &path);
    ~ModuleLibrary();

    // The default place: R101_LIBRARY, else the installed module (../lib/libr101.so.1 beside an
    // installed host), else ../library/libr101.so beside this executable (the build tree).
    static QString defaultPath();

    void dbSyncXE(const QByteArray &settings) { m_dbSyncXE(0, 0, settings.constData()); }
    void setEmpresa(double company) { m_setEmpresa(company); }
    void openReport(bool modal) { m_open(0, modal ? 1 : 0); }
    void libExit()
    {
        m_libExit();
        m_exited = true;
    }
    void exportPdf(double line, const QByteArray &date, const QByteArray &path)
    {
        m_exportPdf(line, date.constData(), path.constData());
    }
    void exportXlsx(double line, const QByteArray &date, const QByteArray &path)
    {
        m_exportXlsx(line, date.constData(), path.constData());
    }
    void exportPeriodPdf(double line, const QByteArray &first, const QByteArray &last, const QByteArray &path)
    {
        m_exportPeriodPdf(line, first.constData(), last.constData(), path.constData());
    }
    void exportPeriodXlsx(double line, const QByteArray &first, const QByteArray &last, const QByteArray &path)
    {
        m_exportPeriodXlsx(line, first.constData(), last.constData(), path.constData());
    }
    // The alerts' CSV to `path`, or to standard output when it is empty; the number of alerts.
    int exportAlertsCsv(double line, const QByteArray &first, const QByteArray &last, const QByteArray &path)
    {
        return m_exportAlertsCsv(line, first.constData(), last.constData(), path.isEmpty() ? nullptr : path.constData());
    }
    void exportArchive(const QByteArray &folder, const QByteArray &first, const QByteArray &last, double line, bool workbooks,
                       R101_ArchiveProgress progress, void *context)
    {
        m_exportArchive(folder.constData(), first.constData(), last.constData(), line, workbooks ? 1 : 0, progress, context);
    }
    // The preflight: each result line (UTF-8) to writeLine; 0 when no check failed.
    int check(const QByteArray &settings, double line, const QByteArray &date,
              const std::function<void(const char *)> &writeLine);
    bool exited() const { return m_exited; }
    // LibExit when not done yet, then unload.
    void unload();

private:
    QLibrary m_library;
    void(R101_REGISTER *m_dbSyncXE)(int32_t, int32_t, const char *) = nullptr;
    void(R101_STDCALL *m_setEmpresa)(double) = nullptr;
    void(R101_REGISTER *m_open)(int32_t, uint8_t) = nullptr;
    void (*m_libExit)() = nullptr;
    void (*m_exportPdf)(double, const char *, const char *) = nullptr;
    void (*m_exportXlsx)(double, const char *, const char *) = nullptr;
    void (*m_exportPeriodPdf)(double, const char *, const char *, const char *) = nullptr;
    void (*m_exportPeriodXlsx)(double, const char *, const char *, const char *) = nullptr;
    int32_t (*m_exportAlertsCsv)(double, const char *, const char *, const char *) = nullptr;
    void (*m_exportArchive)(const char *, const char *, const char *, double, int32_t, R101_ArchiveProgress, void *) = nullptr;
    int (*m_check)(const char *, double, const char *, void (*)(const char *, void *), void *) = nullptr;
    bool m_exited = false;
};
