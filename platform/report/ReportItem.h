#pragma once
// Base of every item printed by a band. An item is a QObject named after the layout's component
// (objectName), so a report finds it by name; it belongs to one band for its whole life and is
// drawn in creation order (create frames before the texts that sit on them).
//
// Geometry: left is measured from the page's left margin, top from the band's top (for an item
// of a sub-report's child, from the sub-report's left edge and the child band's top). It is
// stored in millimetres. left(), top(), width(), height() and their setters speak the report's
// unit (Report::units(), millimetres or inches); the ...Mm() variants always speak millimetres.

#include "platform/report/ReportUnits.h"

#include <QObject>
#include <QRectF>

class Report;
class ReportBand;

class ReportItem : public QObject {
    Q_OBJECT
public:
    QString name() const { return objectName(); }
    ReportBand *band() const;
    Report *report() const;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Free for the layout's own use; the engine never reads it.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void setLeft(double value);
    void setTop(double value);
    void setWidth(double value);
    void setHeight(double value);

    QRectF geometryMm() const { return m_geometry; }
    void setGeometryMm(const QRectF &geometry);
    void setGeometryMm(double left, double top, double width, double height);
    double leftMm() const { return m_geometry.left(); }
    double topMm() const { return m_geometry.top(); }
    double widthMm() const { return m_geometry.width(); }
    double heightMm() const { return m_geometry.height(); }
    void setLeftMm(double value);
    void setTopMm(double value);
    void setWidthMm(double value);
    void setHeightMm(double value);

protected:
    ReportItem(ReportBand *band, const QString &name);

private:
    ReportUnits units() const;

    QRectF m_geometry;
    bool m_visible = true;
    int m_tag = 0;
};
