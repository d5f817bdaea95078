/*
 * Turns settings records into JSON text through RapidJSON. SettingsJsonWriter keeps a private Impl
 * holding one string buffer and either a compact or a pretty writer, chosen by the indentation
 * count. Each public writing method forwards one RapidJSON call to that writer, and the header's
 * templates drive these methods field by field. encodeRecord creates one writer per record, writes
 * the record (optionally inside a named top-level object) and returns the buffer's text.
 * rapidjson_config.h comes first so that RapidJSON's checks raise std::runtime_error.
 */
#include "common/json/rapidjson_config.h"

#include "common/json/settingsjsonwriter.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

struct SettingsJsonWriter::Impl
{
    using Compact = rapidjson::Writer<rapidjson::StringBuffer>;
    using Pretty = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

    // The buffer is declared before the writers so that it is constructed before they take a
    // reference to it and destroyed after them.
    rapidjson::StringBuffer buffer;
    std::unique_ptr<Compact> compact; // a negative indentation count: no white space at all
    std::unique_ptr<Pretty> pretty;   // otherwise

    // Exactly one of the two writers exists; the call goes to it.
    template <class Fn>
    void apply(Fn&& fn)
    {
        // Both writer types share the method names called here, so one generic lambda compiles
        // against either of them.
        if (pretty)
            fn(*pretty);
        else
            fn(*compact);
    }
};

SettingsJsonWriter::SettingsJsonWriter(int indentCount, char indentChar)
    : d(std::make_unique<Impl>())
{
    // A count of -1 gives {"byLedmode":0,...} on one line. A count of 4 puts each member on its
    // own line, indented by four indentChar per nesting level.
    if (indentCount < 0) {
        d->compact = std::make_unique<Impl::Compact>(d->buffer);
    } else {
        d->pretty = std::make_unique<Impl::Pretty>(d->buffer);
        // SetIndent checks the character; anything other than blank, tab, CR or LF raises through
        // the configured RAPIDJSON_ASSERT while the writer is being built.
        d->pretty->SetIndent(indentChar, static_cast<unsigned>(indentCount));
    }
}

SettingsJsonWriter::~SettingsJsonWriter() = default;

void SettingsJsonWriter::writeKey(const char* name)
{
    // Skipping empty names lets the root object and array elements use writeRecord and the scalar
    // writers just like named members do.
    if (name == nullptr || *name == '\0')
        return;
    d->apply([name](auto& writer) { writer.Key(name); });
}

void SettingsJsonWriter::beginObject()
{
    d->apply([](auto& writer) { writer.StartObject(); });
}

void SettingsJsonWriter::endObject()
{
    d->apply([](auto& writer) { writer.EndObject(0); });
}

void SettingsJsonWriter::beginArray()
{
    d->apply([](auto& writer) { writer.StartArray(); });
}

void SettingsJsonWriter::endArray()
{
    d->apply([](auto& writer) { writer.EndArray(0); });
}

void SettingsJsonWriter::writeUint16(const char* name, uint16_t value)
{
    writeKey(name);
    // Uint writes unsigned decimal, so 65535 stays 65535 rather than becoming -1.
    d->apply([value](auto& writer) { writer.Uint(value); });
}

void SettingsJsonWriter::writeInt(const char* name, int32_t value)
{
    writeKey(name);
    // Byte fields also arrive here after promotion to int, so they are written as 0..255.
    d->apply([value](auto& writer) { writer.Int(value); });
}

void SettingsJsonWriter::writeString(const char* name, const std::string& value)
{
    writeKey(name);
    d->apply([&value](auto& writer) {
        // The length is passed explicitly, so the whole string is written even when it contains
        // NUL characters.
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    });
}

std::string SettingsJsonWriter::getString() const
{
    // Returns whatever is in the buffer, including unfinished text if called before the outer
    // object is closed.
    return std::string(d->buffer.GetString(), d->buffer.GetSize());
}

namespace {

template <class Record>
std::string encodeRecord(const Record& record, const std::string& rootName, int indentCount, char indentChar)
{
    SettingsJsonWriter writer(indentCount, indentChar);
    if (rootName.empty()) {
        // The empty name writes no key, so the record's object becomes the top-level value.
        writer.writeRecord("", record);
    } else {
        // A named record is the one member of the top-level object.
        writer.beginObject();
        // With rootName "Light", the text becomes {"Light": {"byLedmode": 0, ...}}.
        writer.writeRecord(rootName.c_str(), record);
        writer.endObject();
    }
    // The text is copied out before the writer and its buffer are destroyed on return.
    return writer.getString();
}

} // namespace

// Each overload only fixes the record type for encodeRecord, which needs a FieldTable for that
// record.
std::string encodeSettingsJson(const LIGHT_INFO& record, const std::string& rootName, int indentCount, char indentChar)
{
    return encodeRecord(record, rootName, indentCount, indentChar);
}

std::string encodeSettingsJson(const SYSTEM_DATA_INFO& record, const std::string& rootName, int indentCount,
                               char indentChar)
{
    return encodeRecord(record, rootName, indentCount, indentChar);
}

std::string encodeSettingsJson(const CUSTOM_MODE_COLOR_DATA& record, const std::string& rootName, int indentCount,
                               char indentChar)
{
    return encodeRecord(record, rootName, indentCount, indentChar);
}

std::string encodeSettingsJson(const DEVICE_DPI_SET_INFO& record, const std::string& rootName, int indentCount,
                               char indentChar)
{
    return encodeRecord(record, rootName, indentCount, indentChar);
}

std::string encodeSettingsJson(const DEVICE_KEY_DATA& record, const std::string& rootName, int indentCount,
                               char indentChar)
{
    return encodeRecord(record, rootName, indentCount, indentChar);
}

std::string encodeSettingsJson(const VN_MACRO_DEVICE_DATA_INFO& record, const std::string& rootName, int indentCount,
                               char indentChar)
{
    return encodeRecord(record, rootName, indentCount, indentChar);
}

std::string encodeSettingsJson(const DEVICE_DATA_INFO& record, const std::string& rootName, int indentCount,
                               char indentChar)
{
    return encodeRecord(record, rootName, indentCount, indentChar);
}
