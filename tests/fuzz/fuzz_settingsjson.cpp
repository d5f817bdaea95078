// The settings JSON reader: the input is read as a settings text of every record type, and what
// was read is written again and must read back as the same record.

#include "common/json/settingsjsonreader.h"
#include "common/json/settingsjsonwriter.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

template <class Record>
std::string textOf(const Record& record)
{
    SettingsJsonWriter writer(4, ' ');
    writer.writeRecord("", record);
    return writer.getString();
}

template <class Record>
void readAndWrite(const std::string& text)
{
    Record record;
    try {
        ParseSettingsJson(text, record, false);
    } catch (const std::runtime_error&) {
        // Members read before the failure keep their values: the record is still written below.
    }
    const std::string written = textOf(record);
    Record again;
    ParseSettingsJson(written, again, false); // our own output always reads
    if (textOf(again) != written)
        __builtin_trap(); // and reads back as the record it was written from
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    readAndWrite<LIGHT_INFO>(text);
    readAndWrite<SYSTEM_DATA_INFO>(text);
    readAndWrite<CUSTOM_MODE_COLOR_DATA>(text);
    readAndWrite<DEVICE_KEY_DATA>(text);
    readAndWrite<VN_MACRO_DEVICE_DATA_INFO>(text);
    readAndWrite<DEVICE_DPI_SET_INFO>(text);
    readAndWrite<DEVICE_DATA_INFO>(text);
    return 0;
}
