#pragma once
// Reader of settings JSON texts: a parsed document walked member by member into a record by the
// field tables of settingsjsonfields.h.
//
// Every failure raises std::runtime_error and ends the read; members read before it keep their new
// values. The messages:
//   "Open file[<path>] fail."                                  a file that cannot be opened
//   "Parse json file [<path>] fail. <excerpt>"                 not JSON, read from a file
//   "Parse json string [<text>] fail. <excerpt>"               not JSON, given as text
//   "Out of index"                                             element access on a non-array
//   "IsObject()"                                               a record given as something else
//   "data_.f.flags & kIntFlag[<path>]"                         an integer member that is not one
// The excerpt starts at the parser's error offset.
//
// How a record is read (the same at the top level, for record members and for list elements):
// - members are found by name, in any order; unknown members are ignored; of two members with one
//   name the first counts; an absent or null member leaves its field as it was;
// - a record given as an array of two or more elements is skipped and stays as it was;
// - a list is resized to the array's element count (0 for a value that is not an array) and entry i
//   is read from element i;
// - a byte field keeps the low 8 bits of the integer, a 16-bit field the low 16 bits.

#include "common/json/rapidjson_config.h"

#include "common/json/settingsjsonfields.h"

#include <rapidjson/fwd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// One value of a parsed settings JSON document: the root owns the document; every other node is a
// member or element found under its parent and must not outlive it.
class SettingsJsonReader
{
public:
    // Parses the text, or reads and parses the file at that path.
    explicit SettingsJsonReader(const std::string& textOrPath, bool isFilePath = false);
    ~SettingsJsonReader();
    SettingsJsonReader(const SettingsJsonReader&) = delete;
    SettingsJsonReader& operator=(const SettingsJsonReader&) = delete;

    // The first member of that name; a node without value when there is none or it is null.
    // Raises "IsObject()" when this value is not an object.
    SettingsJsonReader member(const std::string& name) const;
    // Element i of this array; raises "Out of index" when this is not an array or i is past its end.
    SettingsJsonReader element(std::size_t index) const;
    // The element count of an array, 0 for any other value.
    std::size_t size() const;

    bool hasValue() const { return m_value != nullptr; }
    bool isArray() const;

    // Integer member read: false (destination untouched) when the member is absent or null.
    bool readInt(const std::string& name, int32_t& destination) const;
    // The same, keeping the low 8 bits.
    bool readByte(const std::string& name, uint8_t& destination) const;

    // This value as a signed 32-bit integer or as a string; the error carries this node's path.
    int32_t toInt() const;
    std::string toString() const;

    // Member names joined by ".", array elements as "[i]" after their array, e.g.
    // DeviceKeyDataInfo[3].KeyData; empty for the root.
    std::string path() const;

private:
    SettingsJsonReader(const SettingsJsonReader* parent, const rapidjson::Value* value, std::string name,
                       std::size_t index, bool isElement);
    const rapidjson::Value& value() const;

    std::unique_ptr<rapidjson::Document> m_document; // the root's only
    const rapidjson::Value* m_value = nullptr;
    const SettingsJsonReader* m_parent = nullptr;
    std::string m_name;
    std::size_t m_index = 0;
    bool m_isElement = false;
};

namespace corvane::json {

// How one value of a field type is read, from a member of a node (readMember) or from a node
// itself (readValue, for list elements and top-level records). Records are the primary case.
template <class T>
struct ReadValue
{
    static void readMember(const SettingsJsonReader& node, const char* name, T& record)
    {
        const SettingsJsonReader child = node.member(name);
        readValue(child, record);
    }

    static void readValue(const SettingsJsonReader& node, T& record);
};

template <class Record>
void readRecord(const SettingsJsonReader& node, Record& record)
{
    ReadValue<Record>::readValue(node, record);
}

template <class T>
void ReadValue<T>::readValue(const SettingsJsonReader& node, T& record)
{
    if (!node.hasValue())
        return;
    if (node.isArray() && node.size() >= 2)
        return;
    forEachField<T>([&](const auto& field) {
        using FieldType = typename std::decay_t<decltype(field)>::type;
        ReadValue<FieldType>::readMember(node, field.name, record.*(field.member));
    });
}

// Integers: member reads give false for an absent member; a value read must be an integer.
template <class T>
struct ReadInteger
{
    static void readMember(const SettingsJsonReader& node, const char* name, T& destination)
    {
        int32_t value = 0;
        if (node.readInt(name, value))
            destination = static_cast<T>(value);
    }
    static void readValue(const SettingsJsonReader& node, T& destination)
    {
        destination = static_cast<T>(node.toInt());
    }
};

template <>
struct ReadValue<uint8_t> : ReadInteger<uint8_t>
{
    static void readMember(const SettingsJsonReader& node, const char* name, uint8_t& destination)
    {
        node.readByte(name, destination);
    }
};

template <>
struct ReadValue<uint16_t> : ReadInteger<uint16_t>
{
};

template <>
struct ReadValue<int32_t> : ReadInteger<int32_t>
{
};

template <>
struct ReadValue<std::string>
{
    static void readMember(const SettingsJsonReader& node, const char* name, std::string& destination)
    {
        const SettingsJsonReader child = node.member(name);
        if (child.hasValue())
            destination = child.toString();
    }
    static void readValue(const SettingsJsonReader& node, std::string& destination)
    {
        destination = node.toString();
    }
};

template <class T>
struct ReadValue<std::vector<T>>
{
    static void readMember(const SettingsJsonReader& node, const char* name, std::vector<T>& list)
    {
        const SettingsJsonReader child = node.member(name);
        readValue(child, list);
    }
    static void readValue(const SettingsJsonReader& node, std::vector<T>& list)
    {
        if (!node.hasValue())
            return;
        const std::size_t count = node.size();
        list.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const SettingsJsonReader element = node.element(i);
            ReadValue<T>::readValue(element, list[i]);
        }
    }
};

} // namespace corvane::json

// Parses a settings JSON text (or, with isFilePath, the file at that path) into the record, which the
// caller passes in freshly constructed; returns true. Failures raise std::runtime_error (above).
bool ParseSettingsJson(const std::string& text, LIGHT_INFO& record, bool isFilePath = false);
bool ParseSettingsJson(const std::string& text, SYSTEM_DATA_INFO& record, bool isFilePath = false);
bool ParseSettingsJson(const std::string& text, CUSTOM_MODE_COLOR_DATA& record, bool isFilePath = false);
bool ParseSettingsJson(const std::string& text, DEVICE_KEY_DATA& record, bool isFilePath = false);
bool ParseSettingsJson(const std::string& text, VN_MACRO_DEVICE_DATA_INFO& record, bool isFilePath = false);
bool ParseSettingsJson(const std::string& text, DEVICE_DPI_SET_INFO& record, bool isFilePath = false);
bool ParseSettingsJson(const std::string& text, DEVICE_DATA_INFO& record, bool isFilePath = false);
