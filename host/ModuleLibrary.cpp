#include "host/ModuleLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace {

template <class F>
F resolve(QLibrary &library, const char *name)
{
    auto f = reinterpret_cast<F>(library.resolve(name));
    if (!f)
        throw std::runtime_error(QStringLiteral("O módulo não exporta %1.").arg(QLatin1String(name)).toStdString());
    return f;
}

}  // namespace

QString ModuleLibrary::defaultPath()
{
    QString fromEnvironment = qEnvironmentVariable("R101_LIBRARY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QDir here(QCoreApplication::applicationDirPath());
    // Installed (cmake --install, the .deb), the module sits in the prefix's library folder;
    // in the build tree, in the library folder beside the host's.
    const QString installed = here.filePath(QStringLiteral(R101_INSTALLED_LIBRARY));
    if (QFileInfo::exists(installed))
        return QDir::cleanPath(installed);
    return here.filePath(QStringLiteral("../library/libr101.so"));
}

ModuleLibrary::ModuleLibrary(const QString &path) : m_library(path)
{
    if (!m_library.load())
        throw std::runtime_error(
            QStringLiteral("Não foi possível carregar o módulo %1: %2").arg(path, m_library.errorString()).toStdString());
    m_dbSyncXE = resolve<decltype(m_dbSyncXE)>(m_library, "DBSyncXE");
    m_setEmpresa = resolve<decltype(m_setEmpresa)>(m_library, "SetEmpresa");
    m_open = resolve<decltype(m_open)>(m_library, "Ex_F_RResumoDesclassificacoesRastreabilidade");
    m_libExit = resolve<decltype(m_libExit)>(m_library, "LibExit");
    m_exportPdf = resolve<decltype(m_exportPdf)>(m_library, "R101_ExportPdf");
    m_exportXlsx = resolve<decltype(m_exportXlsx)>(m_library, "R101_ExportXlsx");
    m_exportPeriodPdf = resolve<decltype(m_exportPeriodPdf)>(m_library, "R101_ExportPeriodPdf");
    m_exportPeriodXlsx = resolve<decltype(m_exportPeriodXlsx)>(m_library, "R101_ExportPeriodXlsx");
    m_exportAlertsCsv = resolve<decltype(m_exportAlertsCsv)>(m_library, "R101_ExportAlertsCsv");
    m_exportArchive = resolve<decltype(m_exportArchive)>(m_library, "R101_ExportArchive");
    m_check = resolve<decltype(m_check)>(m_library, "R101_Check");
}

int ModuleLibrary::check(const QByteArray &settings, double line, const QByteArray &date,
                         const std::function<void(const char *)> &writeLine)
{
    return m_check(
        settings.constData(), line, date.isEmpty() ? nullptr : date.constData(),
        [](const char *text, void *context) { (*static_cast<const std::function<void(const char *)> *>(context))(text); },
        const_cast<std::function<void(const char *)> *>(&writeLine));
}

ModuleLibrary::~ModuleLibrary()
{
    // A destructor cannot pass the failure on: it goes to stderr.
    try {
        unload();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "r101-host: o módulo não foi liberado: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "r101-host: o módulo não foi liberado (falha de tipo desconhecido).\n");
    }
}

void ModuleLibrary::unload()
{
    if (!m_library.isLoaded())
        return;
    if (!m_exited)
        libExit();
    m_library.unload();
}
