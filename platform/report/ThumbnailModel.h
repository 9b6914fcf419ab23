#pragma once
// Small pictures of a document's pages for the viewer's thumbnail strip. A thumbnail is drawn
// the first time the strip asks for it, that is when it scrolls into view, so a long report
// opens at once.

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>
#include <memory>

class ReportDocument;
class ReportPainter;

class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ThumbnailModel(QObject *parent = nullptr);
    ~ThumbnailModel() override;

    void setDocument(std::shared_ptr<const ReportDocument> document);
    QSize thumbnailSize() const;
    // How many pages have been drawn so far for this document.
    int renderedCount() const { return int(m_cache.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QPixmap render(int page) const;

    std::shared_ptr<const ReportDocument> m_document;
    std::unique_ptr<ReportPainter> m_painter;
    static constexpr int kWidth = 96;  // pixels
    mutable QHash<int, QPixmap> m_cache;
};
