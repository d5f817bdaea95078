#pragma once
// Writer of settings JSON texts: one record becomes one JSON object, its members in field order
// (the field tables of settingsjsonfields.h), integers in decimal: byte fields 0..255, 16-bit fields
// unsigned, the rest signed 32-bit. With an indentation count of 4 and a blank (what the program
// always passes) every member and element stands on its own line; a negative count writes the same
// text without any white space.
//
// Failed checks of RapidJSON (an indentation character other than blank, tab, CR or LF; a member
// name outside any object) raise std::runtime_error with the check's text.

#include "common/json/settingsjsonfields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class SettingsJsonWriter;

namespace corvane::json {

// How one value of a field type is written; records are the primary case.
template <class T>
struct WriteValue
{
    static void write(SettingsJsonWriter& writer, const char* name, const T& record);
};

} // namespace corvane::json

class SettingsJsonWriter
{
public:
    SettingsJsonWriter(int indentCount, char indentChar);
    ~SettingsJsonWriter();
    SettingsJsonWriter(const SettingsJsonWriter&) = delete;
    SettingsJsonWriter& operator=(const SettingsJsonWriter&) = delete;

    // Writes the name as the next member key; a null or empty name writes nothing (the root object
    // and array elements are written under "").
    void writeKey(const char* name);
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    void writeUint16(const char* name, uint16_t value);
    void writeInt(const char* name, int32_t value);
    void writeString(const char* name, const std::string& value);

    // The record as an object under the name: every field of its table, in order.
    template <class Record>
    void writeRecord(const char* name, const Record& record)
    {
        writeKey(name);
        beginObject();
        corvane::json::forEachField<Record>([&](const auto& field) {
            using FieldType = typename std::decay_t<decltype(field)>::type;
            corvane::json::WriteValue<FieldType>::write(*this, field.name, record.*(field.member));
        });
        endObject();
    }

    // The list as an array under the name, each element written without a name.
    template <class T>
    void writeArray(const char* name, const std::vector<T>& list)
    {
        writeKey(name);
        beginArray();
        for (const T& element : list)
            corvane::json::WriteValue<T>::write(*this, "", element);
        endArray();
    }

    // The text written so far.
    std::string getString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

namespace corvane::json {

template <class T>
void WriteValue<T>::write(SettingsJsonWriter& writer, const char* name, const T& record)
{
    writer.writeRecord(name, record);
}

template <>
struct WriteValue<uint8_t>
{
    static void write(SettingsJsonWriter& writer, const char* name, uint8_t value) { writer.writeInt(name, value); }
};

template <>
struct WriteValue<uint16_t>
{
    static void write(SettingsJsonWriter& writer, const char* name, uint16_t value) { writer.writeUint16(name, value); }
};

template <>
struct WriteValue<int32_t>
{
    static void write(SettingsJsonWriter& writer, const char* name, int32_t value) { writer.writeInt(name, value); }
};

template <>
struct WriteValue<std::string>
{
    static void write(SettingsJsonWriter& writer, const char* name, const std::string& value)
    {
        writer.writeString(name, value);
    }
};

template <class T>
struct WriteValue<std::vector<T>>
{
    static void write(SettingsJsonWriter& writer, const char* name, const std::vector<T>& list)
    {
        writer.writeArray(name, list);
    }
};

} // namespace corvane::json

// One settings record as its JSON text. The program passes an empty root name (the record is the
// top-level object), the count 4 and a blank; a root name gives a top-level object whose one member
// of that name is the record.
std::string encodeSettingsJson(const LIGHT_INFO& record, const std::string& rootName = std::string(),
                               int indentCount = 4, char indentChar = ' ');
std::string encodeSettingsJson(const SYSTEM_DATA_INFO& record, const std::string& rootName = std::string(),
                               int indentCount = 4, char indentChar = ' ');
std::string encodeSettingsJson(const CUSTOM_MODE_COLOR_DATA& record, const std::string& rootName = std::string(),
                               int indentCount = 4, char indentChar = ' ');
std::string encodeSettingsJson(const DEVICE_KEY_DATA& record, const std::string& rootName = std::string(),
                               int indentCount = 4, char indentChar = ' ');
std::string encodeSettingsJson(const DEVICE_DPI_SET_INFO& record, const std::string& rootName = std::string(),
                               int indentCount = 4, char indentChar = ' ');
std::string encodeSettingsJson(const VN_MACRO_DEVICE_DATA_INFO& record, const std::string& rootName = std::string(),
                               int indentCount = 4, char indentChar = ' ');
std::string encodeSettingsJson(const DEVICE_DATA_INFO& record, const std::string& rootName = std::string(),
                               int indentCount = 4, char indentChar = ' ');
