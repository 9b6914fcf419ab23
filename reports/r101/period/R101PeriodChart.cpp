#include "reports/r101/period/R101PeriodChart.h"

#include "reports/r101/period/R101PeriodFigures.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>

namespace {

// Distinct colours for up to a dozen series, readable on white and on a grey printout.
const QColor kColours[] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
    QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00),
};

// Points on the day's noon, so a day sits in the middle of its own stretch of the axis.
qreal dayPosition(const QDate &day)
{
    return qreal(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch());
}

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

}  // namespace

namespace R101PeriodChart {

QChart *build(const R101PeriodFigures &figures)
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Desclassificações por 100 carcaças"));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    auto *days = new QDateTimeAxis;
    days->setFormat(QStringLiteral("dd/MM"));
    days->setTitleText(QStringLiteral("Dia do abate"));
    // Half a day of room on each side of the period.
    days->setRange(QDateTime(figures.first, QTime(0, 0)), QDateTime(figures.last.addDays(1), QTime(0, 0)));
    const qint64 length = figures.first.daysTo(figures.last) + 1;
    days->setTickCount(int(std::clamp<qint64>(length + 1, 2, 11)));
    auto *rates = new QValueAxis;
    rates->setTitleText(QStringLiteral("por 100 carcaças"));
    rates->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(rates, Qt::AlignLeft);

    double highest = 0;
    for (int c = 0; c < figures.columns.size(); ++c) {
        auto *series = new QLineSeries;
        series->setName(figures.columns.at(c).caption);
        series->setPointsVisible(true);
        QPen pen(kColours[c % int(std::size(kColours))]);
        pen.setWidthF(2.0);
        series->setPen(pen);
        for (const R101PeriodDay &day : figures.days) {
            if (const std::optional<double> rate = R101PeriodFigures::rate(day.figures.value(c), day.carcasses)) {
                series->append(dayPosition(day.date), *rate);
                highest = std::max(highest, *rate);
            }
        }
        chart->addSeries(series);
        series->attachAxis(days);
        series->attachAxis(rates);
    }
    rates->setRange(0, highest > 0 ? highest * 1.05 : 1.0);
    rates->applyNiceNumbers();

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

QImage render(const R101PeriodFigures &figures, const QList<bool> &visible, const QSizeF &sizeMm, int dotsPerInch)
{
    // Laid out at screen size (96 dots per inch), where the chart's fonts have their intended
    // size, then drawn scaled up to the picture's resolution.
    const QSizeF logical(sizeMm.width() / 25.4 * 96.0, sizeMm.height() / 25.4 * 96.0);
    const double scale = dotsPerInch / 96.0;
    QGraphicsScene scene;
    QChart *chart = build(figures);
    scene.addItem(chart);  // the scene owns it from here
    chart->setGeometry(QRectF(QPointF(0, 0), logical));
    for (int c = 0; c < visible.size(); ++c)
        setSeriesVisible(chart, c, visible.at(c));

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

}  // namespace R101PeriodChart
