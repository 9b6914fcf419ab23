#include "reports/r101/R101TableFit.h"

#include "platform/report/CaptionFit.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTextItems.h"
#include "platform/report/TextMetrics.h"
#include "reports/r101/R101Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace R101TableFit {

namespace {

constexpr double kEpsilon = 1e-6;
// A text made to fit is given this much room to spare, so that no output's shaping, rounding a
// hair differently, shrinks it once more on its own.
constexpr double kSpareMm = 0.1;
constexpr double kPointStep = 0.05;
// The top of the group titles' row: what lies above it in the header is the title block.
constexpr double kTableTop = 31.75 - 0.01;

// One column as laid out and measured.
struct Measured {
    const Column *column = nullptr;
    ReportItem *frame = nullptr;
    ReportTextItem *lot = nullptr;
    ReportTextItem *total = nullptr;
    double left = 0, width = 0;  // the cell frame
    // The frame width its caption and figures need at the design size, and whether it lacks it
    // as designed (a column whose texts fit prints as designed, whatever this width).
    double need = 0;
    bool wants = false;
    double delta = 0;  // width it gains (or gives)
};

double widest(const QFont &font, const QStringList &texts)
{
    double width = 0;
    for (const QString &t : texts)
        width = std::max(width, textWidthMm(font, t));
    return width;
}

double captionPoints(const ReportTextItem *caption, const QString &text);

// The width the column's caption needs from its cell frame (the caption's frame may be wider or
// narrower than the cell frame, and changes with it), and whether it prints smaller as designed.
double captionNeed(Report &report, const Column &c, double cellWidth, bool *wants)
{
    auto *caption = report.findItem<ReportLabel>(c.caption);
    ReportItem *frame = report.findItem(c.captionFrame);
    if (!caption || !frame || !caption->isVisible())
        return 0;
    *wants = *wants || captionPoints(caption, caption->text()) < caption->font().pointSizeF() - kEpsilon;
    return textWidthMm(caption->font(), caption->text()) + 2 * CaptionPaddingMm + (cellWidth - frame->widthMm());
}

std::vector<Measured> measure(Report &report, const Table &table)
{
    std::vector<Measured> out;
    for (const Column &c : table.columns) {
        Measured m;
        m.column = &c;
        m.frame = report.findItem(c.cellFrame);
        m.lot = report.findItem<ReportTextItem>(c.lotText);
        m.total = c.totalText.isEmpty() ? nullptr : report.findItem<ReportTextItem>(c.totalText);
        if (!m.frame || !m.frame->isVisible() || !m.lot)
            continue;
        m.left = m.frame->leftMm();
        m.width = m.frame->widthMm();
        const double lots = widest(m.lot->font(), c.lotTexts);
        const double total = m.total ? textWidthMm(m.total->font(), c.total) : 0.0;
        m.wants = lots > m.lot->widthMm() + kEpsilon || (m.total && total > m.total->widthMm() + kEpsilon);
        m.need = std::max(std::max(lots, total) + 2 * FigurePaddingMm, captionNeed(report, c, m.width, &m.wants)) + kSpareMm;
        out.push_back(m);
    }
    std::sort(out.begin(), out.end(), [](const Measured &a, const Measured &b) { return a.left < b.left; });
    return out;
}

double shortOf(const Measured &m)
{
    return m.wants ? std::max(0.0, m.need - (m.width + m.delta)) : 0.0;
}

double spareOf(const Measured &m)
{
    return std::max(0.0, (m.width + m.delta) - m.need);
}

// 2.: a reason column short of width takes it from the nearest reason columns with some to spare.
void exchangeAmongReasons(std::vector<Measured> &columns)
{
    const int n = int(columns.size());
    for (int i = 0; i < n; ++i) {
        if (columns[i].column->kind != Column::Reason)
            continue;
        for (int distance = 1; distance < n && shortOf(columns[i]) > kEpsilon; ++distance) {
            for (int j : {i - distance, i + distance}) {
                if (j < 0 || j >= n || columns[j].column->kind != Column::Reason)
                    continue;
                const double take = std::min(shortOf(columns[i]), spareOf(columns[j]));
                columns[i].delta += take;
                columns[j].delta -= take;
            }
        }
    }
}

// 3.: the free width right of the table goes to the columns still short, left to right.
void takeFreeWidth(std::vector<Measured> &columns)
{
    if (columns.empty())
        return;
    double room = R101Layout::PrintableWidth - (columns.back().left + columns.back().width);
    for (Measured &m : columns) {
        if (room <= kEpsilon)
            break;
        if (m.column->kind == Column::Fixed)
            continue;
        const double take = std::min(shortOf(m), room);
        m.delta += take;
        room -= take;
    }
}

// Moves the table's items so that each column gets its new width: every edge between two
// columns' left edges keeps its place relative to them, edges right of the table move with its
// end. Only the table's own items move (the title block above it, the note and legend below
// the totals stay).
void moveColumns(Report &report, const std::vector<Measured> &columns)
{
    if (std::none_of(columns.begin(), columns.end(), [](const Measured &m) { return std::abs(m.delta) > kEpsilon; }))
        return;
    std::vector<double> from, to;
    double shift = 0;
    for (const Measured &m : columns) {
        from.push_back(m.left);
        to.push_back(m.left + shift);
        shift += m.delta;
    }
    from.push_back(columns.back().left + columns.back().width);
    to.push_back(from.back() + shift);
    auto map = [&](double x) {
        if (x < from.front())
            return x;
        for (size_t i = 0; i + 1 < from.size(); ++i) {
            if (x < from[i + 1])
                return to[i] + (x - from[i]) * (to[i + 1] - to[i]) / (from[i + 1] - from[i]);
        }
        return x + shift;
    };
    auto moveItems = [&](ReportBand *band, double top, double bottom) {
        for (ReportItem *item : band->items()) {
            if (!item->isVisible() || item->topMm() < top || item->topMm() >= bottom)
                continue;
            const QRectF r = item->geometryMm();
            const double left = map(r.left());
            item->setGeometryMm(left, r.top(), map(r.right()) - left, r.height());
        }
    };
    moveItems(report.headerBand(), kTableTop, 1e9);
    moveItems(report.detailBand(), -1e9, 1e9);
    moveItems(report.summaryBand(), -1e9, R101Layout::DetailHeight);
}

// 1.: figures too wide for their box use the frame's width, less their padding.
void widenFigureBoxes(const std::vector<Measured> &columns)
{
    for (const Measured &m : columns) {
        const QRectF frame = m.frame->geometryMm();
        const double inner = frame.width() - 2 * FigurePaddingMm;
        const bool lotsFit = widest(m.lot->font(), m.column->lotTexts) <= m.lot->widthMm() + kEpsilon;
        const bool totalFits = !m.total || textWidthMm(m.total->font(), m.column->total) <= m.total->widthMm() + kEpsilon;
        if (lotsFit && totalFits)
            continue;
        for (ReportTextItem *text : {m.lot, m.total}) {
            if (text)
                text->setGeometryMm(frame.left() + FigurePaddingMm, text->topMm(), inner, text->heightMm());
        }
    }
}

void setPoints(ReportTextItem *item, double points)
{
    if (std::abs(item->font().pointSizeF() - points) < kEpsilon)
        return;
    QFont font = item->font();
    font.setPointSizeF(points);
    item->setFont(font);
}

// The size a caption prints at in its cell, as the engine fits it there (CaptionFit), or in its
// own box when it has no cell.
double captionPoints(const ReportTextItem *caption, const QString &text)
{
    const double points = caption->font().pointSizeF();
    const ReportItem *cell = caption->cell();
    if (!cell || !cell->isVisible())
        return caption->autoSize() ? points : fittingPoints(caption->font(), text, caption->widthMm());
    const QRectF frame = cell->geometryMm();
    const double width = textWidthMm(caption->font(), text);
    double left = caption->leftMm();
    if (caption->autoSize())
        left = caption->geometryMm().center().x() - width / 2;
    else if (width > caption->widthMm() + kEpsilon)
        left = frame.left() - 1;  // a fixed box too narrow for it: fitted in the cell
    else if (caption->alignment() & Qt::AlignHCenter)
        left = caption->leftMm() + (caption->widthMm() - width) / 2;
    else if (caption->alignment() & Qt::AlignRight)
        left = caption->geometryMm().right() - width;
    if (left >= frame.left() - kEpsilon && left + width <= frame.right() + kEpsilon)
        return points;
    const QRectF inner = frame.adjusted(CaptionPaddingMm, 0.2, -CaptionPaddingMm, -0.2);
    return CaptionFit::fit(caption->font(), text, inner.width(), inner.height()).font.pointSizeF();
}

void fitSizes(Report &report, const Table &table, const std::vector<Measured> &columns)
{
    // Each column of lot rows at the size its widest text needs.
    for (const Measured &m : columns) {
        double points = m.lot->font().pointSizeF();
        for (const QString &t : m.column->lotTexts)
            points = std::min(points, fittingPoints(m.lot->font(), t, m.lot->widthMm()));
        setPoints(m.lot, points);
    }

    // The totals row at the size its widest figure needs.
    std::vector<ReportTextItem *> totals;
    double points = 1e9;
    for (const Measured &m : columns) {
        if (!m.total || !m.total->isVisible())
            continue;
        totals.push_back(m.total);
        points =
            std::min({points, m.total->font().pointSizeF(), fittingPoints(m.total->font(), m.column->total, m.total->widthMm())});
    }
    for (const QString &name : table.totalsRowLabels) {
        if (auto *label = report.findItem<ReportTextItem>(name); label && label->isVisible())
            totals.push_back(label);
    }
    for (ReportTextItem *item : totals) {
        if (points < item->font().pointSizeF())
            setPoints(item, points);
    }

    // Each caption row at the size its tightest caption prints at.
    for (const QStringList &row : table.captionRows) {
        std::vector<ReportLabel *> captions;
        double rowPoints = 1e9;
        for (const QString &name : row) {
            auto *caption = report.findItem<ReportLabel>(name);
            if (!caption || !caption->isVisible() || caption->text().isEmpty())
                continue;
            captions.push_back(caption);
            rowPoints = std::min(rowPoints, captionPoints(caption, caption->text()));
        }
        for (ReportLabel *caption : captions) {
            if (rowPoints < caption->font().pointSizeF() - kEpsilon) {
                // The box of an auto-sized caption follows its font; its centre stays.
                const double centre = caption->geometryMm().center().x();
                setPoints(caption, rowPoints);
                if (caption->autoSize())
                    caption->setLeftMm(centre - caption->widthMm() / 2);
            }
        }
    }
}

}  // namespace

double fittingPoints(const QFont &font, const QString &text, double widthMm)
{
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    const double width = textWidthMm(font, text);
    if (width <= widthMm + kEpsilon)
        return points;
    const double fitted = std::floor(points * std::max(0.0, widthMm - kSpareMm) / width / kPointStep) * kPointStep;
    return std::max(CaptionFit::kSmallestPoints, std::min(points, fitted));
}

void apply(Report &report, const Table &table)
{
    std::vector<Measured> columns = measure(report, table);
    if (columns.empty())
        return;
    exchangeAmongReasons(columns);
    takeFreeWidth(columns);
    moveColumns(report, columns);
    widenFigureBoxes(columns);
    fitSizes(report, table, columns);
}

}  // namespace R101TableFit
