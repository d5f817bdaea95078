#pragma once
// The enlarged preview of the LCD page's frames: the current picture, or the whole animation as a
// loop at 20 frames per second. It repaints from a clock, so a test drives it with its own.

#include <QDialog>
#include <QImage>
#include <QVector>

#include <functional>

class QLabel;
class QTimer;

class ScreenPreview : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kSide = 512;
    static constexpr int kStepMs = 50;

    enum Kind { Picture = 0, Animation = 1 };

    // The pictures of a mode's frames (frame -> picture), decoded one at a time as they are shown.
    using FrameSource = std::function<QImage(int frame)>;

    // count and frameAt: the adjusted images of the mode; current: the frame a picture preview
    // shows. An unknown kind, no frames or a current frame outside them shows nothing.
    ScreenPreview(int kind, int count, FrameSource frameAt, int current, QWidget* parent = nullptr);
    ScreenPreview(int kind, const QVector<QImage>& frames, int current, QWidget* parent = nullptr);

    // The clock in milliseconds the preview reads (a steady clock by default).
    void setClock(std::function<qint64()> clock);

    // The frame shown last, -1 while nothing is shown.
    int shownFrame() const { return m_shown; }
    QLabel* label() const { return m_label; }

public slots:
    // Shows what is due at the clock's time: nothing before the first 50 ms, then one step per
    // 50 ms from the opening.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showFrame(int frame);

    int m_kind;
    int m_count;
    FrameSource m_frameAt;
    int m_current;
    std::function<qint64()> m_clock;
    qint64 m_start = -1;
    int m_shown = -1;
    QLabel* m_label = nullptr;
    QTimer* m_timer = nullptr;
};
