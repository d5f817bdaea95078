/*
 * A frameless, translucent tooltip window holding one label, shown and hidden after delays.
 * showTip sizes the window to the label, places it above a point clamped to the screen, and starts
 * the show timer; hideTip starts the hide timer. timerEvent sends each timer to onShowDelay or
 * onHideDelay. An anchor widget, watched through an event filter, drives these with its Enter,
 * Leave and Hide events. A pending hide blocks a show, and onHideDelay cancels both timers.
 */
#include "vntooltip.h"

#include "widgetkit/windowtranslucency.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimerEvent>

VnToolTip::VnToolTip(QString text, QWidget* parent, bool bAlignLeft)
    : QDialog(parent)
    , m_pLabel(new QLabel(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("VnToolTipClass"));
    resize(200, 30);
    setWindowTitle(QStringLiteral("VnToolTip"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pLabel);
    m_pLabel->setAlignment(bAlignLeft ? Qt::AlignLeft : Qt::AlignCenter);
    m_pLabel->setText(text);
    m_pLabel->adjustSize();
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    windowtranslucency::makeTranslucent(this);
    // The tip starts hidden; only a show delay running out makes it visible.
    hide();
}

VnToolTip::~VnToolTip()
{
    m_showTimer.stop();
    m_hideTimer.stop();
    // The destroyed connection nulls m_pAnchor, so a non-null anchor here still exists and its
    // filter can be removed.
    if (m_pAnchor != nullptr)
        m_pAnchor->removeEventFilter(this);
}

int VnToolTip::getXOffset() const
{
    return m_nXOffset;
}

void VnToolTip::setXOffset(int offset)
{
    // Like the other setters, this emits only when the value actually changes.
    if (offset == m_nXOffset)
        return;
    m_nXOffset = offset;
    emit xOffsetChanged(offset);
}

int VnToolTip::getYOffset() const
{
    return m_nYOffset;
}

void VnToolTip::setYOffset(int offset)
{
    if (offset == m_nYOffset)
        return;
    m_nYOffset = offset;
    emit yOffsetChanged(offset);
}

QString VnToolTip::getText() const
{
    return m_pLabel->text();
}

void VnToolTip::setText(const QString& text)
{
    if (text == m_pLabel->text())
        return;
    m_pLabel->setText(text);
    m_pLabel->adjustSize();
    emit textChanged(text);
}

Qt::Alignment VnToolTip::getAlignment() const
{
    return m_pLabel->alignment();
}

void VnToolTip::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_pLabel->alignment())
        return;
    m_pLabel->setAlignment(alignment);
    emit alignmentChanged(alignment);
}

void VnToolTip::anchorTarget(QWidget* anchor)
{
    // A null anchor, or the one already set, is ignored. Switching anchors removes the filter and
    // the destroyed link from the old anchor before watching the new one.
    if (anchor == nullptr || anchor == m_pAnchor)
        return;
    if (m_pAnchor != nullptr) {
        m_pAnchor->removeEventFilter(this);
        disconnect(m_pAnchor, &QObject::destroyed, this, nullptr);
    }
    m_pAnchor = anchor;
    m_pAnchor->installEventFilter(this);
    m_pAnchor->setAttribute(Qt::WA_MouseTracking);
    // An anchor that goes away (while its tip lives on) must not be read afterwards.
    connect(m_pAnchor, &QObject::destroyed, this, [this]() { m_pAnchor = nullptr; });
}

const QLabel* VnToolTip::label() const
{
    return m_pLabel;
}

void VnToolTip::showTip(const QWidget* widget)
{
    if (widget == nullptr)
        return;
    // The point used is the widget's top-left corner in global coordinates.
    showTip(widget->mapToGlobal(QPoint(0, 0)));
}

void VnToolTip::showTip(const QPoint& pos)
{
    m_lastPos = pos;
    // The label's size follows its text in the style it has now: a page may style its tips
    // after they were made.
    m_pLabel->adjustSize();
    setMinimumWidth(m_pLabel->width());
    setMaximumWidth(m_pLabel->width());
    setMinimumHeight(m_pLabel->height());
    setMaximumHeight(m_pLabel->height());

    // Centred over the widget the tip belongs to: its parent, or without one its anchor.
    const QWidget* reference = parentWidget() != nullptr ? parentWidget() : m_pAnchor;
    const int referenceWidth = reference != nullptr ? reference->width() : width();
    // For example, a point at (500, 300), a reference 120 px wide and a tip 80×24 give x = 500 +
    // 20 = 520 and y = 300 − 24 − kGap.
    int x = pos.x() + (referenceWidth - width()) / 2;
    int y = pos.y() - height() - kGap;

    // The screen is found only through the anchor. Without one, the clamp is to (0, 0), and only
    // the left and top edges are ever clamped.
    QScreen* screen = nullptr;
    if (m_pAnchor != nullptr)
        screen = QGuiApplication::screenAt(m_pAnchor->mapToGlobal(m_pAnchor->rect().center()));
    if (screen != nullptr) {
        const QRect area = screen->geometry();
        x = qMax(x, area.left());
        y = qMax(y, area.top());
    } else {
        x = qMax(x, 0);
        y = qMax(y, 0);
    }
    move(x, y);
    // A running show timer is not restarted, so repeated calls move the tip without pushing its
    // appearance back.
    if (!m_showTimer.isActive())
        m_showTimer.start(kShowDelayMs, this);
}

void VnToolTip::hideTip()
{
    // The same holds for the hide timer: a pending hide keeps its original deadline.
    if (!m_hideTimer.isActive())
        m_hideTimer.start(kHideDelayMs, this);
}

bool VnToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pAnchor && m_pAnchor != nullptr) {
        if (event->type() == QEvent::Enter)
            showTip(m_pAnchor);
        else if (event->type() == QEvent::Leave)
            hideTip();
        else if (event->type() == QEvent::Hide)
            // The anchor (or the page it is on) left the screen while the mouse rested on it: no
            // leave follows, so the tip goes now instead of staying over whatever shows there.
            onHideDelay();
    }
    // Events are never consumed, so the anchor still receives all of them.
    return QObject::eventFilter(watched, event);
}

bool VnToolTip::isShowPending() const
{
    return m_showTimer.isActive();
}

bool VnToolTip::isHidePending() const
{
    return m_hideTimer.isActive();
}

void VnToolTip::elapseShowDelay()
{
    // This does nothing when no show is pending.
    if (m_showTimer.isActive())
        onShowDelay();
}

void VnToolTip::elapseHideDelay()
{
    if (m_hideTimer.isActive())
        onHideDelay();
}

void VnToolTip::onShowDelay()
{
    m_showTimer.stop();
    // A pending hide wins, so a tip that is about to be hidden is not shown in the meantime.
    if (!m_hideTimer.isActive() && isHidden())
        show();
}

void VnToolTip::onHideDelay()
{
    m_showTimer.stop();
    m_hideTimer.stop();
    if (isVisible())
        hide();
}

void VnToolTip::timerEvent(QTimerEvent* event)
{
    // The two QBasicTimers are told apart by their ids; any other timer goes to the base class.
    if (event->timerId() == m_showTimer.timerId())
        onShowDelay();
    else if (event->timerId() == m_hideTimer.timerId())
        onHideDelay();
    else
        QObject::timerEvent(event);
}

void VnToolTip::resizeEvent(QResizeEvent* event)
{
    // A size change re-places the tip at the last point, so it stays centred for its new width.
    // showTip also starts the show timer when none is running.
    showTip(m_lastPos);
    QWidget::resizeEvent(event);
}
