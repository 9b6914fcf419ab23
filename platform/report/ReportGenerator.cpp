#include "platform/report/ReportGenerator.h"

#include "platform/report/CaptionFit.h"
#include "platform/report/MeetingFrames.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportPipeline.h"
#include "platform/report/ReportSubReport.h"
#include "platform/report/ReportTextItems.h"
#include "platform/report/ReportValueFormat.h"
#include "platform/report/TextMetrics.h"
#include "platform/core/FormatSettings.h"

#include <algorithm>

namespace {

constexpr double kEpsilon = 1e-6;
constexpr double kPointMm = 25.4 / 72.0;
// Room kept between a fitted text and its cell's border lines: the frame's own line and a
// neighbour's, which may overlap the cell's edge, with a visible gap left.
constexpr double kCellPaddingMm = 0.5;
constexpr double kCellPaddingTopMm = 0.2;

enum StyleRole { MainStyle, FillStyle, FittedStyle };

// Thrown when the page sink asks to stop, to leave the generation from any depth.
struct GenerationStopped {};

QRgb rgbaOrNone(const QColor &color)
{
    return color.isValid() ? color.rgba() : 0;
}

// Calls `print` for every row of the report's pipeline, or once when it has none.
template <class Print>
void forEachRow(Report &report, Print print)
{
    ReportPipeline *pipeline = report.pipeline();
    if (!pipeline) {
        print();
        return;
    }
    for (; !pipeline->eof(); pipeline->next())
        print();
}

}  // namespace

double ReportGenerator::BandOutput::height() const
{
    if (rows.empty())
        return items.height;
    return std::max(items.height, rowTops.back() + rows.back().height);
}

ReportGenerator::ReportGenerator(Report &report) : m_report(report), m_format(FormatSettings::global()) {}

std::shared_ptr<ReportDocument> ReportGenerator::run()
{
    m_document = std::make_shared<ReportDocument>(m_report.pageSizeMm());
    generate();
    return m_document;
}

int ReportGenerator::run(const PageSink &sink)
{
    m_document = std::make_shared<ReportDocument>(m_report.pageSizeMm(), true);
    m_sink = sink;
    try {
        generate();
    } catch (const GenerationStopped &) {
        return -1;
    }
    return m_document->pageCount();
}

void ReportGenerator::generate()
{
    m_now = m_report.printDateTime().isValid() ? m_report.printDateTime() : QDateTime::currentDateTime();
    if (m_report.beforePrint)
        m_report.beforePrint();
    m_calcs = calcsOf(m_report);
    for (ReportDataCalc *calc : m_calcs)
        calc->m_value = 0;

    ReportPipeline *pipeline = m_report.pipeline();
    if (pipeline) {
        pipeline->first();
        if (pipeline->eof()) {
            m_document->newPage();  // no data: one blank page
            handOver();
            m_document->finish();
            return;
        }
    }
    startPage();
    printBodyBand(m_report.titleBand());
    for (int printed = 1;; ++printed) {
        forEachRow(m_report, [this] { printDetail(m_report); });
        printBodyBand(m_report.summaryBand());
        if (!m_report.printAgain || !m_report.printAgain(printed))
            break;
        // The rows once more, on a page of their own, under the header as the report now has it.
        newPage();
        for (ReportDataCalc *calc : m_calcs)
            calc->m_value = 0;
        if (pipeline)
            pipeline->first();
    }
    finishPage();
    m_document->finish();
}

QString ReportGenerator::pageNumberText(const ReportSystemVariable *variable) const
{
    const int number = m_pageNumber + (variable->variable() == ReportSystemVariable::NextPageNumber ? 1 : 0);
    const QString text = QString::number(number);
    return variable->displayFormat().isEmpty() ? text : variable->displayFormat().arg(text);
}

void ReportGenerator::handOver()
{
    if (!m_sink)
        return;
    const int index = m_document->pageCount() - 1;
    if (!m_sink(*m_document, index))
        throw GenerationStopped();
    m_document->releasePage(index);
}

void ReportGenerator::startPage()
{
    ++m_pageNumber;
    if (m_report.pageStarted)
        m_report.pageStarted(m_pageNumber);
    m_document->newPage();
    const QMarginsF margins = m_report.marginsMm();
    const ReportBand *footer = m_report.footerBand();
    m_y = margins.top();
    m_bodyBottom = m_report.pageSizeMm().height() - margins.bottom() - (footer->isVisible() ? footer->heightMm() : 0.0);
    m_pageHasBody = false;
    ReportBand *header = m_report.headerBand();
    if (runBeforePrint(header)) {
        const Block block = flatten(layoutBand(header, margins.left()));
        place(block, m_y);
        m_y += block.height;
    }
    m_bodyTop = m_y;
}

void ReportGenerator::finishPage()
{
    ReportBand *footer = m_report.footerBand();
    if (runBeforePrint(footer)) {
        const QMarginsF margins = m_report.marginsMm();
        place(flatten(layoutBand(footer, margins.left())),
              m_report.pageSizeMm().height() - margins.bottom() - footer->heightMm());
    }
    handOver();
}

void ReportGenerator::newPage()
{
    finishPage();
    startPage();
}

bool ReportGenerator::fits(double height) const
{
    return m_y + height <= m_bodyBottom + kEpsilon;
}

bool ReportGenerator::runBeforePrint(ReportBand *band)
{
    if (!band->isVisible())
        return false;
    if (band->beforePrint)
        band->beforePrint();
    return band->isVisible();  // the event may hide it
}

void ReportGenerator::printDetail(Report &report)
{
    ReportBand *band = report.detailBand();
    if (!runBeforePrint(band))
        return;
    // Sums include the row being printed, so a sum in the detail band is a running total.
    accumulate(m_calcs, report.pipeline());
    breakPageFor(band);
    placeBodyBand(layoutBand(band, m_report.marginsMm().left()));
}

void ReportGenerator::printBodyBand(ReportBand *band)
{
    if (!runBeforePrint(band))
        return;
    breakPageFor(band);
    placeBodyBand(layoutBand(band, m_report.marginsMm().left()));
}

void ReportGenerator::breakPageFor(const ReportBand *band)
{
    if (band->startsNewPage() && m_pageHasBody)
        newPage();
}

void ReportGenerator::placeBodyBand(BandOutput output)
{
    const double height = output.height();
    if (height <= 0 && output.items.ops.empty())
        return;
    auto placeWhole = [&] {
        place(flatten(output), m_y);
        m_y += height;
        m_pageHasBody = true;
    };
    if (fits(height))
        return placeWhole();
    // Content taller than a whole page is not moved: a plain band prints anyway (cut by the
    // footer), sub-report rows flow on over the next pages.
    const bool fitsFreshPage = m_bodyTop + height <= m_bodyBottom + kEpsilon;
    if ((output.rows.empty() || output.keepTogether) && fitsFreshPage) {
        if (m_pageHasBody)
            newPage();
        return placeWhole();
    }
    if (output.rows.empty())
        return placeWhole();
    if (m_pageHasBody && !fits(output.rowTops.front() + output.rows.front().height))
        newPage();

    // The band's own items stay where they are; the rows continue on the next pages.
    const double top = m_y;
    place(output.items, top);
    m_pageHasBody = true;
    double itemsBottom = top + output.items.height;
    double cursor = top + output.rowTops.front();
    double rowsTop = top;
    for (const Block &row : output.rows) {
        if (cursor + row.height > m_bodyBottom + kEpsilon && cursor > rowsTop + kEpsilon) {
            newPage();
            m_pageHasBody = true;
            cursor = rowsTop = m_y;
            itemsBottom = 0;
        }
        place(row, cursor);
        cursor += row.height;
    }
    m_y = std::max(itemsBottom, cursor);
}

ReportGenerator::BandOutput ReportGenerator::layoutBand(ReportBand *band, double originX)
{
    BandOutput out;
    ReportPipeline *pipeline = band->report()->pipeline();
    // Frames that meet print their shared borders on one line; texts fitted into a frame fit
    // it as it prints.
    const BandFrames &frames = framesOf(band, originX);
    double rowsEnd = 0;
    for (ReportItem *item : band->items()) {
        if (!item->isVisible())
            continue;
        if (auto *sub = qobject_cast<ReportSubReport *>(item)) {
            std::vector<Block> rows = childRows(*sub->childReport(), originX + sub->leftMm());
            if (rows.empty())
                continue;
            double top = std::max(sub->topMm(), rowsEnd);
            for (Block &row : rows) {
                out.rowTops.push_back(top);
                top += row.height;
                out.rows.push_back(std::move(row));
            }
            rowsEnd = top;
            out.keepTogether = out.keepTogether || sub->keepTogether();
            continue;
        }
        addItem(out.items, item, originX, pipeline, frames);
    }
    double height = band->heightMm();
    if (band->canGrow()) {
        for (const PendingOp &op : out.items.ops)
            height = std::max(height, op.rect.bottom());
    }
    out.items.height = height;
    return out;
}

const ReportGenerator::BandFrames &ReportGenerator::framesOf(const ReportBand *band, double originX)
{
    // A band prints the same frames row after row: they are joined again only when the band's
    // frames changed since its last row (an event may move or hide one).
    std::vector<const ReportItem *> &items = m_frameItems;
    std::vector<QRectF> &designed = m_frameRects;
    items.clear();
    designed.clear();
    for (const ReportItem *item : band->items()) {
        auto *shape = qobject_cast<const ReportShape *>(item);
        if (shape && shape->isVisible() && shape->hasBorder() && shape->borderWidthMm() > 0) {
            items.push_back(shape);
            designed.push_back(shape->geometryMm().translated(originX, 0));
        }
    }
    BandFrames &frames = m_bandFrames[band];
    if (frames.items != items || frames.designed != designed) {
        frames.items = items;
        frames.designed = designed;
        frames.rects = designed;
        MeetingFrames::join(frames.rects);
    }
    return frames;
}

QRectF ReportGenerator::BandFrames::rectOf(const ReportItem *item, double originX) const
{
    const auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end())
        return rects[size_t(it - items.begin())];
    return item->geometryMm().translated(originX, 0);
}

std::vector<ReportGenerator::Block> ReportGenerator::childRows(Report &child, double originX)
{
    if (child.beforePrint)
        child.beforePrint();
    const std::vector<ReportDataCalc *> calcs = calcsOf(child);
    for (ReportDataCalc *calc : calcs)
        calc->m_value = 0;
    ReportPipeline *pipeline = child.pipeline();
    if (pipeline) {
        pipeline->first();
        if (pipeline->eof())
            return {};
    }
    std::vector<Block> rows;
    auto add = [&](ReportBand *band) { rows.push_back(flatten(layoutBand(band, originX))); };
    if (runBeforePrint(child.titleBand()))
        add(child.titleBand());
    forEachRow(child, [&] {
        if (!runBeforePrint(child.detailBand()))
            return;
        accumulate(calcs, pipeline);
        add(child.detailBand());
    });
    if (runBeforePrint(child.summaryBand()))
        add(child.summaryBand());
    return rows;
}

ReportGenerator::Block ReportGenerator::flatten(BandOutput output) const
{
    Block block = std::move(output.items);
    for (size_t i = 0; i < output.rows.size(); ++i) {
        for (PendingOp &op : output.rows[i].ops) {
            op.rect.translate(0, output.rowTops[i]);
            op.origin.ry() += output.rowTops[i];
            block.ops.push_back(std::move(op));
        }
    }
    block.height = output.height();
    return block;
}

void ReportGenerator::place(const Block &block, double y)
{
    if (block.ops.empty())
        return;
    std::vector<DisplayOp> ops;
    ops.reserve(block.ops.size());
    std::vector<quint32> texts;
    for (const PendingOp &p : block.ops) {
        QRectF r = p.rect;
        QString numberText;
        if (p.pageNumber) {
            numberText = pageNumberText(p.pageNumber);
            const double width = p.pageNumber->autoSize() ? textWidthMm(p.pageNumber->font(), numberText) : 0.0;
            const QRectF textRect = p.pageNumber->textRectMm(width).translated(p.origin);
            r = QRectF(textRect.left(), r.top(), textRect.width(), r.height());
        }
        DisplayOp op;
        op.x = float(r.x());
        op.y = float(r.y());
        op.w = float(r.width());
        op.h = float(r.height());
        op.name = p.name;
        op.image = p.image;
        op.style = p.style;
        op.kind = p.kind;
        if (p.kind == PageElement::Text)
            texts.push_back(m_document->internPageText(p.pageNumber ? numberText : p.text));
        ops.push_back(op);
    }
    m_document->addBand(m_document->internLayout(ops), float(y), texts);
}

void ReportGenerator::addItem(Block &block, ReportItem *item, double originX, ReportPipeline *pipeline, const BandFrames &frames)
{
    if (auto *textItem = qobject_cast<const ReportTextItem *>(item)) {
        auto *variable = qobject_cast<const ReportSystemVariable *>(item);
        if (variable
            && (variable->variable() == ReportSystemVariable::PageNumber
                || variable->variable() == ReportSystemVariable::NextPageNumber)) {
            // A page number is only known where its band lands (place()).
            addText(block, textItem, QStringLiteral("0"), originX, frames);
            PendingOp &op = block.ops.back();
            op.pageNumber = variable;
            op.origin = QPointF(originX, 0);
            return;
        }
        addText(block, textItem, textOf(textItem, pipeline), originX, frames);
        return;
    }

    PendingOp op;
    op.name = m_document->internString(item->objectName());
    const QRectF box = item->geometryMm().translated(originX, 0);
    if (auto *shape = qobject_cast<const ReportShape *>(item)) {
        DisplayStyle style;
        style.color = shape->borderColor().rgba();
        style.penWidthMm = shape->hasBorder() ? float(shape->borderWidthMm()) : 0.0f;
        style.fill = rgbaOrNone(shape->fillColor());
        op.kind = PageElement::Rectangle;
        op.rect = frames.rectOf(item, originX);
        op.style = styleFor(item, MainStyle, style).index;
    } else if (auto *line = qobject_cast<const ReportLine *>(item)) {
        DisplayStyle style;
        style.color = line->color().rgba();
        style.penWidthMm = float(line->weight() * kPointMm);
        // The line lies inside the box, along the chosen edge.
        const double half = style.penWidthMm / 2;
        switch (line->position()) {
        case ReportLine::Top:
            op.rect = QRectF(QPointF(box.left(), box.top() + half), QPointF(box.right(), box.top() + half));
            break;
        case ReportLine::Bottom:
            op.rect = QRectF(QPointF(box.left(), box.bottom() - half), QPointF(box.right(), box.bottom() - half));
            break;
        case ReportLine::Left:
            op.rect = QRectF(QPointF(box.left() + half, box.top()), QPointF(box.left() + half, box.bottom()));
            break;
        case ReportLine::Right:
            op.rect = QRectF(QPointF(box.right() - half, box.top()), QPointF(box.right() - half, box.bottom()));
            break;
        }
        op.kind = PageElement::Line;
        op.style = styleFor(item, MainStyle, style).index;
    } else if (auto *image = qobject_cast<const ReportImage *>(item)) {
        if (image->picture().isNull())
            return;
        op.kind = PageElement::Image;
        op.rect = image->pictureRectMm().translated(originX, 0);
        op.image = m_document->internImage(image->picture());
    } else {
        return;
    }
    block.ops.push_back(std::move(op));
}

void ReportGenerator::addText(Block &block, const ReportTextItem *item, const QString &text, double originX,
                              const BandFrames &frames)
{
    DisplayStyle style;
    style.font = item->font();
    style.alignment = quint16(item->alignment());
    style.color = item->textColor().rgba();
    const CachedStyle &cached = styleFor(item, MainStyle, style);
    const quint16 styleIndex = cached.index;
    const double lineHeight = cached.lineHeightMm;

    const double width = item->autoSize() ? textWidthMm(item->font(), text) : 0.0;
    QRectF r = item->textRectMm(width).translated(originX, 0);
    // A box lower than the font would cut the text's descenders.
    r.setHeight(std::max(r.height(), lineHeight));
    const quint32 name = m_document->internString(item->objectName());
    if (!item->isTransparent()) {
        DisplayStyle fill;
        fill.fill = rgbaOrNone(item->fillColor());
        PendingOp op;
        op.kind = PageElement::Rectangle;
        op.rect = r;
        op.name = name;
        op.style = styleFor(item, FillStyle, fill).index;
        block.ops.push_back(std::move(op));
    }
    if (text.isEmpty())
        return;
    if (item->cell()) {
        const QRectF cell = frames.rectOf(item->cell(), originX);
        if (!fitsItsCell(item, text, r, width, cell)) {
            addFittedText(block, item, text, cell, name);
            return;
        }
    }
    auto addLine = [&](const QString &line) {
        PendingOp op;
        op.kind = PageElement::Text;
        op.rect = r;
        op.name = name;
        op.style = styleIndex;
        op.text = line;
        block.ops.push_back(std::move(op));
    };
    if (!item->wordWrap())
        return addLine(text);
    // As many lines as a word-wrapped item needs, one below the other.
    for (const QString &line : item->linesFor(text)) {
        addLine(line);
        r.translate(0, lineHeight);
    }
}

bool ReportGenerator::fitsItsCell(const ReportTextItem *item, const QString &text, const QRectF &box, double autoWidth,
                                  const QRectF &cell) const
{
    const double width = item->autoSize() ? autoWidth : textWidthMm(item->font(), text);
    double left = box.left();
    if (!item->autoSize()) {
        // A fixed box shrinks or cuts what it cannot hold (the page walk's rule), whatever the cell.
        if (width > box.width() + 1 / kLayoutUnitsPerMm)
            return false;
        if (item->alignment() & Qt::AlignRight)
            left = box.right() - width;
        else if (item->alignment() & Qt::AlignHCenter)
            left = box.left() + (box.width() - width) / 2;
    }
    return left >= cell.left() - kEpsilon && left + width <= cell.right() + kEpsilon;
}

void ReportGenerator::addFittedText(Block &block, const ReportTextItem *item, const QString &text, const QRectF &cell,
                                    quint32 name)
{
    const QRectF inner = cell.adjusted(kCellPaddingMm, kCellPaddingTopMm, -kCellPaddingMm, -kCellPaddingTopMm);
    const FittedCaption fitted = CaptionFit::fit(item->font(), text, inner.width(), inner.height());
    DisplayStyle style;
    style.font = fitted.font;
    style.alignment = quint16(item->alignment());
    style.color = item->textColor().rgba();
    const quint16 styleIndex = styleFor(item, FittedStyle, style).index;
    // The lines sit together in the middle of the cell.
    double y = cell.center().y() - fitted.lines.size() * fitted.lineHeightMm / 2;
    for (const QString &line : fitted.lines) {
        PendingOp op;
        op.kind = PageElement::Text;
        op.rect = QRectF(inner.left(), y, inner.width(), fitted.lineHeightMm);
        op.name = name;
        op.style = styleIndex;
        op.text = line;
        block.ops.push_back(std::move(op));
        y += fitted.lineHeightMm;
    }
}

QString ReportGenerator::textOf(const ReportTextItem *item, ReportPipeline *pipeline) const
{
    if (auto *label = qobject_cast<const ReportLabel *>(item))
        return label->text();
    if (auto *data = qobject_cast<const ReportDataText *>(item)) {
        if (data->fieldName().isEmpty() || !pipeline)
            return {};
        return formatReportValue(pipeline->value(data->fieldName()), data->displayFormat(), m_format);
    }
    if (auto *calc = qobject_cast<const ReportDataCalc *>(item))
        return formatReportValue(QVariant(calc->value()), calc->displayFormat(), m_format);
    if (auto *variable = qobject_cast<const ReportSystemVariable *>(item)) {
        switch (variable->variable()) {
        case ReportSystemVariable::PrintDateTime:
            return variable->displayFormat().isEmpty() ? m_format.formatDateTime(m_now)
                                                       : m_format.formatWithMask(variable->displayFormat(), m_now);
        case ReportSystemVariable::PrintDate:
            return variable->displayFormat().isEmpty() ? m_format.formatDate(m_now.date())
                                                       : m_format.formatWithMask(variable->displayFormat(), m_now);
        case ReportSystemVariable::PageNumber:
        case ReportSystemVariable::NextPageNumber:
            return pageNumberText(variable);
        }
    }
    return {};
}

const ReportGenerator::CachedStyle &ReportGenerator::styleFor(const ReportItem *item, int role, const DisplayStyle &style)
{
    const auto key = qMakePair(item, role);
    auto it = m_styles.find(key);
    if (it != m_styles.end() && it->style == style)
        return *it;
    CachedStyle cached;
    cached.style = style;
    cached.index = m_document->internStyle(style);
    cached.lineHeightMm = role == MainStyle ? lineHeightMm(style.font) : 0.0;
    return *m_styles.insert(key, cached);
}

std::vector<ReportDataCalc *> ReportGenerator::calcsOf(const Report &report)
{
    std::vector<ReportDataCalc *> calcs;
    for (int kind = ReportBand::Title; kind <= ReportBand::Footer; ++kind) {
        for (ReportItem *item : report.band(ReportBand::Kind(kind))->items()) {
            if (auto *calc = qobject_cast<ReportDataCalc *>(item))
                calcs.push_back(calc);
        }
    }
    return calcs;
}

void ReportGenerator::accumulate(const std::vector<ReportDataCalc *> &calcs, ReportPipeline *pipeline)
{
    if (!pipeline)
        return;
    for (ReportDataCalc *calc : calcs) {
        if (calc->fieldName().isEmpty())
            continue;
        double number = 0;
        if (reportValueToNumber(pipeline->value(calc->fieldName()), calc->fieldName(), &number))
            calc->m_value += number;
    }
}
