// A settings text through HidLink::OnSendDataToDevice to an emulated keyboard. The input: the data
// type (byte 0), the profile (byte 1, signed) and the settings text (the rest). The keyboard's
// memory is restored before every input; every report HidLink writes must keep to the protocol.

#include "devicefixture.h"
#include "fuzzsupport.h"

#include <QCoreApplication>

#include <string>

namespace {

struct Fixture
{
    hidtest::EmulatedKeyboard ids;
    emu::KeyboardMemory memory; // as the emulator keeps it (macro memory sized)
    std::unique_ptr<hidtest::TestHidLink> link;

    Fixture()
    {
        ids = fuzz::setUpFuzzKeyboard(false, fuzz::fuzzKeyboardMemory());
        memory = emu::Emulator::instance().memory(ids.keyboardId);
        link = fuzz::linkKeyboard();
        fuzz::requireNoProtocolErrors();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApplication(false);
    static Fixture* fixture = new Fixture;
    fuzz::ByteStream input(data, size);
    deviceDataInfo request;
    request.DataType = input.byte() % 13;
    request.DataValue = int8_t(input.byte());
    const std::vector<uint8_t> rest = input.rest();
    const std::string text(rest.begin(), rest.end());

    emu::Emulator::instance().editMemory(fixture->ids.keyboardId,
                                         [&](emu::KeyboardMemory& m) { m = fixture->memory; });
    fixture->link->OnSendDataToDevice(fixture->link->configured(0), request, text);
    QCoreApplication::processEvents();
    fuzz::requireNoProtocolErrors();
    return 0;
}
