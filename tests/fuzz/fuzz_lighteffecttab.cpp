// The light-effect tables file through the engine: the input is a keyboard's
// "LightEffectData.json"; its tables are loaded as a linking keyboard's are and every effect runs
// a few steps on them, with key events and music bars.

#include "fuzzsupport.h"

#include "enginefixture.h"

#include "glowforge/lighteffecttabfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApplication(false);
    const QString path = fuzz::writeWorkFile(QStringLiteral("LightEffectData.json"), data, size);
    fuzz::EngineRun engine;
    engine.onEffectTab(glowforge::loadLightEffectTabFile(path.toStdString()));
    engine.everyEffect();
    return 0;
}
