#include "library/ModuleLifecycle.h"

#include "jsonmap/UMapeamentoDadosParaJSON.h"
#include "library/ModuleApplication.h"
#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "platform/core/Errors.h"
#include "platform/core/Logging.h"
#include "platform/plantdb/EmbeddedDialect.h"
#include "platform/ui/AppServices.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/EntryPoint.h"
#include "reports/r101/archive/R101ArchiveEntryPoint.h"
#include "reports/r101/period/R101PeriodEntryPoint.h"
#include "session/ConnectionSettingsText.h"
#include "session/U_Global_Library.h"

#include <QApplication>
#include <cmath>

namespace {

enum class Stage { NotStarted, Loaded, Released };
Stage s_stage = Stage::NotStarted;

void requireLoaded(const char *entryPoint)
{
    if (s_stage == Stage::Released)
        throw ModuleError(
            QStringLiteral("%1 foi chamada depois de LibExit: o módulo já foi liberado.").arg(QLatin1String(entryPoint)));
    if (s_stage != Stage::Loaded || !Global_Library)
        throw ModuleError(QStringLiteral("%1 foi chamada antes de o módulo ser iniciado.").arg(QLatin1String(entryPoint)));
}

}  // namespace

namespace ModuleLifecycle {

bool released()
{
    return s_stage == Stage::Released;
}

bool started()
{
    return s_stage == Stage::Loaded;
}

void startUp()
{
    if (s_stage == Stage::Loaded)
        return;
    initializeJsonMaps();
    EmbeddedDialect::registerEngine();
    R101PeriodEntryPoint::installWindow();
    ModuleApplication *app = ModuleApplication::instance();
    AppServices::setWindowAdopter([](QWidget *window) { ModuleApplication::instance()->adopt(window); });
    Global_Library = new TGlobal_Library(app);
    F_PesquisaGlobal7 = new TF_PesquisaGlobal7(app);
    F_PesquisaGlobal7Report = new TF_PesquisaGlobal7Report(app);
    FormatSettings::global().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    s_stage = Stage::Loaded;
}

void unload()
{
    if (s_stage == Stage::Loaded) {
        // The host unloads without LibExit: release in LibExit's order all the same.
        // Nobody is left to tell but the log: the host is unloading the library.
        try {
            libExit();
        } catch (const std::exception &e) {
            qCWarning(R101Log::module, "a liberação do módulo ao descarregá-lo falhou: %s", e.what());
        } catch (...) {
            qCWarning(R101Log::module, "a liberação do módulo ao descarregá-lo falhou (falha de tipo desconhecido).");
        }
    }
    ModuleApplication::destroyInstance();
    finalizeJsonMaps();
    s_stage = Stage::NotStarted;
}

void dbSyncXE(const char *settings)
{
    requireLoaded("DBSyncXE");
    ModuleApplication::instance()->ensureGuiApplication();
    const ConnectionSettingsText text = ConnectionSettingsText::parse(settings);
    Connection *c = Global_Library->DBXConnection;
    // New settings always start a new session, even when they repeat the old ones.
    c->close();
    c->setParam(QStringLiteral("Database"), text.serverName());
    c->setParam(QStringLiteral("User_Name"), text.userName());
    c->setParam(QStringLiteral("Password"), text.password());
    if (text.defaultCompany().isEmpty())
        c->removeParam(QStringLiteral("DEFAULT COMPANY"));
    else
        c->setParam(QStringLiteral("DEFAULT COMPANY"), text.defaultCompany());
    c->open();
}

void setEmpresa(double codigoEmpresa)
{
    requireLoaded("SetEmpresa");
    if (!std::isfinite(codigoEmpresa))
        throw ModuleError(QStringLiteral("SetEmpresa recebeu um código de empresa que não é um número finito."));
    Global_Library->SetEmpresa(codigoEmpresa);
}

void openReport(std::uint8_t modal)
{
    requireLoaded("Ex_F_RResumoDesclassificacoesRastreabilidade");
    ModuleApplication *app = ModuleApplication::instance();
    app->ensureGuiApplication();
    app->requireWindows(QStringLiteral("O formulário R101"));
    R101EntryPoint::open(modal);
}

void exportPdf(double idLinhaProducao, const char *date, const char *pdfPath)
{
    requireLoaded("R101_ExportPdf");
    // Fonts and the PDF writer need a GUI application, even without a display.
    ModuleApplication *app = ModuleApplication::instance();
    app->ensureGuiApplication();
    app->requireFonts(QStringLiteral("A exportação do relatório R101 para PDF"));
    R101EntryPoint::exportPdf(idLinhaProducao, date, pdfPath);
}

void exportXlsx(double idLinhaProducao, const char *date, const char *xlsxPath)
{
    requireLoaded("R101_ExportXlsx");
    // The report's data steps run on the report's layout, as for the PDF: its fonts need a
    // GUI application, even without a display.
    ModuleApplication *app = ModuleApplication::instance();
    app->ensureGuiApplication();
    app->requireFonts(QStringLiteral("A exportação do relatório R101 para planilha"));
    R101EntryPoint::exportXlsx(idLinhaProducao, date, xlsxPath);
}

void exportPeriodPdf(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *pdfPath)
{
    requireLoaded("R101_ExportPeriodPdf");
    // The chart is drawn by Qt Charts, through the graphics view: a QApplication, even without
    // a display.
    ModuleApplication *app = ModuleApplication::instance();
    app->ensureGuiApplication();
    app->requireFonts(QStringLiteral("A exportação do período do relatório R101 para PDF"));
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw ModuleError(QStringLiteral("O gráfico do período precisa de uma aplicação Qt com janelas (QApplication), "
                                         "mas o programa hospedeiro criou outro tipo de aplicação."));
    R101PeriodEntryPoint::exportPdf(idLinhaProducao, firstDate, lastDate, pdfPath);
}

void exportPeriodXlsx(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *xlsxPath)
{
    requireLoaded("R101_ExportPeriodXlsx");
    ModuleApplication::instance()->ensureGuiApplication();
    R101PeriodEntryPoint::exportXlsx(idLinhaProducao, firstDate, lastDate, xlsxPath);
}

int exportAlertsCsv(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *csvPath)
{
    requireLoaded("R101_ExportAlertsCsv");
    ModuleApplication::instance()->ensureGuiApplication();
    return R101PeriodEntryPoint::exportAlertsCsv(idLinhaProducao, firstDate, lastDate, csvPath);
}

void exportArchive(const char *folder, const char *firstDate, const char *lastDate, double idLinhaProducao, bool workbooks,
                   const std::function<void(const char *message)> &progress)
{
    requireLoaded("R101_ExportArchive");
    // Every day's report is the daily PDF: its fonts need a GUI application.
    ModuleApplication *app = ModuleApplication::instance();
    app->ensureGuiApplication();
    app->requireFonts(QStringLiteral("O arquivo de relatórios R101"));
    R101ArchiveEntryPoint::archive(folder, firstDate, lastDate, idLinhaProducao, workbooks, progress);
}

void libExit()
{
    // A repeated LibExit finds every reference already cleared and releases nothing, quietly.
    if (s_stage == Stage::Released)
        return;
    requireLoaded("LibExit");
    // Each module-wide reference is cleared before its object goes.
    TF_PesquisaGlobal7 *single = F_PesquisaGlobal7;
    F_PesquisaGlobal7 = nullptr;
    delete single;
    TF_PesquisaGlobal7Report *multi = F_PesquisaGlobal7Report;
    F_PesquisaGlobal7Report = nullptr;
    delete multi;
    TGlobal_Library *library = Global_Library;
    Global_Library = nullptr;
    delete library;
    s_stage = Stage::Released;
}

}  // namespace ModuleLifecycle
