// The entry points of libr101.so. Failures are not caught here: they leave the call as C++
// exceptions derived from std::exception, as r101.h documents. Each one first checks the calling
// rules (HostCall): the host's thread, and no export running.

#include "r101/r101.h"

#include "library/HostCall.h"
#include "library/ModuleLifecycle.h"

// The start-up at load and the release at unload live in ModuleLoader.cpp.

extern "C" {

R101_EXPORT void R101_REGISTER DBSyncXE(int32_t, int32_t, const char *settings)
{
    const HostCall call("DBSyncXE");
    ModuleLifecycle::dbSyncXE(settings);
}

R101_EXPORT void R101_STDCALL SetEmpresa(double codigo_empresa)
{
    const HostCall call("SetEmpresa");
    ModuleLifecycle::setEmpresa(codigo_empresa);
}

R101_EXPORT void R101_REGISTER Ex_F_RResumoDesclassificacoesRastreabilidade(int32_t, uint8_t modal)
{
    const HostCall call("Ex_F_RResumoDesclassificacoesRastreabilidade");
    ModuleLifecycle::openReport(modal);
}

R101_EXPORT void LibExit(void)
{
    const HostCall call("LibExit");
    ModuleLifecycle::libExit();
}

R101_EXPORT void R101_ExportPdf(double id_linha_producao, const char *date, const char *pdf_path)
{
    const HostCall call("R101_ExportPdf", HostCall::Kind::Run);
    ModuleLifecycle::exportPdf(id_linha_producao, date, pdf_path);
}

R101_EXPORT void R101_ExportXlsx(double id_linha_producao, const char *date, const char *xlsx_path)
{
    const HostCall call("R101_ExportXlsx", HostCall::Kind::Run);
    ModuleLifecycle::exportXlsx(id_linha_producao, date, xlsx_path);
}

R101_EXPORT void R101_ExportPeriodPdf(double id_linha_producao, const char *first_date, const char *last_date,
                                      const char *pdf_path)
{
    const HostCall call("R101_ExportPeriodPdf", HostCall::Kind::Run);
    ModuleLifecycle::exportPeriodPdf(id_linha_producao, first_date, last_date, pdf_path);
}

R101_EXPORT void R101_ExportPeriodXlsx(double id_linha_producao, const char *first_date, const char *last_date,
                                       const char *xlsx_path)
{
    const HostCall call("R101_ExportPeriodXlsx", HostCall::Kind::Run);
    ModuleLifecycle::exportPeriodXlsx(id_linha_producao, first_date, last_date, xlsx_path);
}

R101_EXPORT int32_t R101_ExportAlertsCsv(double id_linha_producao, const char *first_date, const char *last_date,
                                         const char *csv_path)
{
    const HostCall call("R101_ExportAlertsCsv", HostCall::Kind::Run);
    return ModuleLifecycle::exportAlertsCsv(id_linha_producao, first_date, last_date, csv_path);
}

R101_EXPORT void R101_ExportArchive(const char *folder, const char *first_date, const char *last_date, double id_linha_producao,
                                    int32_t with_workbooks, R101_ArchiveProgress progress, void *context)
{
    const HostCall call("R101_ExportArchive", HostCall::Kind::Run);
    ModuleLifecycle::exportArchive(folder, first_date, last_date, id_linha_producao, with_workbooks != 0,
                                   [progress, context](const char *message) {
                                       if (progress)
                                           progress(message, context);
                                   });
}

}  // extern "C"
