#pragma once
// The system's own hover tip: a small frameless, translucent window with one label, tied to an
// anchor widget. Shown 100 ms after the mouse enters the anchor, centred above it with a 3-pixel
// gap, and hidden 150 ms after the mouse leaves, or at once when the anchor is hidden.

#include <QBasicTimer>
#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;

class VnToolTip : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int xOffset READ getXOffset WRITE setXOffset NOTIFY xOffsetChanged)
    Q_PROPERTY(int yOffset READ getYOffset WRITE setYOffset NOTIFY yOffsetChanged)
    Q_PROPERTY(QString text READ getText WRITE setText NOTIFY textChanged)
    Q_PROPERTY(Qt::Alignment alignment READ getAlignment WRITE setAlignment NOTIFY alignmentChanged)

public:
    explicit VnToolTip(QString text = QString(), QWidget* parent = nullptr, bool bAlignLeft = false);
    ~VnToolTip() override;

    static constexpr int kShowDelayMs = 100;
    static constexpr int kHideDelayMs = 150;
    static constexpr int kGap = 3;

    int getXOffset() const;
    void setXOffset(int offset);
    int getYOffset() const;
    void setYOffset(int offset);
    QString getText() const;
    void setText(const QString& text);
    Qt::Alignment getAlignment() const;
    void setAlignment(Qt::Alignment alignment);

    void anchorTarget(QWidget* anchor);
    const QLabel* label() const;
    void showTip(const QWidget* widget);
    void showTip(const QPoint& pos);
    void hideTip();

    // Whether the show or hide delay is running, and running it out at once as if its time had
    // passed: lets tests step the tip without waiting on the clock.
    bool isShowPending() const;
    bool isHidePending() const;
    void elapseShowDelay();
    void elapseHideDelay();

signals:
    void xOffsetChanged(int offset);
    void yOffsetChanged(int offset);
    void textChanged(const QString& text);
    void alignmentChanged(Qt::Alignment alignment);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onShowDelay();
    void onHideDelay();

    QLabel* m_pLabel = nullptr;
    int m_nXOffset = 0;
    int m_nYOffset = 0;
    QWidget* m_pAnchor = nullptr;
    QPoint m_lastPos;
    QBasicTimer m_showTimer;
    QBasicTimer m_hideTimer;
};
