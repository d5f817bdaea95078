#pragma once
// Reduces an audio frequency spectrum to a fixed number of bars over a frequency range: per bar
// the loudest amplitude that falls into it and whether any of those components was clipped.

#include "glowforge/glowforge_global.h"

#include "soundprobe/frequencyspectrum.h"

#include <QMetaType>
#include <QObject>
#include <QVector>

struct Bar
{
    double value = 0.0;   // the largest amplitude in the bar, 0 when none fell into it
    bool clipped = false; // any of those components was clipped
};

Q_DECLARE_METATYPE(Bar)

class GLOWFORGE_EXPORT VnSpectrographCtrl : public QObject
{
    Q_OBJECT

public:
    explicit VnSpectrographCtrl(QObject* parent = nullptr);

    // Sets the bar count and range, then recomputes and emits the bars. A count of 0 or below
    // is refused and changes nothing.
    void SetSpectrographParams(int count, double low, double high);

    // The bar a frequency falls into; -1 when it lies outside the range.
    int barIndex(double frequency) const;

public slots:
    void OnSpectrumChanged(const FrequencySpectrum& spectrum);
    void reset();

signals:
    void sgnSpectrographData(QVector<Bar> n_bars);

protected:
    void updateBars();

    QVector<Bar> m_bars;
    double m_dLowFreq = 0.0;
    double m_dHighFreq = 0.0;
    FrequencySpectrum m_spectrum;
};
