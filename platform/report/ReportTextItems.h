#pragma once
// Items that print one line of text: fixed labels, field values, sums and system variables.
// Text is drawn from the top of the item's box, aligned left, right or centred in its width.
// An auto-sized item takes the width of its text, keeping its left edge (left-aligned), its
// right edge (right-aligned) or its centre (centred) where the layout put it. Text that does not
// fit a fixed-width box prints smaller, and a figure never loses a character (see
// ReportPageWalk), unless the item is given a cell (see setCell).

#include "platform/report/ReportItem.h"

#include <QColor>
#include <QFont>

class ReportTextItem : public ReportItem {
    Q_OBJECT
public:
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    // Horizontal alignment only: Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    // A transparent item draws its text only; an opaque one fills its box with fillColor first.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color) { m_fillColor = color; }

    // Where text of the given width prints, in millimetres relative to the band.
    QRectF textRectMm(double textWidthMm) const;

    // A word-wrapped item of fixed width prints a text too wide for it on as many lines as it
    // needs, one below the other from its top; a band that can grow grows with it.
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    // The lines the item prints `text` on (one, unless it wraps).
    QStringList linesFor(const QString &text) const;
    // The height `text` takes as this item prints it, in millimetres.
    double heightForTextMm(const QString &text) const;

    // The frame of the same band that the text must stay inside. Text that already fits prints
    // as it always does; text that does not prints smaller and, if need be, on two lines,
    // centred in the frame (see CaptionFit). Not owned; null for none.
    const ReportItem *cell() const { return m_cell; }
    void setCell(const ReportItem *cell) { m_cell = cell; }

protected:
    ReportTextItem(ReportBand *band, const QString &name);
    // Resizes an auto-sized item around the text it shows at design time, if any.
    void fitToText(const QString &text);
    virtual void contentChanged() {}

private:
    QFont m_font;
    QColor m_textColor = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = false;
    bool m_transparent = true;
    bool m_wordWrap = false;
    QColor m_fillColor = Qt::white;
    const ReportItem *m_cell = nullptr;
};

class ReportLabel : public ReportTextItem {
    Q_OBJECT
public:
    explicit ReportLabel(ReportBand *band, const QString &name = {});
    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void contentChanged() override { fitToText(m_text); }

private:
    QString m_text;
};

// The value of a field of the report's pipeline at the row being printed.
class ReportDataText : public ReportTextItem {
    Q_OBJECT
public:
    explicit ReportDataText(ReportBand *band, const QString &name = {});
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &fieldName) { m_fieldName = fieldName; }
    // Mask for numbers ("#,0.0;-#,0.0") or dates ("dd/mm/yyyy"); empty prints the plain value.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

private:
    QString m_fieldName;
    QString m_displayFormat;
};

// The sum of a field over the detail rows printed so far in the current generation; rows whose
// value is null add nothing. The engine resets it when a generation of its report starts.
class ReportDataCalc : public ReportTextItem {
    Q_OBJECT
public:
    explicit ReportDataCalc(ReportBand *band, const QString &name = {});
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &fieldName) { m_fieldName = fieldName; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    double value() const { return m_value; }

private:
    friend class ReportGenerator;
    QString m_fieldName;
    QString m_displayFormat;
    double m_value = 0.0;
};

class ReportSystemVariable : public ReportTextItem {
    Q_OBJECT
public:
    enum Variable {
        PrintDateTime,  // date and time the generation started: short date + long time
        PrintDate,
        PageNumber,
        NextPageNumber,  // the number of the page after the one it prints on ("continues on page N")
    };
    Q_ENUM(Variable)

    explicit ReportSystemVariable(ReportBand *band, const QString &name = {});
    Variable variable() const { return m_variable; }
    void setVariable(Variable variable) { m_variable = variable; }
    // Optional date mask ("dd/mm/yyyy hh:nn"); empty uses the module's format settings. For a
    // page number, a text in which "%1" stands for the number ("continua na página %1"); empty
    // prints the number alone.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

private:
    Variable m_variable = PrintDateTime;
    QString m_displayFormat;
};
