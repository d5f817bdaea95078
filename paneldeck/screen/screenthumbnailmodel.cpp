/*
 * Keeps one thumbnail slot per frame: m_pictures holds the scaled image, m_made says whether it
 * was made, and m_marked is the current frame's row. Pictures are made lazily: thumbnail(),
 * reached through data() when a row is drawn, asks the source on first use, while setPicture
 * replaces a picture directly. Inserting and removing rows shift the mark with them, and losing
 * the mark emits markedChanged(-1).
 */
#include "paneldeck/screen/screenthumbnailmodel.h"

ScreenThumbnailModel::ScreenThumbnailModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

ScreenThumbnailModel::~ScreenThumbnailModel() = default;

void ScreenThumbnailModel::setSource(Source source)
{
    m_source = std::move(source);
}

int ScreenThumbnailModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_pictures.size();
}

QVariant ScreenThumbnailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_pictures.size())
        return QVariant();
    if (role == Qt::DecorationRole)
        return thumbnail(index.row());
    if (role == MarkedRole)
        return index.row() == m_marked;
    return QVariant();
}

void ScreenThumbnailModel::reset(int count)
{
    beginResetModel();
    // A negative count gives an empty model.
    m_pictures = QVector<QImage>(qMax(0, count));
    m_made = QVector<bool>(m_pictures.size(), false);
    const bool wasMarked = m_marked >= 0;
    m_marked = -1;
    endResetModel();
    if (wasMarked)
        emit markedChanged(-1);
}

void ScreenThumbnailModel::insertFrame(int row)
{
    const int at = qBound(0, row, m_pictures.size());
    beginInsertRows(QModelIndex(), at, at);
    m_pictures.insert(at, QImage());
    m_made.insert(at, false);
    // An insert at or above the mark pushes it down: with 3 marked, an insert at 3 makes it 4.
    if (m_marked >= at)
        ++m_marked;
    endInsertRows();
}

void ScreenThumbnailModel::removeFrame(int row)
{
    if (row < 0 || row >= m_pictures.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_pictures.removeAt(row);
    m_made.removeAt(row);
    const bool markRemoved = m_marked == row;
    if (markRemoved)
        m_marked = -1;
    else if (m_marked > row)
        --m_marked;
    endRemoveRows();
    if (markRemoved)
        emit markedChanged(-1);
}

void ScreenThumbnailModel::setPicture(int row, const QImage& picture)
{
    if (row < 0 || row >= m_pictures.size())
        return;
    take(row, picture);
    changed(row);
}

void ScreenThumbnailModel::setMarked(int row)
{
    const int before = m_marked;
    // Any row out of range clears the mark.
    m_marked = row >= 0 && row < m_pictures.size() ? row : -1;
    if (before == m_marked)
        return;
    // Both the old and the new row repaint; changed ignores -1.
    changed(before);
    changed(m_marked);
    emit markedChanged(m_marked);
}

QImage ScreenThumbnailModel::thumbnail(int row) const
{
    if (row < 0 || row >= m_pictures.size())
        return QImage();
    // Runs from a const method, which the mutable members allow. A null picture from the source
    // still counts as made, so the source is asked only once per row.
    if (!m_made.at(row))
        take(row, m_source ? m_source(row) : QImage());
    return m_pictures.at(row);
}

void ScreenThumbnailModel::take(int row, const QImage& picture) const
{
    m_made[row] = true;
    // Fitted inside 150x84 with the aspect ratio kept, then stored at 16 bits a pixel: a 1920x1080
    // frame becomes 150x84, and a 1280x1024 one becomes 105x84.
    m_pictures[row] = picture.isNull() ? QImage()
                                       : picture.scaled(kWidth, kHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                             .convertToFormat(QImage::Format_RGB16);
}

void ScreenThumbnailModel::changed(int row)
{
    if (row < 0 || row >= m_pictures.size())
        return;
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}
