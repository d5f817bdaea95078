#pragma once
// One frequency spectrum of the captured audio: a shared list of components, each with its
// frequency, amplitude (1.0 is full scale), phase and whether the input was clipped there.
// Copies share the list until one of them is written (value semantics).

#include "soundprobe/soundprobe_global.h"

#include <QMetaType>
#include <QVector>

class SOUNDPROBE_EXPORT FrequencySpectrum
{
public:
    struct Element
    {
        double frequency = 0.0; // Hz
        double amplitude = 0.0; // 1.0 is full scale
        double phase = 0.0;     // radians
        bool clipped = false;
    };

    using iterator = Element*;
    using const_iterator = const Element*;

    explicit FrequencySpectrum(int numPoints = 0);

    // Sets every component back to zero; the number of components stays.
    void reset();

    int count() const { return m_elements.count(); }
    Element& operator[](int index) { return m_elements[index]; }
    const Element& operator[](int index) const { return m_elements[index]; }

    iterator begin() { return m_elements.data(); }
    iterator end() { return m_elements.data() + m_elements.count(); }
    const_iterator begin() const { return m_elements.constData(); }
    const_iterator end() const { return m_elements.constData() + m_elements.count(); }

private:
    QVector<Element> m_elements;
};

static_assert(sizeof(FrequencySpectrum::Element) == 32, "a spectrum component takes 32 bytes");

Q_DECLARE_METATYPE(FrequencySpectrum)

namespace soundprobe {
// Registers "FrequencySpectrum" for queued signals; safe to call more than once.
SOUNDPROBE_EXPORT void registerSpectrumMetaType();
}
