#pragma once
// The frames of the LCD page's current mode as rows of thumbnails. A row holds no widget: its small
// picture (kept at the LCD's 16 bits a pixel) is made from the frame only when the row is first
// drawn or asked for, and the current frame's board hands every later change. One row is marked:
// the current frame.

#include <QAbstractListModel>
#include <QImage>
#include <QVector>

#include <functional>

class ScreenThumbnailModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The size of a thumbnail.
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 84;
    // Whether a row is the current frame (bool).
    static constexpr int MarkedRole = Qt::UserRole + 1;

    // Where a row's picture comes from until the board hands one: the frame as its board shows it.
    using Source = std::function<QImage(int row)>;

    explicit ScreenThumbnailModel(QObject* parent = nullptr);
    ~ScreenThumbnailModel() override;

    void setSource(Source source);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DecorationRole: the thumbnail (QImage); MarkedRole.
    QVariant data(const QModelIndex& index, int role) const override;

    // `count` rows, every picture made afresh from the source; no row marked.
    void reset(int count);
    // A row placed at `row` (0..count), its picture made from the source.
    void insertFrame(int row);
    void removeFrame(int row);
    // The frame's board hands its picture.
    void setPicture(int row, const QImage& picture);
    // The current frame's row (-1 for none).
    void setMarked(int row);
    int marked() const { return m_marked; }
    // The thumbnail of a row (made from the source when it has none yet); null for no picture.
    QImage thumbnail(int row) const;
    // Whether a row's picture has been made (the row was drawn or asked for).
    bool isMade(int row) const { return row >= 0 && row < m_made.size() && m_made.at(row); }

signals:
    // Another row (or none, -1) became the current frame's.
    void markedChanged(int row);

private:
    void changed(int row);
    void take(int row, const QImage& picture) const;

    Source m_source;
    mutable QVector<QImage> m_pictures;
    // Whether a row's picture was made (a frame without a picture has a null one).
    mutable QVector<bool> m_made;
    int m_marked = -1;
};
