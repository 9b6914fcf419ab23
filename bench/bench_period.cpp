// Benchmarks of report R101 over a period and of the archive of daily reports, on embedded plant
// databases made by r101-plantdb. Prints one JSON object per figure on standard output and a
// short summary on standard error; exits 2 when a target is missed.
//
//   bench_period --year YEAR.db --date YYYY-MM-DD --archive DAYS.db [--runs N] [--out DIR]
//       a year of one line: the period's figures (wall and CPU time, statement executions) and
//       the period window from its creation to its chart and table painted; then the archive of
//       every day's PDF of every line of DAYS.db over the 30 days ending on the date, a first run
//       and a second one over the same folder

#include "bench/BenchSupport.h"

#include "platform/Errors.h"
#include "platform/data/Connection.h"
#include "platform/plantdb/DemoData.h"
#include "platform/plantdb/EmbeddedDialect.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/R101Archive.h"
#include "reports/r101/R101PeriodFigures.h"
#include "reports/r101/R101PeriodTableModel.h"
#include "reports/r101/R101PeriodWindow.h"
#include "session/U_Global_Library.h"

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

constexpr double MainLine = double(DemoData::MainLine);

std::unique_ptr<TGlobal_Library> connectTo(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw ModuleError(QStringLiteral("The benchmark database %1 does not exist.").arg(path));
    auto library = std::make_unique<TGlobal_Library>();
    Connection *c = library->DBXConnection;
    c->setParam(QStringLiteral("Database"), QFileInfo(path).absoluteFilePath());
    c->setParam(QStringLiteral("User_Name"), QString::fromLatin1(DemoData::DemoUser));
    c->setParam(QStringLiteral("Password"), QString::fromLatin1(DemoData::DemoPassword));
    c->setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    c->open();
    return library;
}

// Wall milliseconds from creating the window to the end of the first paint of its chart and of
// its table, the figures read on the way (the window reads them when shown).
double windowToPainted(const QDate &lastDay)
{
    struct Watch : QObject {
        QSet<QObject *> targets;
        QEventLoop loop;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && targets.remove(watched) && targets.isEmpty())
                QTimer::singleShot(0, &loop, &QEventLoop::quit);  // once this paint is handled
            return false;
        }
    } watch;
    const double start = Bench::nowMs();
    std::unique_ptr<TF_R101Periodo> window(TCF_Global_Form7::create<TF_R101Periodo>(MainLine, lastDay));
    watch.targets = {window->ChartView->viewport(), window->GridFiguras->viewport()};
    qApp->installEventFilter(&watch);
    window->show();
    QTimer::singleShot(120000, &watch.loop, &QEventLoop::quit);
    watch.loop.exec();
    const double elapsed = Bench::nowMs() - start;
    qApp->removeEventFilter(&watch);
    if (!watch.targets.isEmpty())
        throw ModuleError(QStringLiteral("The period window was not painted within two minutes."));
    if (window->tableModel()->rowCount() == 0)
        throw ModuleError(QStringLiteral("The period window shows no day."));
    return elapsed;
}

int run(const QStringList &args)
{
    const QDate day = QDate::fromString(Bench::option(args, QStringLiteral("--date")), Qt::ISODate);
    if (!day.isValid())
        throw ModuleError(QStringLiteral("Give the period's last day as --date YYYY-MM-DD."));
    const int runs = Bench::option(args, QStringLiteral("--runs"), QStringLiteral("7")).toInt();
    auto year = connectTo(Bench::option(args, QStringLiteral("--year")));
    Global_Library = year.get();
    Connection *connection = year->DBXConnection;
    // The longest period the window allows: a year ending on the date.
    const QDate first = day.addYears(-1).addDays(1);
    bool met = true;

    // 1. A year of the main line: the figures, in wall time (what the user waits for) and in CPU.
    Bench::Figure wall{QStringLiteral("r101.period.year.figures"), QStringLiteral("ms"), {}};
    Bench::Figure cpu{QStringLiteral("r101.period.year.figures_cpu"), QStringLiteral("cpu_ms"), {}};
    R101PeriodFigures figures;
    quint64 statements = 0;
    for (int i = 0; i <= runs; ++i) {
        const quint64 before = connection->statementExecutions();
        const double startWall = Bench::nowMs(), startCpu = Bench::cpuMs();
        figures = R101PeriodFigures::load(connection, MainLine, first, day);
        if (i > 0) {  // the first run warms up
            wall.samples.push_back(Bench::nowMs() - startWall);
            cpu.samples.push_back(Bench::cpuMs() - startCpu);
        }
        statements = connection->statementExecutions() - before;
    }
    Bench::print(wall);
    Bench::print(cpu);
    Bench::printValue(QStringLiteral("r101.period.year.statements"), double(statements), QStringLiteral("statements"));
    const R101PeriodDay total = figures.total();
    Bench::note(QStringLiteral("period %1 to %2, line 1: %3 days with lots, %4 lots, %5 carcasses, %6 columns, %7 statements")
                    .arg(first.toString(Qt::ISODate), day.toString(Qt::ISODate))
                    .arg(figures.days.size()).arg(total.lots).arg(total.carcasses).arg(figures.columns.size()).arg(statements));
    met &= Bench::printRatio(QStringLiteral("r101.period.year.figures_ms"), wall.median(), 1000.0);
    met &= Bench::printRatio(QStringLiteral("r101.period.year.statements"), double(statements), 5.0);

    // 2. The window: created, shown, its figures read, chart and table painted.
    Bench::Figure window{QStringLiteral("r101.period.year.window_to_painted"), QStringLiteral("ms"), {}};
    for (int i = 0; i <= runs; ++i) {
        const double ms = windowToPainted(day);
        if (i > 0)
            window.samples.push_back(ms);
    }
    Bench::print(window);
    const double drawing = window.median() - wall.median();
    Bench::printValue(QStringLiteral("r101.period.year.window_beyond_figures"), drawing, QStringLiteral("ms"));
    met &= Bench::printRatio(QStringLiteral("r101.period.year.window_beyond_figures_ms"), drawing, 500.0);
    Global_Library = nullptr;

    // 3. The archive: 30 days of every line, then the same folder again.
    auto days = connectTo(Bench::option(args, QStringLiteral("--archive")));
    Global_Library = days.get();
    QTemporaryDir folder(QDir(Bench::option(args, QStringLiteral("--out"), QDir::tempPath())).filePath(QStringLiteral("archive-XXXXXX")));
    R101Archive archive(days->DBXConnection);
    const R101Archive::Options options{folder.path(), day.addDays(-29), day, std::nullopt, false};
    double start = Bench::nowMs();
    const R101Archive::Result firstRun = archive.run(options);
    const double firstMs = Bench::nowMs() - start;
    start = Bench::nowMs();
    const R101Archive::Result secondRun = archive.run(options);
    const double secondMs = Bench::nowMs() - start;
    if (!firstRun.failures.isEmpty())
        throw ModuleError(firstRun.failures.first());
    const double perReport = firstRun.written > 0 ? firstMs / firstRun.written : 0.0;
    Bench::printValue(QStringLiteral("r101.archive.30_days.first_run"), firstMs, QStringLiteral("ms"));
    Bench::printValue(QStringLiteral("r101.archive.30_days.per_report"), perReport, QStringLiteral("ms"));
    Bench::printValue(QStringLiteral("r101.archive.30_days.second_run"), secondMs, QStringLiteral("ms"));
    Bench::note(QStringLiteral("archive of %1 line-days: %2 PDFs written, %3 without lots, %4 ms (%5 ms a report); again: %6 kept in %7 ms")
                    .arg(firstRun.reports).arg(firstRun.written).arg(firstRun.withoutLots).arg(firstMs, 0, 'f', 0)
                    .arg(perReport, 0, 'f', 1).arg(secondRun.unchanged).arg(secondMs, 0, 'f', 0));
    met &= Bench::printRatio(QStringLiteral("r101.archive.30_days.per_report_ms"), perReport, 1000.0);
    Global_Library = nullptr;
    return met ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EmbeddedDialect::registerEngine();
    qputenv("R101_DB_ENGINE", "embedded");
    if (qEnvironmentVariableIsEmpty("R101_ROLE_PASSWORD"))
        qputenv("R101_ROLE_PASSWORD", DemoData::DemoRolePassword);
    AppServices::setExceptionDisplay([](const QString &message) {
        std::fprintf(stderr, "bench_period: %s\n", message.toUtf8().constData());
        std::exit(1);
    });
    try {
        return run(app.arguments());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_period: %s\n", e.what());
        return 1;
    }
}
