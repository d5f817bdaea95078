/*
 * A square modal dialog that plays the frames it is given, drawn from a callback on demand.
 * Showing starts a step timer and hiding stops it. Each tick turns the time elapsed on a settable
 * clock into a step count. An Animation cycles through all frames, a Picture shows only the
 * current frame, and any other kind never starts the timer.
 */
#include "paneldeck/screen/screenpreview.h"

#include "paneldeck/screen/screenimage.h"
#include "vnlanguagemanager.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// The lambda holds its own copy of the vector, so the frames outlive the caller's container.
ScreenPreview::ScreenPreview(int kind, const QVector<QImage>& frames, int current, QWidget* parent)
    : ScreenPreview(kind, frames.size(), [frames](int frame) { return frames.at(frame); }, current, parent)
{
}

ScreenPreview::ScreenPreview(int kind, int count, FrameSource frameAt, int current, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_count(qMax(0, count))
    , m_frameAt(std::move(frameAt))
    , m_current(current)
{
    setWindowTitle(VnLanguageManager::getInstance()->getText(QStringLiteral("ScreenSet_preview_wid_title"), QString()));
    setFixedSize(kSide, kSide);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);

    // Shared so that the clock lambda keeps the timer alive after the constructor returns.
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    m_clock = [steady] { return steady->elapsed(); };

    m_timer = new QTimer(this);
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, &ScreenPreview::refresh);
}

void ScreenPreview::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
    // A new clock makes the old start meaningless; the next show or tick reads it again.
    m_start = -1;
}

void ScreenPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The start survives a hide, so showing again resumes in time rather than restarting.
    if (m_start < 0)
        m_start = m_clock();
    if (m_kind == Picture || m_kind == Animation)
        m_timer->start();
}

void ScreenPreview::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QDialog::hideEvent(event);
}

void ScreenPreview::refresh()
{
    if (m_start < 0)
        m_start = m_clock();
    // Nothing shows before one whole step; with 3 frames, steps 1, 2, 3, 4 show frames 0, 1, 2, 0.
    const qint64 steps = (m_clock() - m_start) / kStepMs;
    if (steps < 1 || m_count == 0 || !m_frameAt)
        return;
    if (m_kind == Animation)
        showFrame(int((steps - 1) % m_count));
    else if (m_kind == Picture && m_current >= 0 && m_current < m_count)
        showFrame(m_current);
}

void ScreenPreview::showFrame(int frame)
{
    m_shown = frame;
    // The whole picture stretched to the square; the label fills the dialog (no margins). What is
    // transparent is black, as on the LCD.
    const QImage picture = m_frameAt(frame);
    m_label->setPixmap(QPixmap::fromImage(
        screenimage::opaque(picture.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
}
