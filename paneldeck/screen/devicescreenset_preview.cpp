// The LCD page's preview of the current picture or of the animation.

#include "paneldeck/screen/devicescreenset.h"

#include "paneldeck/screen/screenpreview.h"

#include <QLabel>
#include <QVector>

void DeviceScreenSet::setPreviewFunction(PreviewFunction run)
{
    m_runPreview = std::move(run);
}

void DeviceScreenSet::on_Preview_Gif_button_clicked()
{
    const int mode = m_pageMode;
    // Each frame is decoded when it is due.
    const ScreenFrameStore& frames = framesOf(mode);
    ScreenPreview preview(mode == 0 || mode == 1 ? mode : -1, frames.count(),
                          [&frames](int frame) { return frames.adjusted(frame); }, mode == 0 ? m_currentIndex : 0);
    m_previewLabel = preview.label();
    m_previewCursor = 0;
    if (m_runPreview)
        m_runPreview(preview);
    else
        preview.exec();
    m_previewLabel = nullptr;
}

void DeviceScreenSet::updateImage()
{
    // The preview dialog steps the animation on its own clock.
}

void DeviceScreenSet::Preview_Pic()
{
    // The preview dialog shows the current picture on its own clock.
}
