#include "reports/r101/period/R101PeriodChart.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/DataSet.h"
#include "reports/r101/period/R101PeriodFigures.h"

#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Distinct colours for up to a dozen series, readable on white and on a grey printout.
const QColor kColours[] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
    QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00),
};

// About this many dates under the axis at most, so they stay readable.
constexpr int kMostLabels = 12;

QLineSeries *seriesAt(const QChart *chart, int column)
{
    const QList<QAbstractSeries *> all = chart->series();
    return column >= 0 && column < all.size() ? qobject_cast<QLineSeries *>(all.at(column)) : nullptr;
}

// A hidden series keeps its legend marker, drawn faded, so it can be shown again from there.
void fadeMarker(QChart *chart, QAbstractSeries *series, bool visible)
{
    for (QLegendMarker *marker : chart->legend()->markers(series)) {
        marker->setVisible(true);
        const qreal alpha = visible ? 1.0 : 0.3;
        QColor label = marker->labelBrush().color();
        label.setAlphaF(alpha);
        marker->setLabelBrush(label);
        QBrush brush = marker->brush();
        QColor fill = brush.color();
        fill.setAlphaF(alpha);
        brush.setColor(fill);
        marker->setBrush(brush);
        QPen pen = marker->pen();
        QColor line = pen.color();
        line.setAlphaF(alpha);
        pen.setColor(line);
        marker->setPen(pen);
    }
}

// The rate axis from 0 to a little above the highest point shown.
void fitRates(QChart *chart)
{
    const QList<QAbstractAxis *> axes = chart->axes(Qt::Vertical);
    auto *rates = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(axes.first());
    if (!rates)
        return;
    const double highest = R101PeriodChart::highestShown(chart);
    rates->setRange(0, highest > 0 ? highest * 1.05 : 1.0);
    rates->applyNiceNumbers();
}

// The first days of the weeks or months (or every day) of the period, as offsets.
QList<int> bucketStarts(const QDate &first, const QDate &last, R101PeriodGrouping grouping)
{
    QList<int> out;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const bool starts = d == first || grouping == R101PeriodGrouping::Day
            || (grouping == R101PeriodGrouping::Week && d.dayOfWeek() == Qt::Sunday)
            || (grouping == R101PeriodGrouping::Month && d.day() == 1);
        if (starts)
            out << int(first.daysTo(d));
    }
    return out;
}

}  // namespace

namespace R101PeriodChart {

QString subject(const R101PeriodFigures &figures)
{
    const FormatSettings &fs = FormatSettings::global();
    const QString line =
        figures.lineCaption.isEmpty() ? QStringLiteral("linha %1").arg(fs.floatToText(figures.line)) : figures.lineCaption;
    return QStringLiteral("%1, %2 a %3").arg(line, fs.formatDate(figures.first), fs.formatDate(figures.last));
}

double dayPosition(const QDate &periodFirst, const QDate &day)
{
    return double(periodFirst.daysTo(day));
}

QString pointText(const R101PeriodFigures &figures, R101PeriodGrouping grouping, const R101PeriodRow &row, int column)
{
    const double figure = row.sums.figures.value(column);
    const std::optional<double> rate = R101PeriodFigures::rate(figure, row.sums.carcasses);
    QString when = R101PeriodRows::longLabel(row, grouping);
    when[0] = when[0].toUpper();
    return QStringLiteral("%1 - %2: %3 em %4 carcaça(s) = %5 por 100 carcaças")
        .arg(when, figures.columns.value(column).caption,
             Field::formatValue(figure, DataType::Double, QStringLiteral("#,0.0;-#,0.0")),
             Field::formatValue(row.sums.carcasses, DataType::Double, QStringLiteral("#,0;-#,0")),
             rate ? Field::formatValue(*rate, DataType::Double, QStringLiteral("#,0.00;-#,0.00")) : QStringLiteral("-"));
}

int nearestRow(const QList<R101PeriodRow> &rows, const QDate &periodFirst, double x)
{
    int best = -1;
    double distance = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const double d = std::abs(dayPosition(periodFirst, rows.at(r).first) - x);
        if (best < 0 || d < distance) {
            best = r;
            distance = d;
        }
    }
    return best;
}

QCategoryAxis *dayAxis(const QDate &first, const QDate &last, double min, double max, const QList<int> &labelled,
                       R101PeriodGrouping grouping)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(min, max);
    // Each label ends a category; the first one's starts below the axis.
    axis->setStartValue(min - 1);
    const bool withYear = grouping == R101PeriodGrouping::Month || first.year() != last.year();
    const QString format = grouping == R101PeriodGrouping::Month ? QStringLiteral("MM/yyyy")
        : withYear                                               ? QStringLiteral("dd/MM/yyyy")
                                                                 : QStringLiteral("dd/MM");
    // Longer dates take more room: fewer of them.
    const qsizetype most = withYear ? kMostLabels * 2 / 3 : kMostLabels;
    const qsizetype step = std::max<qsizetype>(1, (labelled.size() + most - 1) / most);
    for (qsizetype i = 0; i < labelled.size(); i += step)
        axis->append(first.addDays(labelled.at(i)).toString(format), labelled.at(i));
    axis->setTitleText(grouping == R101PeriodGrouping::Day ? QStringLiteral("Dia do abate") : R101PeriodRows::name(grouping));
    return axis;
}

QChart *build(const R101PeriodFigures &figures, R101PeriodGrouping grouping)
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Desclassificações por 100 carcaças - %1").arg(subject(figures)));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    // Exactly the period: its first day at the left edge, its last at the right; a single day in
    // the middle of the axis.
    const double length = double(figures.first.daysTo(figures.last));
    const double min = length > 0 ? 0.0 : -0.5;
    const double max = length > 0 ? length : 0.5;
    QCategoryAxis *days =
        dayAxis(figures.first, figures.last, min, max, bucketStarts(figures.first, figures.last, grouping), grouping);
    auto *rates = new QValueAxis;
    rates->setTitleText(QStringLiteral("por 100 carcaças"));
    rates->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(rates, Qt::AlignLeft);

    const QList<R101PeriodRow> rows = R101PeriodRows::of(figures, grouping);
    for (int c = 0; c < figures.columns.size(); ++c) {
        auto *series = new QLineSeries;
        series->setName(figures.columns.at(c).caption);
        QPen pen(kColours[c % int(std::size(kColours))]);
        pen.setWidthF(2.0);
        series->setPen(pen);
        for (const R101PeriodRow &row : rows) {
            if (const std::optional<double> rate = R101PeriodFigures::rate(row.sums.figures.value(c), row.sums.carcasses))
                series->append(dayPosition(figures.first, row.first), *rate);
        }
        series->setPointsVisible(series->count() <= MarkedPointsUpTo);
        chart->addSeries(series);
        series->attachAxis(days);
        series->attachAxis(rates);
        QObject::connect(series, &QLineSeries::hovered, chart, [figures, grouping, rows, c](const QPointF &point, bool state) {
            const int r = nearestRow(rows, figures.first, point.x());
            if (state && r >= 0)
                QToolTip::showText(QCursor::pos(), pointText(figures, grouping, rows.at(r), c));
            else
                QToolTip::hideText();
        });
    }
    fitRates(chart);

    for (QLegendMarker *marker : chart->legend()->markers()) {
        QObject::connect(marker, &QLegendMarker::clicked, chart, [chart, marker] {
            QAbstractSeries *series = marker->series();
            setSeriesVisible(chart, int(chart->series().indexOf(series)), !series->isVisible());
        });
    }
    return chart;
}

void setSeriesVisible(QChart *chart, int column, bool visible)
{
    QLineSeries *series = seriesAt(chart, column);
    if (!series)
        return;
    series->setVisible(visible);
    fadeMarker(chart, series, visible);
    fitRates(chart);
}

bool isSeriesVisible(const QChart *chart, int column)
{
    const QLineSeries *series = seriesAt(chart, column);
    return series && series->isVisible();
}

QList<bool> visibleSeries(const QChart *chart)
{
    QList<bool> out;
    for (const QAbstractSeries *series : chart->series())
        out << series->isVisible();
    return out;
}

double highestShown(const QChart *chart)
{
    double highest = 0;
    for (const QAbstractSeries *s : chart->series()) {
        const auto *xy = qobject_cast<const QXYSeries *>(s);
        if (!xy || !xy->isVisible())
            continue;
        for (const QPointF &p : xy->points())
            highest = std::max(highest, p.y());
    }
    return highest;
}

QImage renderChart(QChart *chart, const QSizeF &sizeMm, int dotsPerInch)
{
    // Laid out at screen size (96 dots per inch), where the chart's fonts have their intended
    // size, then drawn scaled up to the picture's resolution.
    const QSizeF logical(sizeMm.width() / 25.4 * 96.0, sizeMm.height() / 25.4 * 96.0);
    const double scale = dotsPerInch / 96.0;
    QGraphicsScene scene;
    scene.addItem(chart);  // the scene owns it from here
    chart->setGeometry(QRectF(QPointF(0, 0), logical));

    QImage image((logical * scale).toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), logical * scale), QRectF(QPointF(0, 0), logical));
    painter.end();
    return image;
}

QImage render(const R101PeriodFigures &figures, const QList<bool> &visible, const QSizeF &sizeMm, int dotsPerInch,
              R101PeriodGrouping grouping)
{
    QChart *chart = build(figures, grouping);
    for (int c = 0; c < visible.size(); ++c)
        setSeriesVisible(chart, c, visible.at(c));
    return renderChart(chart, sizeMm, dotsPerInch);
}

}  // namespace R101PeriodChart
