#pragma once
// The pages of one generation, kept as display lists in millimetres.
//
// A report of hundreds of pages repeats the same few band layouts with different texts, so a
// page is stored as a list of band instances: a shared layout (the drawing instructions of one
// band, relative to the band's top), the band's position on the page and the band's texts.
// Texts, fonts, colours and pictures are pooled for the whole document. elements() expands a
// page into plain drawing instructions for anyone who wants to read it.
//
// An output that paints each page once (a PDF file, a printer) does not keep the pages: in a
// streaming document the generator hands every finished page over and releasePage() drops it,
// with its texts and band layouts, so memory stays flat however many pages there are.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <string>
#include <unordered_map>
#include <vector>

// One drawing instruction in page coordinates: millimetres from the paper's top-left corner.
struct PageElement {
    enum Kind : quint8 { Text, Rectangle, Line, Image };

    Kind kind = Text;
    QString itemName;  // the report item that printed it
    QRectF rectMm;  // Line: from rectMm.topLeft() to rectMm.bottomRight()
    QString text;  // Text
    QFont font;  // Text, in points
    Qt::Alignment alignment;  // Text: horizontal alignment within rectMm
    QColor color;  // text, border or line colour
    QColor fillColor;  // Rectangle: invalid when not filled
    double penWidthMm = 0;  // Rectangle border (0: none) or line weight
    QImage image;  // Image, drawn into rectMm
};

// Look of a drawing instruction, shared by every instruction that looks the same.
struct DisplayStyle {
    QFont font;
    quint16 alignment = 0;
    QRgb color = 0xff000000;
    QRgb fill = 0;  // alpha 0: no fill
    float penWidthMm = 0;

    bool operator==(const DisplayStyle &other) const
    {
        return alignment == other.alignment && color == other.color && fill == other.fill && penWidthMm == other.penWidthMm
            && font == other.font;
    }
};

// A drawing instruction of a band layout: 28 bytes, no padding (layouts are compared bytewise).
struct DisplayOp {
    float x = 0, y = 0, w = 0, h = 0;  // mm; y from the band's top
    quint32 name = 0;  // string pool index of the item's name
    quint32 image = 0;  // image pool index (Image)
    quint16 style = 0;  // style pool index
    quint8 kind = PageElement::Text;
    quint8 reserved = 0;
};
static_assert(sizeof(DisplayOp) == 28, "DisplayOp must stay packed");

class ReportDocument {
public:
    struct BandInstance {
        quint32 layout;  // layout index
        float y;  // mm from the paper's top
        quint32 firstText;  // index into the page's texts of this band's first text
    };
    struct Page {
        std::vector<BandInstance> bands;
        std::vector<quint32> texts;  // string pool indices, in the order of the layouts' Text ops
    };

    // Streaming: page texts and layouts live only as long as their page (see releasePage).
    explicit ReportDocument(const QSizeF &pageSizeMm, bool streaming = false);

    QSizeF pageSizeMm() const { return m_pageSizeMm; }
    bool isStreaming() const { return m_streaming; }
    // Pages generated so far, released ones included.
    int pageCount() const { return int(m_pages.size()); }
    QList<PageElement> elements(int pageIndex) const;
    // Texts of a page in drawing order.
    QStringList texts(int pageIndex) const;
    // Bytes held by the pages and their pools (an estimate that counts every allocation).
    size_t memoryUsage() const;

    // Read by the painter.
    const Page &page(int index) const { return m_pages.at(size_t(index)); }
    const std::vector<DisplayOp> &layout(quint32 index) const { return m_layouts.at(index); }
    QString string(quint32 index) const;
    const DisplayStyle &style(quint16 index) const { return m_styles.at(index); }
    const QFont &layoutFontOf(quint16 style) const { return m_layoutFonts.at(style); }
    const QImage &image(quint32 index) const { return m_images.at(index); }

    // Building, used by the generator.
    quint32 internString(const QString &text);
    // A text printed on the page being built: pooled with the document's strings, or in a
    // streaming document with the page's own, which go when the page is released.
    quint32 internPageText(const QString &text);
    quint16 internStyle(const DisplayStyle &style);
    quint32 internImage(const QImage &image);
    quint32 internLayout(const std::vector<DisplayOp> &ops);
    void newPage();
    void addBand(quint32 layout, float y, const std::vector<quint32> &texts);
    // Drops the look-up tables used while building; the document is read-only afterwards.
    void finish();
    // Streaming: empties a painted page and drops its texts and layouts; the page still counts.
    void releasePage(int index);

private:
    // Strings back to back: a string runs from its offset to the next one's.
    struct StringPool {
        std::vector<char16_t> characters;
        std::vector<quint32> offsets{0};
        QHash<QString, quint32> index;
        quint32 intern(const QString &text);
        QString at(quint32 i) const;
        void clear();
    };
    // Marks the indices of a streaming page's texts.
    static constexpr quint32 kPageTextBit = 0x80000000u;

    QSizeF m_pageSizeMm;
    bool m_streaming = false;
    std::vector<Page> m_pages;
    std::vector<std::vector<DisplayOp>> m_layouts;
    StringPool m_strings;  // every distinct text once
    StringPool m_pageStrings;  // streaming: the texts of the page being built
    std::vector<DisplayStyle> m_styles;
    std::vector<QFont> m_layoutFonts;  // the styles' fonts at the layout resolution
    std::vector<QImage> m_images;

    QHash<qint64, quint32> m_imageIndex;
    std::unordered_map<std::string, quint32> m_layoutIndex;
};
