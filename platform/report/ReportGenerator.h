#pragma once
// One generation of a report into a document: runs the events, walks the pipeline, lays bands
// out and breaks pages. Used by Report::generate() and the outputs; one instance per generation.

#include "platform/report/ReportDocument.h"

#include <QDateTime>
#include <QHash>
#include <QPointF>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class FormatSettings;
class Report;
class ReportBand;
class ReportDataCalc;
class ReportItem;
class ReportPipeline;
class ReportSystemVariable;
class ReportTextItem;

class ReportGenerator {
public:
    // Receives each page as soon as it is complete (index from 0); returning false stops the
    // generation there.
    using PageSink = std::function<bool(const ReportDocument &document, int pageIndex)>;

    explicit ReportGenerator(Report &report);
    // Every page, kept in the document returned.
    std::shared_ptr<ReportDocument> run();
    // Every page handed to `sink` and released once it returns: memory does not grow with the
    // page count. Returns the number of pages generated, or -1 when the sink stopped it.
    int run(const PageSink &sink);

private:
    // A drawing instruction not yet on a page; rect relative to its block's top, x on the page.
    struct PendingOp {
        PageElement::Kind kind;
        QRectF rect;
        quint16 style = 0;
        quint32 name = 0;
        quint32 image = 0;
        QString text;
        // A page number is only known where the block lands.
        const ReportSystemVariable *pageNumber = nullptr;
        QPointF origin;
    };
    struct Block {
        double height = 0;
        std::vector<PendingOp> ops;
    };
    // A band laid out: its own items, and the rows of its sub-reports below them.
    struct BandOutput {
        Block items;
        std::vector<Block> rows;
        std::vector<double> rowTops;  // relative to the band's top
        bool keepTogether = false;
        double height() const;
    };
    // The bordered frames of a band as they print: edges that meet joined (MeetingFrames).
    struct BandFrames {
        std::vector<const ReportItem *> items;
        std::vector<QRectF> designed;  // page x, band y
        std::vector<QRectF> rects;  // joined
        // The item's frame as it prints, or its own box when it is no such frame.
        QRectF rectOf(const ReportItem *item, double originX) const;
    };
    struct CachedStyle {
        DisplayStyle style;
        quint16 index = 0;
        double lineHeightMm = 0;
    };

    void generate();
    void startPage();
    void finishPage();
    void handOver();
    void newPage();
    // A new page first when the band asks for one and the page holds body bands already.
    void breakPageFor(const ReportBand *band);
    bool fits(double height) const;

    void printDetail(Report &report);
    void printBodyBand(ReportBand *band);
    bool runBeforePrint(ReportBand *band);
    BandOutput layoutBand(ReportBand *band, double originX);
    std::vector<Block> childRows(Report &child, double originX);
    Block flatten(BandOutput output) const;
    void placeBodyBand(BandOutput output);
    void place(const Block &block, double y);

    // The band's frames as they print; valid until the band is laid out again.
    const BandFrames &framesOf(const ReportBand *band, double originX);
    void addItem(Block &block, ReportItem *item, double originX, ReportPipeline *pipeline, const BandFrames &frames);
    void addText(Block &block, const ReportTextItem *item, const QString &text, double originX, const BandFrames &frames);
    bool fitsItsCell(const ReportTextItem *item, const QString &text, const QRectF &box, double autoWidth,
                     const QRectF &cell) const;
    void addFittedText(Block &block, const ReportTextItem *item, const QString &text, const QRectF &cell, quint32 name);
    QString textOf(const ReportTextItem *item, ReportPipeline *pipeline) const;
    // A page number variable's text on the page being generated.
    QString pageNumberText(const ReportSystemVariable *variable) const;
    const CachedStyle &styleFor(const ReportItem *item, int role, const DisplayStyle &style);

    static std::vector<ReportDataCalc *> calcsOf(const Report &report);
    static void accumulate(const std::vector<ReportDataCalc *> &calcs, ReportPipeline *pipeline);

    Report &m_report;
    const FormatSettings &m_format;
    std::shared_ptr<ReportDocument> m_document;
    PageSink m_sink;
    QDateTime m_now;
    std::vector<ReportDataCalc *> m_calcs;

    double m_y = 0;  // where the next band goes
    double m_bodyTop = 0;  // below the header
    double m_bodyBottom = 0;  // top of the footer
    int m_pageNumber = 0;
    bool m_pageHasBody = false;

    QHash<QPair<const ReportItem *, int>, CachedStyle> m_styles;
    // Joined frames by band (references stay valid as the map grows), and room to collect a
    // band's frames in.
    std::unordered_map<const ReportBand *, BandFrames> m_bandFrames;
    std::vector<const ReportItem *> m_frameItems;
    std::vector<QRectF> m_frameRects;
};
