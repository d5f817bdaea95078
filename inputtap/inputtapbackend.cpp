#include "inputtapbackend.h"

InputTapBackend::~InputTapBackend() = default;

bool InjectedInputBackend::start(ActionSink, QString*)
{
    return true;
}

void InjectedInputBackend::stop()
{
}
