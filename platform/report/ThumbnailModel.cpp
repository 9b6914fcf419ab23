#include "platform/report/ThumbnailModel.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPainter.h"

#include <QPainter>
#include <cmath>

ThumbnailModel::ThumbnailModel(QObject *parent) : QAbstractListModel(parent) {}

ThumbnailModel::~ThumbnailModel() = default;

void ThumbnailModel::setDocument(std::shared_ptr<const ReportDocument> document)
{
    beginResetModel();
    m_painter.reset();
    m_document = std::move(document);
    if (m_document)
        m_painter = std::make_unique<ReportPainter>(*m_document);
    m_cache.clear();
    endResetModel();
}

QSize ThumbnailModel::thumbnailSize() const
{
    if (!m_document || m_document->pageSizeMm().isEmpty())
        return QSize(kWidth, int(kWidth * 297.0 / 210.0));
    const QSizeF paper = m_document->pageSizeMm();
    return QSize(kWidth, int(std::lround(kWidth * paper.height() / paper.width())));
}

int ThumbnailModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_document)
        return 0;
    return m_document->pageCount();
}

QVariant ThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_document || index.row() >= m_document->pageCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(index.row() + 1);
    case Qt::DecorationRole: {
        auto it = m_cache.constFind(index.row());
        if (it == m_cache.constEnd())
            it = m_cache.insert(index.row(), render(index.row()));
        return it.value();
    }
    case Qt::ToolTipRole:
        return QStringLiteral("Página %1").arg(index.row() + 1);
    default:
        return {};
    }
}

QPixmap ThumbnailModel::render(int page) const
{
    QPixmap pixmap(thumbnailSize());
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    m_painter->paintPage(painter, page, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    painter.setPen(Qt::gray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}
