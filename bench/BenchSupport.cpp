#include "bench/BenchSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace Bench {

namespace {

std::vector<double> sorted(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

void printObject(const QJsonObject &object)
{
    std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

double rounded(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

}  // namespace

double Figure::median() const
{
    if (samples.empty())
        return 0;
    const auto s = sorted(samples);
    const std::size_t n = s.size();
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

double Figure::min() const
{
    return samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end());
}

double Figure::max() const
{
    return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

Figure time(const QString &name, int runs, const std::function<void()> &work)
{
    Figure figure{name, QStringLiteral("cpu_ms"), {}};
    work();
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMs();
        work();
        figure.samples.push_back(cpuMs() - start);
    }
    return figure;
}

void print(const Figure &figure)
{
    printObject({{"name", figure.name},
                 {"median", rounded(figure.median())},
                 {"min", rounded(figure.min())},
                 {"max", rounded(figure.max())},
                 {"unit", figure.unit},
                 {"runs", int(figure.samples.size())}});
}

void printValue(const QString &name, double value, const QString &unit)
{
    printObject({{"name", name},
                 {"median", rounded(value)},
                 {"min", rounded(value)},
                 {"max", rounded(value)},
                 {"unit", unit},
                 {"runs", 1}});
}

bool printRatio(const QString &name, double value, double target)
{
    const bool met = value <= target;
    printObject({{"ratio", name}, {"value", rounded(value)}, {"target", target}, {"met", met}});
    return met;
}

void note(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

QString option(const QStringList &arguments, const QString &name, const QString &fallback)
{
    const int i = arguments.indexOf(name);
    return i >= 0 && i + 1 < arguments.size() ? arguments.at(i + 1) : fallback;
}

}  // namespace Bench
