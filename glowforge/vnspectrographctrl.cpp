/*
 * Keeps the latest spectrum and re-buckets it into the bars whenever the spectrum, the range or
 * the bar count changes, emitting the bar vector each time; barIndex maps a component's frequency
 * onto a bar.
 */
#include "vnspectrographctrl.h"

#include <QDebug>

#include <algorithm>

VnSpectrographCtrl::VnSpectrographCtrl(QObject* parent)
    : QObject(parent)
    , m_spectrum(0)
{
    // Registered so that FrequencySpectrum, Bar and QVector<Bar> can travel through queued signal
    // connections.
    soundprobe::registerSpectrumMetaType();
    qRegisterMetaType<Bar>("Bar");
    qRegisterMetaType<QVector<Bar>>("QVector<Bar>");
}

void VnSpectrographCtrl::SetSpectrographParams(int count, double low, double high)
{
    if (count <= 0) {
        qDebug() << "Spectrograph: a bar count of" << count << "is refused";
        return;
    }
    m_bars.resize(count);
    m_dLowFreq = low;
    m_dHighFreq = high;
    // The kept spectrum is re-bucketed at once, so a new range shows without waiting for the next
    // spectrum.
    updateBars();
}

int VnSpectrographCtrl::barIndex(double frequency) const
{
    const int count = m_bars.count();
    if (count == 0 || !(m_dLowFreq <= frequency && frequency < m_dHighFreq))
        return -1;
    // With low 0, high 1000 and 10 bars, each bar spans 100, so 250 gives place 2.5 and bar 2,
    // while 1000 lies outside and gives -1.
    const double width = (m_dHighFreq - m_dLowFreq) / count;
    const double place = (frequency - m_dLowFreq) / width;
    // Rounding can put a frequency just below the high end onto the bar count: it belongs to
    // the last bar.
    if (!(place < count))
        return count - 1;
    return std::max(0, static_cast<int>(place));
}

void VnSpectrographCtrl::OnSpectrumChanged(const FrequencySpectrum& spectrum)
{
    m_spectrum = spectrum;
    updateBars();
}

void VnSpectrographCtrl::reset()
{
    m_spectrum.reset();
    updateBars();
}

void VnSpectrographCtrl::updateBars()
{
    // All bars are cleared first, so a bar that no component reaches reads 0 and unclipped.
    std::fill(m_bars.begin(), m_bars.end(), Bar());
    const FrequencySpectrum& spectrum = m_spectrum;
    for (const FrequencySpectrum::Element& element : spectrum) {
        const int i = barIndex(element.frequency);
        if (i < 0)
            continue;
        Bar& bar = m_bars[i];
        bar.value = std::max(bar.value, element.amplitude);
        bar.clipped = bar.clipped || element.clipped;
    }
    emit sgnSpectrographData(m_bars);
}
