/*
 * Gives a frameless window a body that drags it and a resizing border m_nBorderWidth wide, and can
 * scale its direct children with it. On Windows the border is reported through the hit test in
 * nativeEvent; elsewhere a left press on the border asks the window system for a resize, and the
 * mouse handlers resize or move by hand when it declines. findWidgetsChildren takes a snapshot of
 * the window's and each direct child's geometry, and each later resize sets every child to its
 * recorded rectangle times the window's size ratio.
 */
#include "mywindow.h"

#include "common/regularfile.h"

#include <QDebug>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#include <windowsx.h>
#endif

MyWindow::MyWindow(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    // The window's own style rule (its background, border and corners) is painted before its
    // children; paintEvent adds nothing to it.
    setAttribute(Qt::WA_StyledBackground);
}

MyWindow::~MyWindow()
{
    // The children die after this part of the window; their last signal must not reach it.
    for (auto it = m_mapChildGeometry.cbegin(); it != m_mapChildGeometry.cend(); ++it)
        QObject::disconnect(it.key(), &QObject::destroyed, this, nullptr);
}

void MyWindow::setWidgetMove(bool bMove)
{
    m_bMoveEnabled = bMove;
}

// Corners are tested before single edges. With a border of 5 on a 200 by 100 window, (2, 98) gives
// HitBottomLeft and (100, 2) HitTop; with a border wider than half the window a point can be both
// left and right, and the left edge wins.
int MyWindow::borderHitTest(int rx, int ry, int w, int h, int border)
{
    const bool left = rx < border;
    const bool right = rx >= w - border;
    const bool top = ry < border;
    const bool bottom = ry >= h - border;
    if (left && top)
        return HitTopLeft;
    if (right && top)
        return HitTopRight;
    if (left && bottom)
        return HitBottomLeft;
    if (right && bottom)
        return HitBottomRight;
    if (left)
        return HitLeft;
    if (right)
        return HitRight;
    if (top)
        return HitTop;
    if (bottom)
        return HitBottom;
    return HitNone;
}

// No edges, for HitNone or any unknown code, is what the press handler reads as a press off the
// border.
Qt::Edges MyWindow::borderEdges(int hitCode)
{
    switch (hitCode) {
    case HitLeft: return Qt::LeftEdge;
    case HitRight: return Qt::RightEdge;
    case HitTop: return Qt::TopEdge;
    case HitBottom: return Qt::BottomEdge;
    case HitTopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight: return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return Qt::Edges();
    }
}

bool MyWindow::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(eventType)
#ifdef Q_OS_WIN
    MSG* msg = static_cast<MSG*>(message);
    if (!m_bMoveEnabled || msg == nullptr || msg->message != WM_NCHITTEST)
        return false;
    // The message gives screen coordinates, which are made relative to the frame's top left; the
    // macros keep the sign for screens left of or above the main one.
    const int x = GET_X_LPARAM(msg->lParam);
    const int y = GET_Y_LPARAM(msg->lParam);
    const QRect frame = frameGeometry();
    const int code = borderHitTest(x - frame.left(), y - frame.top(), width(), height(), m_nBorderWidth);
    if (code == HitNone)
        return false;
    *result = code;
    return true;
#else
    // Elsewhere the border is found by the mouse handlers below.
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
#endif
}

void MyWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->pos();
        m_gesture = Gesture::None;
        const Qt::Edges edges = borderEdges(borderHitTest(event->pos().x(), event->pos().y(), width(), height(), m_nBorderWidth));
        // Only a top-level window is resized from its border; on a child the press stays a plain
        // press and a drag moves it.
        if (m_bMoveEnabled && isWindow() && edges) {
            QWindow* handle = windowHandle();
            // If the system takes the resize, later moves are left to it; otherwise the press
            // geometry and screen position are kept as the fixed point resizedGeometry measures
            // from.
            if (handle && handle->startSystemResize(edges)) {
                m_gesture = Gesture::System;
            } else {
                m_gesture = Gesture::ResizeByHand;
                m_resizeEdges = edges;
                m_pressGeometry = geometry();
                m_pressGlobalPos = event->globalPos();
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void MyWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bMoveEnabled && (event->buttons() & Qt::LeftButton)) {
        if (m_gesture == Gesture::ResizeByHand) {
            setGeometry(resizedGeometry(event->globalPos()));
        } else if (m_gesture == Gesture::None) {
            // The window system moves a top-level window from the first drag on; a child, or a
            // window whose system declines, follows the mouse here.
            QWindow* handle = isWindow() ? windowHandle() : nullptr;
            if (handle && handle->startSystemMove())
                m_gesture = Gesture::System;
            else
                move(pos() + event->pos() - m_pressPos);
        }
    }
    QWidget::mouseMoveEvent(event);
}

QRect MyWindow::resizedGeometry(const QPoint& globalPos) const
{
    // Each dragged edge is bound so the size stays between least and most while the opposite edge
    // holds. With a border of 5 the least is 11 by 11: dragging the left edge of a rectangle
    // spanning 0 to 99 right by 95 stops at 89, width 11.
    const QPoint travel = globalPos - m_pressGlobalPos;
    const QSize least = minimumSize().expandedTo(QSize(2 * m_nBorderWidth + 1, 2 * m_nBorderWidth + 1));
    const QSize most = maximumSize();
    QRect r = m_pressGeometry;
    if (m_resizeEdges & Qt::LeftEdge)
        r.setLeft(qBound(r.right() + 1 - most.width(), r.left() + travel.x(), r.right() + 1 - least.width()));
    if (m_resizeEdges & Qt::RightEdge)
        r.setRight(qBound(r.left() - 1 + least.width(), r.right() + travel.x(), r.left() - 1 + most.width()));
    if (m_resizeEdges & Qt::TopEdge)
        r.setTop(qBound(r.bottom() + 1 - most.height(), r.top() + travel.y(), r.bottom() + 1 - least.height()));
    if (m_resizeEdges & Qt::BottomEdge)
        r.setBottom(qBound(r.top() - 1 + least.height(), r.bottom() + travel.y(), r.top() - 1 + most.height()));
    return r;
}

void MyWindow::findWidgetsChildren()
{
    // The window's geometry here is the base of the ratio; a second call retakes the snapshot from
    // the present geometries, and insert replaces each child's older record.
    m_recordedGeometry = geometry();
    m_listChildren = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : qAsConst(m_listChildren)) {
        if (!m_mapChildGeometry.contains(child)) {
            // A child deleted later must drop out of the records before its address can be reused.
            connect(child, &QObject::destroyed, this, [this, child]() { forgetChild(child); });
        }
        m_mapChildGeometry.insert(child, child->geometry());
    }
    m_bChildrenRecorded = true;
}

void MyWindow::forgetChild(QWidget* child)
{
    // Runs from the child's destroyed signal, so it only removes the pointer and never calls
    // through it.
    m_listChildren.removeAll(child);
    m_mapChildGeometry.remove(child);
}

void MyWindow::resizeEvent(QResizeEvent* event)
{
    const int recordedWidth = m_recordedGeometry.width();
    const int recordedHeight = m_recordedGeometry.height();
    // A window recorded before it had a size gives no ratio to scale by.
    if (m_bChildrenRecorded && recordedWidth > 0 && recordedHeight > 0) {
        // The ratio is to the recorded size, not the last one, so rounding does not pile up: a
        // child at x 50 in a window recorded 200 wide goes to 75 at width 300 and back to 50 at
        // 200.
        const float sx = static_cast<float>(static_cast<double>(width()) / recordedWidth);
        const float sy = static_cast<float>(static_cast<double>(height()) / recordedHeight);
        for (auto it = m_mapChildGeometry.cbegin(); it != m_mapChildGeometry.cend(); ++it) {
            const QRect& r = it.value();
            it.key()->setGeometry(static_cast<int>(static_cast<float>(r.left()) * sx),
                                  static_cast<int>(static_cast<float>(r.top()) * sy),
                                  static_cast<int>(static_cast<float>(r.width()) * sx),
                                  static_cast<int>(static_cast<float>(r.height()) * sy));
        }
    }
    QWidget::resizeEvent(event);
}

void MyWindow::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
}

void MyWindow::loadStyleSheet(const QString& path)
{
    QByteArray content;
    const RegularFile::Status status = RegularFile::read(path, RegularFile::StyleSheetBytes, content);
    if (status != RegularFile::Status::Ok) {
        qWarning().noquote() << QStringLiteral("Cannot read the style sheet %1: %2").arg(path, QLatin1String(RegularFile::describe(status)));
        return;
    }
    // Only the bytes before the first NUL are applied, read as Latin-1 and appended to the current
    // style sheet, so each loaded file adds to the ones before.
    const int zero = content.indexOf('\0');
    if (zero >= 0)
        content.truncate(zero);
    setStyleSheet(styleSheet() + QString::fromLatin1(content));
}
