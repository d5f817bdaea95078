/*
 * Sizes a spectrum, zeroes it in place and registers it with Qt's meta-type system.
 */
#include "frequencyspectrum.h"

#include <algorithm>

// A negative count gives a spectrum with no components.
FrequencySpectrum::FrequencySpectrum(int numPoints)
    : m_elements(std::max(0, numPoints))
{
}

void FrequencySpectrum::reset()
{
    std::fill(begin(), end(), Element());
}

namespace soundprobe {
void registerSpectrumMetaType()
{
    qRegisterMetaType<FrequencySpectrum>("FrequencySpectrum");
}
}
