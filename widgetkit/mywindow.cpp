#include "mywindow.h"

#include <QDebug>
#include <QFile>
#include <QMouseEvent>
#include <QResizeEvent>

#ifdef Q_OS_WIN
#include <windows.h>
#include <windowsx.h>
#endif

MyWindow::MyWindow(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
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

bool MyWindow::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(eventType)
#ifdef Q_OS_WIN
    MSG* msg = static_cast<MSG*>(message);
    if (!m_bMoveEnabled || msg == nullptr || msg->message != WM_NCHITTEST)
        return false;
    const int x = GET_X_LPARAM(msg->lParam);
    const int y = GET_Y_LPARAM(msg->lParam);
    const QRect frame = frameGeometry();
    const int code = borderHitTest(x - frame.left(), y - frame.top(), width(), height(), m_nBorderWidth);
    if (code == HitNone)
        return false;
    *result = code;
    return true;
#else
    // The X11 and Wayland window managers resize frameless windows themselves; nothing is handled here.
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
#endif
}

void MyWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->pos();
    QWidget::mousePressEvent(event);
}

void MyWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bMoveEnabled && (event->buttons() & Qt::LeftButton))
        move(pos() + event->pos() - m_pressPos);
    QWidget::mouseMoveEvent(event);
}

void MyWindow::findWidgetsChildren()
{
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
    m_listChildren.removeAll(child);
    m_mapChildGeometry.remove(child);
}

void MyWindow::resizeEvent(QResizeEvent* event)
{
    const int recordedWidth = m_recordedGeometry.width();
    const int recordedHeight = m_recordedGeometry.height();
    // A window recorded before it had a size gives no ratio to scale by.
    if (m_bChildrenRecorded && recordedWidth > 0 && recordedHeight > 0) {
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Failed to open file";
        return;
    }
    QByteArray content = file.readAll();
    const int zero = content.indexOf('\0');
    if (zero >= 0)
        content.truncate(zero);
    setStyleSheet(styleSheet() + QString::fromLatin1(content));
    file.close();
}
