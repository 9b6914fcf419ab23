#pragma once
// What the benchmarks share: repeated timing with a warm-up, statistics of the samples, one JSON
// object per figure on standard output, and the process's peak memory.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace Bench {

struct Figure {
    QString name;
    QString unit;
    std::vector<double> samples;
    double median() const;
    double min() const;
    double max() const;
};

// Milliseconds of wall time since an arbitrary start, with sub-millisecond resolution.
double nowMs();
// Milliseconds of CPU time of the calling thread: what the work itself costs, steadier than wall
// time on a machine other jobs share. Used for work that never waits (no event loop, no I/O
// beyond a warm file cache).
double cpuMs();

// Runs `work` once to warm up, then `runs` times, and returns the samples in CPU milliseconds
// (unit "cpu_ms").
Figure time(const QString &name, int runs, const std::function<void()> &work);

// {"name": ..., "median": ..., "min": ..., "max": ..., "unit": ..., "runs": n}
void print(const Figure &figure);
// A figure with one value.
void printValue(const QString &name, double value, const QString &unit);
// {"ratio": name, "value": v, "target": t, "met": bool}; returns whether it was met.
bool printRatio(const QString &name, double value, double target);
// A line for the human summary (standard error, so standard output stays JSON only).
void note(const QString &text);

// Peak resident memory of this process in megabytes.
double peakRssMb();

// The value of "--name VALUE" in the arguments, or fallback.
QString option(const QStringList &arguments, const QString &name, const QString &fallback = QString());

}  // namespace Bench
