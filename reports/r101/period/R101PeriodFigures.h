#pragma once
// Report R101 over a period: for a production line and every day from a first to a last date
// that has lots, the figures of that day's R101 TOTAL row. A day's row holds its lots, the
// received head count ("Recebidos"), its carcasses (the TOTAL column: one per carcass) and, for
// each column of the downgrade group (the control points, "Sequestro", "Não Apreendidas",
// "Condenações"), the column's figure and its rate per 100 carcasses. Columns and captions are
// those of the daily report's column plan, in its order.
//
// The figures are read by three set-based statements for the whole period, whatever its length
// (the line, the column plan, the day totals with the counts), in one consistent read. The
// same read holds the days of the baseline, the 90 days before the period's first day, against
// which the control charts judge the period (R101ControlChart).

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Connection;

struct R101PeriodColumn {
    QString caption;  // as the daily report prints it over the column's figure
    QString sigla;  // the header row's key: SIGLA, CONDENACAO, NAO_APREENDIDAS
    int condenacao = 0;
    int naoApreendidas = 0;
};

struct R101PeriodDay {
    QDate date;
    int lots = 0;
    double received = 0;  // lots without a received count add nothing, as in the TOTAL row
    double carcasses = 0;
    QList<double> figures;  // one per column
};

class R101PeriodFigures {
public:
    // The days before the first day of the period that the figures are read for as well.
    static constexpr int BaselineDays = 90;

    // The longest period: one year, from a date to the day before the same date a year later.
    static QDate lastAllowedDay(const QDate &first) { return first.addYears(1).addDays(-1); }
    // Throws ModuleError with a Portuguese sentence when the dates do not make a period: invalid,
    // the last before the first, or longer than a year.
    static void checkPeriod(const QDate &first, const QDate &last);

    // Reads the figures of a line and period (checked first). Throws ModuleError when the line
    // does not exist, DatabaseError when a statement fails.
    static R101PeriodFigures load(Connection *connection, double idLinhaProducao, const QDate &first, const QDate &last);

    // Figure per 100 carcasses; nothing when the day has no carcass.
    static std::optional<double> rate(double figure, double carcasses);

    double line = 0;
    QString lineCaption;  // "id - description", as the daily report's "Linha Produção:"
    QString sif;  // the establishment text
    QDate first;
    QDate last;
    QList<R101PeriodColumn> columns;
    QList<R101PeriodDay> days;  // the days with lots, in date order
    // The days with lots of the BaselineDays days before the first, in date order.
    QList<R101PeriodDay> baseline;
    QDate baselineFirst() const { return first.addDays(-BaselineDays); }

    // The period's sums, dated with the last day.
    R101PeriodDay total() const;
};
