// Benchmarks of report R101 and the lookup dialogs on embedded plant databases made by
// r101-plantdb. Prints one JSON object per figure on standard output and a short summary on
// standard error. Each mode runs in its own process (scripts/bench starts them), so peak memory
// belongs to one job.
//
//   bench_r101 report --day DAY.db --year YEAR.db --date YYYY-MM-DD [--runs N] [--out DIR]
//       the heavy day's report phases, the day's counts against the per-lot count, statements
//       per run, button press to first page with 0, 1 and 20 ms per round trip to a server (each
//       statement and each fetch batch), and the same day on a database with a year of history
//   bench_r101 memory --db BIG.db --date YYYY-MM-DD [--runs N] [--out DIR]
//       a very large day's data steps and peak memory, generating the day, the preview's find
//       over its pages (first match) and writing its PDF,
//       each of N runs (default 5) in a fresh process, as a user meets it; and in N more fresh
//       processes the data steps at 20 ms per round trip, as the form runs them (inside the run's
//       consistent read, its begin and end included); medians are printed
//   bench_r101 memory-once [--wan] ...   one such run (what `memory` starts)
//   bench_r101 lookup --db YEAR.db [--rows N] [--runs N]
//       the multi-selection lookup dialog opened on a statement of N rows, and a search
//   bench_r101 period --year YEAR.db --archive DAYS.db --date YYYY-MM-DD [--runs N] [--out DIR]
//       a year of the main line: the period's figures with their 90-day baseline (wall and CPU
//       time, statement executions), the same with the control charts' limits and alerts, the
//       period window from its creation to its chart and table painted, and its control chart
//       drawn; then the alerts of every line of DAYS.db over its month, as `--alerts --line all`
//       writes them, and the archive of every day's PDF of every line of DAYS.db over the 30 days
//       ending on the date, a first run and a second one over the same folder

#include "bench/BenchSupport.h"

#include "forms/C_Global_Form7.h"
#include "forms/DataLookupComboBox.h"
#include "forms/PreviewFind.h"
#include "forms/ToolBarParts.h"
#include "forms/U_Preview7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/OracleDialect.h"
#include "platform/plantdb/DemoData.h"
#include "platform/plantdb/EmbeddedDialect.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportFind.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/archive/R101Archive.h"
#include "reports/r101/period/FrozenColumnTableView.h"
#include "reports/r101/period/R101ControlChart.h"
#include "reports/r101/period/R101PeriodEntryPoint.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "reports/r101/period/R101PeriodTableModel.h"
#include "reports/r101/period/R101PeriodWindow.h"
#include "reports/r101/R101Report.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "session/U_Global_Library.h"
#include "tests/reports/R101PerLotCounts.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QTabWidget>
#include <QDateEdit>
#include <QEventLoop>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr double MainLine = double(DemoData::MainLine);

// Rows a fetch round trip brings through QOCI: with the module's prefetch, and with Oracle's
// default (one row prefetched after the one QOCI asks for).
constexpr int ModuleRowsPerRoundTrip = OracleDialect::ociRowsPerRoundTrip(OracleDialect::PrefetchRows);
constexpr int OracleDefaultRowsPerRoundTrip = OracleDialect::ociRowsPerRoundTrip(OracleDialect::DefaultPrefetchRows);

// A session on one plant database, connected as the host's DBSyncXE connects.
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

QDate dateOption(const QStringList &args)
{
    const QDate day = QDate::fromString(Bench::option(args, QStringLiteral("--date")), Qt::ISODate);
    if (!day.isValid())
        throw ModuleError(QStringLiteral("Give the day of the report as --date YYYY-MM-DD."));
    return day;
}

std::unique_ptr<R101Report> reportOn(TGlobal_Library &library, const QDate &day)
{
    auto report = std::make_unique<R101Report>(library.DBXConnection);
    report->chosenLine = [] { return MainLine; };
    report->chosenDate = [day] { return day; };
    return report;
}

// The data steps of a run, as the form runs them.
void dataSteps(R101Report &report)
{
    report.loadLots();
    report.readEmissionSwitch(1);
    report.MontaColunas();
    report.PreencheQuantidades();
    report.readLegendAndLogo();
}

// Every lot's counts (its COLUNA fields, one per header row with a column), lot after lot:
// what two ways of filling the counts must agree on.
QList<double> countColumns(DataSet &lots)
{
    QList<double> out;
    for (lots.first(); !lots.eof(); lots.next()) {
        for (int p = 1; p <= 19; ++p)
            out << lots.fieldByName(QStringLiteral("COLUNA%1").arg(p)).asFloat();
    }
    lots.first();
    return out;
}

// Runs `work` (which may run a modal loop) and the event loop until the first paint of a widget
// `isTarget` accepts has finished, then runs `close`; returns the wall milliseconds from the start
// of `work` to the end of that paint.
double timeToFirstPaint(const std::function<void()> &work, const std::function<bool(QObject *)> &isTarget,
                        const std::function<void()> &close)
{
    struct Watch : QObject {
        std::function<bool(QObject *)> isTarget;
        std::function<void()> close;
        QEventLoop loop;
        double start = 0, painted = -1;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (painted < 0 && event->type() == QEvent::Paint && isTarget(watched)) {
                painted = 0;
                // Runs once the paint event (this one) has been handled.
                QTimer::singleShot(0, this, [this] {
                    painted = Bench::nowMs() - start;
                    loop.quit();
                    close();
                });
            }
            return false;
        }
    } watch;
    watch.isTarget = isTarget;
    watch.close = close;
    qApp->installEventFilter(&watch);
    watch.start = Bench::nowMs();
    work();
    if (watch.painted < 0) {
        QTimer::singleShot(120000, &watch.loop, &QEventLoop::quit);
        watch.loop.exec();
    }
    qApp->removeEventFilter(&watch);
    if (watch.painted <= 0)
        throw ModuleError(QStringLiteral("The window was not painted within two minutes."));
    return watch.painted;
}

// 1. The phases of a run on the heavy day: CPU of each data step, of the pages and of the PDF
// writing, and the statements a run sends.
struct RunPhases {
    Bench::Figure load, emission, plan, counts, generation, pdf;
    quint64 statementsPerRun = 0;
};

RunPhases measureRunPhases(R101Report &report, Connection *connection, int runs, const QString &pdfPath)
{
    const QString cpu = QStringLiteral("cpu_ms");
    RunPhases r{{"r101.heavy_day.load_lots", cpu, {}},       {"r101.heavy_day.emission_switch", cpu, {}},
                {"r101.heavy_day.column_plan", cpu, {}},     {"r101.heavy_day.counts", cpu, {}},
                {"r101.heavy_day.page_generation", cpu, {}}, {"r101.heavy_day.pdf_writing", cpu, {}}};
    for (int i = 0; i <= runs; ++i) {
        auto step = [&](Bench::Figure &figure, const std::function<void()> &work) {
            const double start = Bench::cpuMs();
            work();
            if (i > 0)  // the first run warms up
                figure.samples.push_back(Bench::cpuMs() - start);
        };
        const quint64 before = connection->statementExecutions();
        step(r.load, [&] { report.loadLots(); });
        step(r.emission, [&] { report.readEmissionSwitch(1); });
        step(r.plan, [&] { report.MontaColunas(); });
        step(r.counts, [&] { report.PreencheQuantidades(); });
        // The legend and the letterhead are read with the data, just before the pages.
        step(r.generation, [&] {
            report.readLegendAndLogo();
            report.ppRelatorio.generate();
        });
        // Writing a PDF generates the pages again, as every output does; only the writing counts.
        const double start = Bench::cpuMs();
        report.ppRelatorio.exportPdf(pdfPath);
        if (i > 0)
            r.pdf.samples.push_back(Bench::cpuMs() - start - r.generation.samples.back());
        r.statementsPerRun = connection->statementExecutions() - before;
    }
    return r;
}

// The preview's "Localizar" over the large day's 401 pages, from the text typed to the first
// match marked, as PreviewFind does it for a new text (every page searched, the boxes of the
// match's page measured): a destination found on every page, a text only the last page holds
// (the first match is then the farthest) and a text found nowhere. Prints each one's CPU time
// (target: under 200 ms each, checked over the fresh processes by `memory`).
void measureFind(const std::shared_ptr<const ReportDocument> &document)
{
    const int last = document->pageCount();
    QString onlyLast;
    for (const QString &text : document->texts(last - 1)) {
        const QList<ReportFindMatch> matches = ReportFind::findAll(*document, text);
        if (text.size() >= 3 && !matches.isEmpty() && matches.first().page == last) {
            onlyLast = text;
            break;
        }
    }
    const QList<std::pair<const char *, QString>> cases = {
        {"destination", QStringLiteral("UE")},
        {"last_page_only", onlyLast},
        {"not_found", QStringLiteral("Texto que não existe")},
    };
    for (const auto &[name, text] : cases) {
        int page = 0, matches = 0;
        const Bench::Figure figure = Bench::time(QString(), 3, [&, &text = text] {
            PreviewFind find;
            find.setDocument(document);
            const std::optional<ReportFindMatch> match = find.find(text, true, 1);
            page = match ? match->page : 0;
            matches = find.matchCount();
            if (match)
                (void)find.boxesOn(match->page);
        });
        Bench::printValue(QStringLiteral("r101.large_day.find_first_match.%1").arg(QLatin1String(name)), figure.median(),
                          QStringLiteral("cpu_ms"));
        Bench::printValue(QStringLiteral("r101.large_day.find_first_match.%1.page").arg(QLatin1String(name)), page,
                          QStringLiteral("page"));
        Bench::printValue(QStringLiteral("r101.large_day.find_first_match.%1.matches").arg(QLatin1String(name)), matches,
                          QStringLiteral("matches"));
    }
}

// 2. The day's counts against the per-lot count that defines them: the same figures, and the
// per-lot path as the baseline of their cost. False, with a note, when they differ.
bool measurePerLotCounts(R101Report &report, Connection *connection, int runs, Bench::Figure *perLot)
{
    const QList<double> dayCounts = countColumns(report.data.cds_Relatorio);
    R101PerLotCounts reference(connection);
    *perLot = Bench::time("r101.heavy_day.counts_per_lot", runs, [&] { reference.fill(report.data); });
    Bench::print(*perLot);
    const QList<double> perLotCounts = countColumns(report.data.cds_Relatorio);
    if (dayCounts != perLotCounts) {
        for (int k = 0; k < qMin(dayCounts.size(), perLotCounts.size()); ++k) {
            if (dayCounts[k] != perLotCounts[k]) {
                Bench::note(QStringLiteral("The day's counts differ from the per-lot count: lot row %1, COLUNA%2: %3 against %4.")
                                .arg(k / 19 + 1)
                                .arg(k % 19 + 1)
                                .arg(dayCounts[k])
                                .arg(perLotCounts[k]));
                return false;
            }
        }
        Bench::note(QStringLiteral("The day's counts and the per-lot count filled different numbers of lots."));
        return false;
    }
    double countSum = 0;
    for (double c : dayCounts)
        countSum += c;
    Bench::note(QStringLiteral("the day's counts equal the per-lot count's (%1 lots x 19 columns, sum %2)")
                    .arg(report.data.cds_Relatorio.recordCount())
                    .arg(countSum));
    return true;
}

// 3. From the press of "&Visualiza" to the first page painted in the preview (offscreen), with
// every round trip to a server waiting as across a network (none, a LAN, a WAN link): each
// statement and each fetch batch of the module's prefetch. With Oracle's default prefetch the WAN
// figure is estimated from the round trips counted, as waiting for them all would take the
// benchmark minutes.
struct PressFigures {
    std::vector<Bench::Figure> firstPages;  // no wait, 1 ms and 20 ms per round trip
    quint64 statementsPerPress = 0, roundTripsPerPress = 0, defaultTripsPerPress = 0;
    double defaultAtWan = 0;
};

PressFigures measurePress(Connection *connection, const QDate &day, int runs)
{
    auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
    std::unique_ptr<TF_RResumoDesclassificacoesRastreabilidade> owned(form);
    form->show();
    form->DBLookupComboBoxLinha->setKeyValue(MainLine);
    form->cxDateEditDataAbate->setDate(day);
    QCoreApplication::processEvents();
    const auto press = [&] {
        return timeToFirstPaint([&] { form->B_Visualiza->Click(); }, [](QObject *o) { return o->inherits("ReportPageWidget"); },
                                [] {
                                    if (CF_Preview7)
                                        CF_Preview7->reject();
                                });
    };
    PressFigures f;
    for (int latency : {0, 1, 20}) {
        EmbeddedDialect::simulateRoundTrip(std::chrono::milliseconds(latency), ModuleRowsPerRoundTrip);
        Bench::Figure firstPage{latency == 0
                                    ? QStringLiteral("r101.heavy_day.press_to_first_page")
                                    : QStringLiteral("r101.heavy_day.press_to_first_page.%1ms_per_round_trip").arg(latency),
                                "ms",
                                {}};
        for (int i = 0; i <= runs; ++i) {
            const quint64 before = connection->statementExecutions(), tripsBefore = connection->roundTrips();
            const double ms = press();
            f.statementsPerPress = connection->statementExecutions() - before;
            f.roundTripsPerPress = connection->roundTrips() - tripsBefore;
            if (i > 0)
                firstPage.samples.push_back(ms);
        }
        Bench::print(firstPage);
        f.firstPages.push_back(firstPage);
    }
    EmbeddedDialect::simulateRoundTrip(std::chrono::microseconds(0), OracleDefaultRowsPerRoundTrip);
    const quint64 tripsBefore = connection->roundTrips();
    press();
    f.defaultTripsPerPress = connection->roundTrips() - tripsBefore;
    EmbeddedDialect::simulateRoundTrip(std::chrono::microseconds(0));
    f.defaultAtWan = f.firstPages[0].median() + 20.0 * double(f.defaultTripsPerPress);
    Bench::printValue(QStringLiteral("r101.heavy_day.statements_per_press"), double(f.statementsPerPress),
                      QStringLiteral("statements"));
    Bench::printValue(QStringLiteral("r101.heavy_day.round_trips_per_press"), double(f.roundTripsPerPress),
                      QStringLiteral("round trips"));
    Bench::printValue(QStringLiteral("r101.heavy_day.round_trips_per_press.oracle_default_prefetch"),
                      double(f.defaultTripsPerPress), QStringLiteral("round trips"));
    Bench::printValue(QStringLiteral("r101.heavy_day.press_to_first_page.20ms_per_round_trip.oracle_default_prefetch_estimated"),
                      f.defaultAtWan, QStringLiteral("ms"));
    return f;
}

// 4. The same day alone and after a year of history, measured alternately. False, with a note,
// when the two databases hold different days.
bool measureHistory(R101Report &dayReport, R101Report &yearReport, int runs, Bench::Figure *alone, Bench::Figure *history)
{
    for (int i = 0; i <= runs; ++i) {
        for (auto [r, figure] : {std::pair{&dayReport, alone}, std::pair{&yearReport, history}}) {
            const double start = Bench::cpuMs();
            dataSteps(*r);
            r->ppRelatorio.generate();
            if (i > 0)
                figure->samples.push_back(Bench::cpuMs() - start);
        }
    }
    const int lots = yearReport.data.cds_Relatorio.recordCount();
    if (dayReport.data.cds_Relatorio.recordCount() != lots) {
        Bench::note(QStringLiteral("The two databases hold different days: %1 and %2 lots.")
                        .arg(dayReport.data.cds_Relatorio.recordCount())
                        .arg(lots));
        return false;
    }
    Bench::print(*alone);
    Bench::print(*history);
    return true;
}

// The targets: the heavy day's totals, ratios and the notes of the human summary.
bool reportTargets(const RunPhases &run, const Bench::Figure &perLot, const PressFigures &press, const Bench::Figure &alone,
                   const Bench::Figure &history)
{
    const double total =
        run.load.median() + run.emission.median() + run.plan.median() + run.counts.median() + run.generation.median();
    Bench::printValue(QStringLiteral("r101.heavy_day.load_to_pages"), total, QStringLiteral("cpu_ms"));
    // The day's counts cost at most a third of the per-lot path's CPU.
    bool met = Bench::printRatio(QStringLiteral("counts_over_per_lot_counts"), run.counts.median() / perLot.median(), 1.0 / 3.0);
    met &= Bench::printRatio(QStringLiteral("year_db_over_day_db"), history.median() / alone.median(), 1.3);
    const double atLan = press.firstPages[1].median(), atWan = press.firstPages[2].median();
    const bool fast = press.firstPages[0].median() < 1000.0;
    const bool fastOverWan =
        Bench::printRatio(QStringLiteral("heavy_day_press_to_first_page_at_20ms_per_round_trip_s"), atWan / 1000.0, 0.5);
    met &= fast && fastOverWan && press.statementsPerPress <= 10;
    Bench::note(
        QStringLiteral("press to first page %1 ms (target < 1000 ms: %2); with 1 ms per round trip %3 ms, with 20 ms %4 ms "
                       "(target < 500 ms: %5); %6 statements and %7 round trips per press (target <= 10 statements), "
                       "fetching %8 rows a round trip")
            .arg(press.firstPages[0].median(), 0, 'f', 0)
            .arg(fast ? "met" : "missed")
            .arg(atLan, 0, 'f', 0)
            .arg(atWan, 0, 'f', 0)
            .arg(fastOverWan ? "met" : "missed")
            .arg(press.statementsPerPress)
            .arg(press.roundTripsPerPress)
            .arg(ModuleRowsPerRoundTrip));
    Bench::note(
        QStringLiteral("with Oracle's default prefetch (%1 rows a round trip): %2 round trips per press, about %3 ms at 20 ms "
                       "per round trip (estimated)")
            .arg(OracleDefaultRowsPerRoundTrip)
            .arg(press.defaultTripsPerPress)
            .arg(press.defaultAtWan, 0, 'f', 0));
    Bench::note(QStringLiteral("the day's counts %1 cpu_ms, the per-lot counts %2 cpu_ms (%3x; target >= 3x)")
                    .arg(run.counts.median(), 0, 'f', 1)
                    .arg(perLot.median(), 0, 'f', 1)
                    .arg(perLot.median() / run.counts.median(), 0, 'f', 1));
    return met;
}

int reportMode(const QStringList &args)
{
    const QDate day = dateOption(args);
    const int runs = Bench::option(args, QStringLiteral("--runs"), QStringLiteral("7")).toInt();
    const QString out = Bench::option(args, QStringLiteral("--out"), QDir::tempPath());
    auto dayOnly = connectTo(Bench::option(args, QStringLiteral("--day")));
    auto year = connectTo(Bench::option(args, QStringLiteral("--year")));
    Global_Library = year.get();
    Connection *connection = year->DBXConnection;

    // On the database with history (the plant's case).
    auto report = reportOn(*year, day);
    const RunPhases run = measureRunPhases(*report, connection, runs, QDir(out).filePath(QStringLiteral("bench-heavy-day.pdf")));
    const int lots = report->data.cds_Relatorio.recordCount();
    const int headerRows = report->data.Q_SiglasCabecalho.recordCount();
    const int pages = report->ppRelatorio.document()->pageCount();
    for (const auto *figure : {&run.load, &run.emission, &run.plan, &run.counts, &run.generation, &run.pdf})
        Bench::print(*figure);
    Bench::printValue(QStringLiteral("r101.heavy_day.statements_per_run"), double(run.statementsPerRun),
                      QStringLiteral("statements"));
    Bench::note(
        QStringLiteral("heavy day %1: %2 lots, %3 header rows, %4 pages, %5 statements per run (data steps, pages and PDF)")
            .arg(day.toString(Qt::ISODate))
            .arg(lots)
            .arg(headerRows)
            .arg(pages)
            .arg(run.statementsPerRun));

    Bench::Figure perLot;
    if (!measurePerLotCounts(*report, connection, runs, &perLot))
        return 1;
    const PressFigures press = measurePress(connection, day, runs);

    auto dayReport = reportOn(*dayOnly, day);
    const QString cpu = QStringLiteral("cpu_ms");
    Bench::Figure alone{"r101.heavy_day.data_and_pages.day_only_db", cpu, {}};
    Bench::Figure history{"r101.heavy_day.data_and_pages.year_db", cpu, {}};
    if (!measureHistory(*dayReport, *report, runs, &alone, &history))
        return 1;
    return reportTargets(run, perLot, press, alone, history) ? 0 : 2;
}

// Data steps over a WAN link, 20 ms per round trip with the module's prefetch; then the round
// trips the same steps cost with Oracle's default prefetch, counted without the wait.
struct WanFigures {
    double dataSteps = 0;  // ms
    quint64 trips = 0, defaultTrips = 0;
};

WanFigures measureOverWan(Connection *connection, const std::function<void()> &allSteps)
{
    WanFigures f;
    EmbeddedDialect::simulateRoundTrip(std::chrono::milliseconds(20), ModuleRowsPerRoundTrip);
    quint64 tripsBefore = connection->roundTrips();
    const double wanStart = Bench::nowMs();
    allSteps();
    f.dataSteps = Bench::nowMs() - wanStart;
    f.trips = connection->roundTrips() - tripsBefore;
    EmbeddedDialect::simulateRoundTrip(std::chrono::microseconds(0), OracleDefaultRowsPerRoundTrip);
    tripsBefore = connection->roundTrips();
    allSteps();
    f.defaultTrips = connection->roundTrips() - tripsBefore;
    EmbeddedDialect::simulateRoundTrip(std::chrono::microseconds(0));
    return f;
}

// The data steps over a WAN link, the first press of a fresh process: 20 ms per round trip with
// the module's prefetch, inside the run's consistent read as the form runs them; then the round
// trips the same steps would cost with Oracle's default prefetch, counted without the wait.
int memoryOverWanOnce(const QStringList &args)
{
    const QDate day = dateOption(args);
    auto library = connectTo(Bench::option(args, QStringLiteral("--db")));
    Global_Library = library.get();
    auto report = reportOn(*library, day);
    Connection *connection = library->DBXConnection;
    const auto run = [&] {
        const Connection::ConsistentRead read(connection);
        dataSteps(*report);
    };
    const WanFigures wan = measureOverWan(connection, run);
    Bench::printValue(QStringLiteral("r101.large_day.data_steps.20ms_per_round_trip"), wan.dataSteps, QStringLiteral("ms"));
    Bench::printValue(QStringLiteral("r101.large_day.data_steps.round_trips"), double(wan.trips), QStringLiteral("round trips"));
    Bench::printValue(QStringLiteral("r101.large_day.data_steps.round_trips.oracle_default_prefetch"), double(wan.defaultTrips),
                      QStringLiteral("round trips"));
    return 0;
}

int memoryOnce(const QStringList &args)
{
    if (args.contains(QStringLiteral("--wan")))
        return memoryOverWanOnce(args);
    const QDate day = dateOption(args);
    const QString out = Bench::option(args, QStringLiteral("--out"), QDir::tempPath());
    auto library = connectTo(Bench::option(args, QStringLiteral("--db")));
    Global_Library = library.get();
    const double atStart = Bench::peakRssMb();
    auto report = reportOn(*library, day);
    const quint64 statementsBefore = library->DBXConnection->statementExecutions();
    // Each data step's CPU time, and the wall time of all four.
    double stepCpu[4] = {};
    const std::function<void()> steps[4] = {[&] { report->loadLots(); }, [&] { report->readEmissionSwitch(1); },
                                            [&] { report->MontaColunas(); },
                                            [&] {
                                                report->PreencheQuantidades();
                                                report->readLegendAndLogo();
                                            }};
    const double start = Bench::nowMs();
    for (int k = 0; k < 4; ++k) {
        const double cpuStart = Bench::cpuMs();
        steps[k]();
        stepCpu[k] = Bench::cpuMs() - cpuStart;
    }
    const double data = Bench::nowMs() - start;
    const double dataCpu = stepCpu[0] + stepCpu[1] + stepCpu[2] + stepCpu[3];
    report->ppRelatorio.generate();
    const auto document = report->ppRelatorio.document();
    const int pages = document->pageCount();
    const double cache = document->memoryUsage() / (1024.0 * 1024.0);
    measureFind(document);
    const QString pdfPath = QDir(out).filePath(QStringLiteral("bench-large-day.pdf"));
    const double pdfStart = Bench::nowMs();
    report->ppRelatorio.exportPdf(pdfPath);
    const double pdfMs = Bench::nowMs() - pdfStart;
    const double peak = Bench::peakRssMb();
    const quint64 statements = library->DBXConnection->statementExecutions() - statementsBefore;

    Bench::printValue(QStringLiteral("r101.large_day.lots"), report->data.cds_Relatorio.recordCount(), QStringLiteral("lots"));
    Bench::printValue(QStringLiteral("r101.large_day.pages"), pages, QStringLiteral("pages"));
    Bench::printValue(QStringLiteral("r101.large_day.data_steps"), data, QStringLiteral("ms"));
    Bench::printValue(QStringLiteral("r101.large_day.data_steps_cpu"), dataCpu, QStringLiteral("cpu_ms"));
    const char *stepNames[4] = {"load_lots", "emission_switch", "column_plan", "counts"};
    for (int k = 0; k < 4; ++k)
        Bench::printValue(QStringLiteral("r101.large_day.%1").arg(QLatin1String(stepNames[k])), stepCpu[k],
                          QStringLiteral("cpu_ms"));
    Bench::printValue(QStringLiteral("r101.large_day.statements_per_run"), double(statements), QStringLiteral("statements"));
    Bench::printValue(QStringLiteral("r101.large_day.generation_and_pdf"), pdfMs, QStringLiteral("ms"));
    Bench::printValue(QStringLiteral("r101.large_day.peak_rss"), peak, QStringLiteral("MB"));
    Bench::printValue(QStringLiteral("r101.large_day.rss_before_report"), atStart, QStringLiteral("MB"));
    Bench::printValue(QStringLiteral("r101.large_day.page_cache_per_page"), cache * 1024.0 / std::max(1, pages),
                      QStringLiteral("KB"));
    Bench::printValue(QStringLiteral("r101.large_day.pdf_size"), QFileInfo(pdfPath).size() / 1048576.0, QStringLiteral("MB"));
    QFile::remove(pdfPath);
    return 0;
}

// Runs the large day in fresh processes, so every run is the first of its process as a user's
// press is: runs without waits and runs over a WAN link, taking turns. Prints each figure's
// median (peak memory: the largest) with the targets.
int memoryMode(const QStringList &args)
{
    const int runs = std::max(1, Bench::option(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    QStringList childArgs = args.mid(2);
    QMap<QString, Bench::Figure> figures;
    for (int r = 0; r < 2 * runs; ++r) {
        QProcess child;
        const QStringList variant = r % 2 ? QStringList{QStringLiteral("--wan")} : QStringList{};
        child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("memory-once")} + childArgs + variant);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "bench_r101: a run of the large day failed:\n%s\n", child.readAllStandardError().constData());
            return 1;
        }
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.isEmpty())
                continue;
            Bench::Figure &f = figures[object.value(QStringLiteral("name")).toString()];
            f.name = object.value(QStringLiteral("name")).toString();
            f.unit = object.value(QStringLiteral("unit")).toString();
            f.samples.push_back(object.value(QStringLiteral("median")).toDouble());
        }
    }
    // With Oracle's default prefetch: the data steps without waits and 20 ms for each round trip.
    Bench::Figure estimated{"r101.large_day.data_steps.20ms_per_round_trip.oracle_default_prefetch_estimated", "ms", {}};
    estimated.samples.push_back(
        figures.value(QStringLiteral("r101.large_day.data_steps")).median()
        + 20.0 * figures.value(QStringLiteral("r101.large_day.data_steps.round_trips.oracle_default_prefetch")).median());
    figures.insert(estimated.name, estimated);
    for (const Bench::Figure &f : std::as_const(figures))
        Bench::print(f);
    const auto median = [&](const char *name) {
        return figures.value(QStringLiteral("r101.large_day.%1").arg(QLatin1String(name))).median();
    };
    const double peak = figures.value(QStringLiteral("r101.large_day.peak_rss")).max();
    const double data = median("data_steps");
    Bench::note(QStringLiteral("large day (%1 fresh processes): %2 pages, PDF %3 MB, peak memory %4 MB (target < 200 MB)")
                    .arg(runs)
                    .arg(median("pages"))
                    .arg(median("pdf_size"), 0, 'f', 1)
                    .arg(peak, 0, 'f', 0));
    Bench::note(QStringLiteral("large day: data steps %1 ms, median (load lots / column plan / counts %2 / %3 / %4 cpu_ms; "
                               "target < 500 ms: %5), %6 statements from the data steps to the PDF")
                    .arg(data, 0, 'f', 0)
                    .arg(median("load_lots"), 0, 'f', 0)
                    .arg(median("column_plan"), 0, 'f', 0)
                    .arg(median("counts"), 0, 'f', 0)
                    .arg(data < 500.0 ? "met" : "missed")
                    .arg(median("statements_per_run")));
    const double overWan = median("data_steps.20ms_per_round_trip");
    const bool wanMet = Bench::printRatio(QStringLiteral("large_day_data_steps_at_20ms_per_round_trip_s"), overWan / 1000.0, 3.0);
    Bench::note(QStringLiteral(
                    "large day at 20 ms per round trip: data steps %1 ms (target < 3000 ms: %2), %3 round trips fetching %4 rows "
                    "a round trip; with Oracle's default prefetch %5 round trips, about %6 s (estimated)")
                    .arg(overWan, 0, 'f', 0)
                    .arg(wanMet ? "met" : "missed")
                    .arg(median("data_steps.round_trips"))
                    .arg(ModuleRowsPerRoundTrip)
                    .arg(median("data_steps.round_trips.oracle_default_prefetch"))
                    .arg(median("data_steps.20ms_per_round_trip.oracle_default_prefetch_estimated") / 1000.0, 0, 'f', 0));
    bool findMet = true;
    QStringList found;
    for (const char *name : {"destination", "last_page_only", "not_found"}) {
        const double ms = median(qPrintable(QStringLiteral("find_first_match.%1").arg(QLatin1String(name))));
        findMet &= ms < 200.0;
        found << QStringLiteral("%1 %2 ms (%3 matches, the first on page %4)")
                     .arg(QLatin1String(name))
                     .arg(ms, 0, 'f', 1)
                     .arg(median(qPrintable(QStringLiteral("find_first_match.%1.matches").arg(QLatin1String(name)))))
                     .arg(median(qPrintable(QStringLiteral("find_first_match.%1.page").arg(QLatin1String(name)))));
    }
    Bench::note(QStringLiteral("large day: the preview's find to its first match, %1 (target < 200 ms each: %2)")
                    .arg(found.join(QStringLiteral(", ")), findMet ? "met" : "missed"));
    return peak < 200.0 && data < 500.0 && wanMet && findMet ? 0 : 2;
}

int lookupMode(const QStringList &args)
{
    const int rows = Bench::option(args, QStringLiteral("--rows"), QStringLiteral("100000")).toInt();
    const int runs = Bench::option(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    auto library = connectTo(Bench::option(args, QStringLiteral("--db")));
    Global_Library = library.get();

    TF_PesquisaGlobal7Report dialog;
    auto configure = [&] {
        dialog.parametrosPesquisa.Sql =
            QStringLiteral("SELECT R.ID_REGISTRO_ABATE, R.SEQUENCIA, R.DATA_ABATE, R.PESO_BANDA_A, R.PESO_BANDA_B"
                           "  FROM ZELAN_PEC.REGISTRO_ABATE R WHERE ROWNUM <= %1")
                .arg(rows);
        dialog.ResultField = 0;
    };
    auto isGrid = [&](QObject *o) { return dialog.grid && o == dialog.grid->viewport(); };
    auto close = [&] { dialog.B_Cancela->click(); };

    Bench::Figure open{"lookup.open_to_first_paint", "ms", {}};
    int shown = 0;
    for (int i = 0; i <= runs; ++i) {
        configure();
        const double ms = timeToFirstPaint([&] { dialog.Open(); }, isGrid,
                                           [&] {
                                               shown = dialog.cdsMain->recordCount();
                                               close();
                                           });
        if (i > 0)
            open.samples.push_back(ms);
    }
    Bench::print(open);
    if (shown != rows) {
        Bench::note(QStringLiteral("The lookup showed %1 rows, not %2.").arg(shown).arg(rows));
        return 1;
    }

    // A search typed in the open dialog: from "Localizar" to the grid painted again.
    Bench::Figure search{"lookup.search_to_paint", "ms", {}};
    for (int i = 0; i <= runs; ++i) {
        configure();
        double ms = -1;
        QString failure;
        QTimer::singleShot(0, &dialog, [&] {
            try {
                dialog.Word_Search->setText(QStringLiteral("7"));
                ms = timeToFirstPaint([&] { dialog.B_Localiza->click(); }, isGrid, [] {});
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
            close();
        });
        dialog.Open();
        if (ms < 0)
            throw ModuleError(QStringLiteral("The lookup search did not run: ") + failure);
        if (i > 0)
            search.samples.push_back(ms);
    }
    Bench::print(search);

    // "Selecionar Todos" in the multiple selection over every row, its feedback included (the
    // hourglass, then the progress dialog, painted as the rows are marked).
    Bench::Figure selectAll{"lookup.select_all", "ms", {}};
    for (int i = 0; i <= std::min(runs, 3); ++i) {
        configure();
        dialog.parametrosPesquisa.Sql = QStringLiteral("SELECT 0 AS SEL, T.* FROM (%1) T").arg(dialog.parametrosPesquisa.Sql);
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        double ms = -1;
        QTimer::singleShot(0, &dialog, [&] {
            const double start = Bench::nowMs();
            dialog.b_SelecionarTodos->click();
            ms = Bench::nowMs() - start;
            close();
        });
        dialog.Open();
        if (ms < 0)
            throw ModuleError(QStringLiteral("The lookup's selection did not run."));
        if (i > 0)
            selectAll.samples.push_back(ms);
    }
    Bench::print(selectAll);
    Bench::printValue(QStringLiteral("lookup.peak_rss"), Bench::peakRssMb(), QStringLiteral("MB"));
    Bench::note(QStringLiteral("lookup on %1 rows: open %2 ms, search %3 ms, \"Selecionar Todos\" %4 ms")
                    .arg(rows)
                    .arg(open.median(), 0, 'f', 0)
                    .arg(search.median(), 0, 'f', 0)
                    .arg(selectAll.median(), 0, 'f', 0));
    return 0;
}

// Wall milliseconds from creating the window on a period to the end of the first paint of its
// chart and of its table, the figures read on the way (the window reads them when shown).
double windowToPainted(const QDate &firstDay, const QDate &lastDay)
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
    window->cxDateEditPrimeiroDia->setDate(firstDay);  // the whole year, not the first 30 days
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

// 1. A year of the main line: the figures, in wall time (what the user waits for) and in CPU.
// Returns whether the targets were met; *figuresMs is the median wall time.
bool measureYearFigures(Connection *connection, const QDate &first, const QDate &day, int runs, double *figuresMs)
{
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
                    .arg(figures.days.size())
                    .arg(total.lots)
                    .arg(total.carcasses)
                    .arg(figures.columns.size())
                    .arg(statements));
    *figuresMs = wall.median();
    bool met = Bench::printRatio(QStringLiteral("r101.period.year.figures_ms"), wall.median(), 1000.0);
    met &= Bench::printRatio(QStringLiteral("r101.period.year.statements"), double(statements), 5.0);
    return met;
}

// 1b. The same year with what the control charts add: the limits and alerts of every column.
bool measureYearAlerts(Connection *connection, const QDate &first, const QDate &day, int runs)
{
    Bench::Figure wall{QStringLiteral("r101.period.year.figures_and_alerts"), QStringLiteral("ms"), {}};
    Bench::Figure cpu{QStringLiteral("r101.period.year.figures_and_alerts_cpu"), QStringLiteral("cpu_ms"), {}};
    R101ControlChart control;
    R101PeriodFigures figures;
    for (int i = 0; i <= runs; ++i) {
        const double startWall = Bench::nowMs(), startCpu = Bench::cpuMs();
        figures = R101PeriodFigures::load(connection, MainLine, first, day);
        control = R101ControlChart::of(figures);
        if (i > 0) {
            wall.samples.push_back(Bench::nowMs() - startWall);
            cpu.samples.push_back(Bench::cpuMs() - startCpu);
        }
    }
    Bench::print(wall);
    Bench::print(cpu);
    Bench::note(QStringLiteral("control charts of that year: %1, %2 baseline days with carcasses, %3 alert(s) in %4 column(s)")
                    .arg(control.baseText())
                    .arg(control.baseDays)
                    .arg(control.alerts.size())
                    .arg(control.columnsWithAlerts().size()));
    if (control.base != R101ControlChart::Base::PriorDays)
        throw ModuleError(QStringLiteral("The year's database has no 90-day baseline before the year."));
    return Bench::printRatio(QStringLiteral("r101.period.year.figures_and_alerts_ms"), wall.median(), 1000.0);
}

// Waits until every widget of `targets` has finished a paint; false after two minutes.
bool waitForPaints(QSet<QObject *> targets)
{
    struct Watch : QObject {
        QSet<QObject *> targets;
        QEventLoop loop;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && targets.remove(watched) && targets.isEmpty())
                QTimer::singleShot(0, &loop, &QEventLoop::quit);
            return false;
        }
    } watch;
    watch.targets = std::move(targets);
    qApp->installEventFilter(&watch);
    QTimer::singleShot(120000, &watch.loop, &QEventLoop::quit);
    watch.loop.exec();
    qApp->removeEventFilter(&watch);
    return watch.targets.isEmpty();
}

// 2b. The control chart of the year in the window: a column chosen and its chart drawn on
// "Carta de controle", from the figures in memory.
bool measureControlChart(const QDate &first, const QDate &day, int runs)
{
    std::unique_ptr<TF_R101Periodo> window(TCF_Global_Form7::create<TF_R101Periodo>(MainLine, day));
    window->cxDateEditPrimeiroDia->setDate(first);
    window->show();
    if (!waitForPaints({window->ChartView->viewport()}))
        throw ModuleError(QStringLiteral("The period window was not painted within two minutes."));
    window->PaginasPeriodo->setCurrentIndex(1);
    Bench::Figure drawn{QStringLiteral("r101.period.year.control_chart"), QStringLiteral("ms"), {}};
    const int columns = window->ComboBoxColuna->count();
    for (int i = 0; i <= runs; ++i) {
        const double start = Bench::nowMs();
        window->ComboBoxColuna->setCurrentIndex((window->ComboBoxColuna->currentIndex() + 1) % columns);
        if (!waitForPaints({window->ChartControle->viewport()}))
            throw ModuleError(QStringLiteral("The control chart was not painted within two minutes."));
        if (i > 0)
            drawn.samples.push_back(Bench::nowMs() - start);
    }
    Bench::print(drawn);
    return Bench::printRatio(QStringLiteral("r101.period.year.control_chart_ms"), drawn.median(), 500.0);
}

// 4. `--alerts FIRST LAST --line all` over the month of DAYS.db: every line's figures, control
// charts and the CSV file.
bool measureAlertsOfEveryLine(const QStringList &args, const QDate &day, int runs)
{
    auto days = connectTo(Bench::option(args, QStringLiteral("--archive")));
    Global_Library = days.get();
    QTemporaryDir folder(
        QDir(Bench::option(args, QStringLiteral("--out"), QDir::tempPath())).filePath(QStringLiteral("alerts-XXXXXX")));
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("alertas.csv")));
    const QByteArray firstText = day.addDays(-29).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    const QByteArray lastText = day.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    Bench::Figure wall{QStringLiteral("r101.alerts.month_all_lines"), QStringLiteral("ms"), {}};
    int alerts = 0;
    for (int i = 0; i <= runs; ++i) {
        const double start = Bench::nowMs();
        alerts = R101PeriodEntryPoint::exportAlertsCsv(0, firstText.constData(), lastText.constData(), path.constData());
        if (i > 0)
            wall.samples.push_back(Bench::nowMs() - start);
    }
    Bench::print(wall);
    Bench::note(
        QStringLiteral("alerts of every line over 30 days: %1 row(s) in %2 ms").arg(alerts).arg(wall.median(), 0, 'f', 0));
    Global_Library = nullptr;
    return Bench::printRatio(QStringLiteral("r101.alerts.month_all_lines_ms"), wall.median(), 1000.0);
}

// 2. The window: created, shown, its figures read, chart and table painted; what it costs beyond
// the figures.
bool measurePeriodWindow(const QDate &first, const QDate &day, int runs, double figuresMs)
{
    Bench::Figure window{QStringLiteral("r101.period.year.window_to_painted"), QStringLiteral("ms"), {}};
    for (int i = 0; i <= runs; ++i) {
        const double ms = windowToPainted(first, day);
        if (i > 0)
            window.samples.push_back(ms);
    }
    Bench::print(window);
    const double drawing = window.median() - figuresMs;
    Bench::printValue(QStringLiteral("r101.period.year.window_beyond_figures"), drawing, QStringLiteral("ms"));
    return Bench::printRatio(QStringLiteral("r101.period.year.window_beyond_figures_ms"), drawing, 500.0);
}

// 3. The archive: 30 days of every line, then the same folder again.
bool measureArchive(const QStringList &args, const QDate &day)
{
    auto days = connectTo(Bench::option(args, QStringLiteral("--archive")));
    Global_Library = days.get();
    QTemporaryDir folder(
        QDir(Bench::option(args, QStringLiteral("--out"), QDir::tempPath())).filePath(QStringLiteral("archive-XXXXXX")));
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
    Bench::note(QStringLiteral(
                    "archive of %1 line-days: %2 PDFs written, %3 without lots, %4 ms (%5 ms a report); again: %6 kept in %7 ms")
                    .arg(firstRun.reports)
                    .arg(firstRun.written)
                    .arg(firstRun.withoutLots)
                    .arg(firstMs, 0, 'f', 0)
                    .arg(perReport, 0, 'f', 1)
                    .arg(secondRun.unchanged)
                    .arg(secondMs, 0, 'f', 0));
    const bool met = Bench::printRatio(QStringLiteral("r101.archive.30_days.per_report_ms"), perReport, 1000.0);
    Global_Library = nullptr;
    return met;
}

int periodMode(const QStringList &args)
{
    const QDate day = dateOption(args);
    const int runs = Bench::option(args, QStringLiteral("--runs"), QStringLiteral("7")).toInt();
    auto year = connectTo(Bench::option(args, QStringLiteral("--year")));
    Global_Library = year.get();
    // The longest period the window allows: a year ending on the date.
    const QDate first = day.addYears(-1).addDays(1);
    double figuresMs = 0;
    bool met = measureYearFigures(year->DBXConnection, first, day, runs, &figuresMs);
    met &= measureYearAlerts(year->DBXConnection, first, day, runs);
    met &= measurePeriodWindow(first, day, runs, figuresMs);
    met &= measureControlChart(first, day, runs);
    Global_Library = nullptr;
    met &= measureAlertsOfEveryLine(args, day, runs);
    met &= measureArchive(args, day);
    return met ? 0 : 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EmbeddedDialect::registerEngine();
    qputenv("R101_DB_ENGINE", "embedded");
    if (qEnvironmentVariableIsEmpty("R101_ROLE_PASSWORD"))
        qputenv("R101_ROLE_PASSWORD", DemoData::DemoRolePassword);
    // A failure shown by the module ends the benchmark instead of waiting for a click.
    AppServices::setExceptionDisplay([](const QString &message) {
        std::fprintf(stderr, "bench_r101: %s\n", message.toUtf8().constData());
        std::exit(1);
    });
    AppServices::setMessageBoxHandler(
        [](QWidget *, QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
            std::fprintf(stderr, "bench_r101: unexpected message: %s\n", text.toUtf8().constData());
            std::exit(1);
            return QMessageBox::Ok;
        });

    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    try {
        if (mode == QLatin1String("report"))
            return reportMode(args);
        if (mode == QLatin1String("memory"))
            return memoryMode(args);
        if (mode == QLatin1String("memory-once"))
            return memoryOnce(args);
        if (mode == QLatin1String("lookup"))
            return lookupMode(args);
        if (mode == QLatin1String("period"))
            return periodMode(args);
        std::fprintf(stderr, "usage: bench_r101 report|memory|lookup|period [options] (see the source's header)\n");
        return 64;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_r101: %s\n", e.what());
        return 1;
    }
}
