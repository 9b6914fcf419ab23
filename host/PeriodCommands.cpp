#include "host/PeriodCommands.h"

#include "host/ModuleLibrary.h"
#include "host/NumericOptions.h"

#include <cstdio>
#include <stdexcept>

namespace PeriodCommands {

namespace {

void printProgress(const char *message, void *)
{
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
}

// Connects, runs `work`, releases the module; the error of any step goes to stderr.
template <class Work>
int inSession(ModuleLibrary &module, const QByteArray &settings, Work &&work)
{
    try {
        module.dbSyncXE(settings);
        work();
        module.unload();
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "r101-host: %s\n", e.what());
        return 1;
    }
}

}  // namespace

QStringList normalizedArguments(const QStringList &arguments)
{
    if (!arguments.contains(QStringLiteral("--archive")))
        return arguments;
    QStringList out;
    for (const QString &argument : arguments)
        out << (argument == QLatin1String("--xlsx") ? QStringLiteral("--xlsx=") : argument);
    return out;
}

double archiveLine(const QString &text, const QString &command)
{
    if (text.isEmpty() || text == QLatin1String("all"))
        return 0;
    return double(NumericOptions::wholeNumber(QStringLiteral("--line do %1").arg(command), text, 1, NumericOptions::LargestId,
                                              QStringLiteral("o número de uma linha ou all")));
}

int exportPeriod(ModuleLibrary &module, const QByteArray &settings, bool pdf, const QString &file, double line,
                 const QString &first, const QString &last)
{
    return inSession(module, settings, [&] {
        if (pdf)
            module.exportPeriodPdf(line, first.toUtf8(), last.toUtf8(), file.toUtf8());
        else
            module.exportPeriodXlsx(line, first.toUtf8(), last.toUtf8(), file.toUtf8());
        std::printf("%s\n", qPrintable(file));
    });
}

int alerts(ModuleLibrary &module, const QByteArray &settings, const QString &first, const QString &last, double line,
           const QString &csv)
{
    int found = 0;
    const int status = inSession(module, settings, [&] {
        found = module.exportAlertsCsv(line, first.toUtf8(), last.toUtf8(), csv.toUtf8());
        if (!csv.isEmpty())
            std::printf("%s\n", qPrintable(csv));
    });
    return status == 0 && found > 0 ? AlertsFound : status;
}

int archive(ModuleLibrary &module, const QByteArray &settings, const QString &folder, const QString &from, const QString &to,
            double line, bool workbooks)
{
    return inSession(module, settings, [&] {
        module.exportArchive(folder.toUtf8(), from.toUtf8(), to.toUtf8(), line, workbooks, printProgress, nullptr);
        std::printf("%s\n", qPrintable(folder));
    });
}

}  // namespace PeriodCommands
