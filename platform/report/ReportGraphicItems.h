#pragma once
// Items without text: rectangles (frames and grey boxes), lines and pictures.

#include "platform/report/ReportItem.h"

#include <QColor>
#include <QImage>

// A rectangle with an optional border and an optional fill.
class ReportShape : public ReportItem {
    Q_OBJECT
public:
    explicit ReportShape(ReportBand *band, const QString &name = {});
    bool hasBorder() const { return m_border; }
    void setBorder(bool border) { m_border = border; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color) { m_borderColor = color; }
    double borderWidthMm() const { return m_borderWidthMm; }
    void setBorderWidthMm(double width) { m_borderWidthMm = width; }
    // An invalid or transparent colour leaves the rectangle unfilled.
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color) { m_fillColor = color; }

    // One screen pixel at 96 dpi: the thin border of the classic layouts.
    static constexpr double kThinBorderMm = 25.4 / 96.0;

private:
    bool m_border = true;
    QColor m_borderColor = Qt::black;
    double m_borderWidthMm = kThinBorderMm;
    QColor m_fillColor;
};

// A line along one edge of the item's box, its weight in points.
class ReportLine : public ReportItem {
    Q_OBJECT
public:
    enum Position { Top, Bottom, Left, Right };
    Q_ENUM(Position)

    explicit ReportLine(ReportBand *band, const QString &name = {});
    Position position() const { return m_position; }
    void setPosition(Position position) { m_position = position; }
    double weight() const { return m_weight; }
    void setWeight(double points) { m_weight = points; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

private:
    Position m_position = Top;
    double m_weight = 0.75;
    QColor m_color = Qt::black;
};

class ReportImage : public ReportItem {
    Q_OBJECT
public:
    explicit ReportImage(ReportBand *band, const QString &name = {});
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    // Centre the picture in the box (otherwise it sits at the top-left corner).
    bool center() const { return m_center; }
    void setCenter(bool center) { m_center = center; }
    // Scale the picture to the box; with maintainAspectRatio it fits inside the box unstretched.
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }
    bool maintainAspectRatio() const { return m_keepAspect; }
    void setMaintainAspectRatio(bool keep) { m_keepAspect = keep; }

    // Where the picture prints, in millimetres relative to the band; empty without a picture.
    QRectF pictureRectMm() const;

private:
    QImage m_picture;
    bool m_center = false;
    bool m_stretch = false;
    bool m_keepAspect = true;
};
