#pragma once
// The yardstick of the per-lot counts: one set-based statement that computes every count of a
// day's report at once (every lot, every header row), run on the same connection as the report.
// The report's counts must not take much longer than this statement, and must be the same.

#include <QDate>
#include <QHash>
#include <QString>

class Connection;
class R101ReportData;

class R101Yardstick {
public:
    explicit R101Yardstick(Connection *connection);
    ~R101Yardstick();

    // Runs the statement for the line and day and keeps its counts.
    void run(double idLinhaProducao, const QDate &day);
    // Compares the counts the report filled (cds_Relatorio's COLUNAp of every lot, for the header
    // rows of Q_SiglasCabecalho) with the yardstick's; returns the first difference as a sentence,
    // or an empty text when they agree.
    QString differenceFrom(R101ReportData &data) const;
    int rowCount() const { return int(m_counts.size()); }

private:
    struct Impl;
    Impl *d;
    QHash<QString, double> m_counts;  // "lot|group|sigla|condemnation|not seized" -> count
};
