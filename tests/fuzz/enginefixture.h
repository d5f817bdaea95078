#pragma once
// The effect engine as the fuzz targets drive it: steps of the current effect with key events and
// music bars, or every effect in turn.

#include "glowforge/vnlight.h"

namespace fuzz {

class EngineRun : public VnLight
{
public:
    // `count` steps of the current effect, each with a key event and music bars.
    void steps(int count);
    // Every effect (the patterns, custom colours, off and each music sub-mode) for a few steps.
    void everyEffect();
};

} // namespace fuzz
