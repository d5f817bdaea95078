#include "mainhookups.h"

bool InputHookBackend::StartHook(int, RedioInfo)
{
    return false;
}

bool InputHookBackend::StopHook()
{
    return false;
}

void AudioRecorderBackend::startRecord()
{
}

void AudioRecorderBackend::stopRecord()
{
}
