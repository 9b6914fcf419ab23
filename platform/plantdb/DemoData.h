#pragma once
// Deterministic demo content for a plant database: three companies, their production lines,
// export destinations, control points, and days of slaughter lots with carcasses, anomaly
// histories and typifications. The same options and seed always give the same rows.
//
// Every day the main line gets at least one carcass of each case the R101 counts distinguish (a
// downgrade at each control point, whole and half, corral origins, each kind of condemnation
// first seen at the final inspection, late condemnations that do not count, side-B only
// destinations, missing origins), spread over the day, so any day the demo shows is a complete
// example; the other lines get the commonest of those cases, and the rest of the carcasses
// follow realistic proportions. Some lots and carcasses carry the time of day they were
// slaughtered, as rows stamped with the clock do on a plant's Oracle; the others the bare date.

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

struct sqlite3;

struct DemoOptions {
    int days = 5;  // days with lots, ending on endDate (every day, Sundays included)
    int lotsPerDay = 8;  // lots a day on the main line; the other lines get a few each
    int carcassesPerLot = 30;  // mean carcasses per lot
    quint64 seed = 101;
    QDate endDate;  // invalid: today
    int historyDays = 0;  // further days before those, Sundays off, lots varying a little
    int extraDestinations = 0;  // further export destinations with lots of their own (up to 5)
    // A spike for the control charts to find (none while spikeDay is invalid): from spikeDay, for
    // spikeDays days, about spikePercent per cent of the main line's carcasses lose their
    // destination at control point spikePoint (one of spikePoints()), on top of the usual
    // downgrades. The other days and lines are the same rows as without it.
    QDate spikeDay;
    int spikeDays = 1;
    QString spikePoint = QStringLiteral("VIS");
    int spikePercent = 10;
    static QStringList spikePoints();  // "PE", "VIS", "MIC", "EXP"

    // About 120 lots and 6,000 carcasses on the main line on the last day, after a year of
    // history of the same size, with 22 header rows (five further destinations).
    static DemoOptions heavy();

    // The last day with lots.
    QDate lastDay() const;
};

class DemoData {
public:
    // Demo log-ins. These passwords exist for the demo only; the database stores salted hashes.
    static constexpr const char *DemoUser = "R101";
    static constexpr const char *DemoPassword = "r101demo";  // permitted on every company
    static constexpr const char *VisitorUser = "VISITANTE";
    static constexpr const char *VisitorPassword = "visitante";  // permitted on company 2 only
    static constexpr const char *RoleName = "ZELAN_USER";
    static constexpr const char *DemoRolePassword = "ZELANUSERDEMO2026ROLEPASSWD01";

    // The line the demo is meant to be looked at on: company 1's first active slaughter line.
    static constexpr qint64 MainLine = 1;

    // Creates a complete demo database at path, building it beside the target under a name no
    // other run uses and renaming it over the target only when it is complete (an old database
    // stays until then). Throws ModuleError when the file exists and replaceExisting is false,
    // or when anything fails (no partial file is left, the old database is kept).
    static void createFile(const QString &path, const DemoOptions &options, bool replaceExisting = false);

    // Writes the demo rows into an open database whose tables exist and are empty; the caller
    // owns the transaction.
    static void fill(sqlite3 *db, const DemoOptions &options);
};
