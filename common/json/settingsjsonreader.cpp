/*
 * Parses a settings JSON text or file into a tree of SettingsJsonReader nodes and reads records
 * out of it. The root constructor parses and owns the rapidjson::Document. member and element
 * create child nodes that point into that document and back to their parent, and path() follows
 * those parent links to name a failing value. A node whose member was absent or null has no value
 * and behaves like a JSON null through kNoValue. RapidJSON check failures arrive as
 * std::runtime_error, and toInt and toString add the node's path to the message. Each
 * ParseSettingsJson call builds one root and hands it to readRecord.
 */
#include "common/json/settingsjsonreader.h"

#include "common/regularfile.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Stands in for the value of a node whose lookup found nothing, so that every operation on such a
// node fails the way it would on a JSON null.
const rapidjson::Value kNoValue;

// A failed internal check of RapidJSON with the path of the value it concerned.
[[noreturn]] void rethrowWithPath(const std::runtime_error& error, const std::string& path)
{
    throw std::runtime_error(std::string(error.what()) + "[" + path + "]");
}

std::string readWholeFile(const std::string& path)
{
    QByteArray content;
    // Any status other than Ok raises. The bytes are then taken as they are.
    if (RegularFile::read(QString::fromStdString(path), RegularFile::TextBytes, content) != RegularFile::Status::Ok)
        throw std::runtime_error("Open file[" + path + "] fail.");
    return content.toStdString();
}

} // namespace

SettingsJsonReader::SettingsJsonReader(const std::string& textOrPath, bool isFilePath)
    : m_document(std::make_unique<rapidjson::Document>())
{
    // For a file, the text parsed is the file's content, while textOrPath stays the path used in
    // the error message.
    const std::string text = isFilePath ? readWholeFile(textOrPath) : textOrPath;

    // Iterative parsing keeps deeply nested input from exhausting the stack.
    m_document->Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (m_document->HasParseError()) {
        // The offset is clamped to the text length so that substr never starts past the end, where
        // it would throw std::out_of_range instead of reporting the parse error.
        const std::size_t offset = std::min<std::size_t>(m_document->GetErrorOffset(), text.size());
        const std::string excerpt = text.substr(offset, offset + 32);
        if (isFilePath)
            throw std::runtime_error("Parse json file [" + textOrPath + "] fail. " + excerpt);
        throw std::runtime_error("Parse json string [" + text + "] fail. " + excerpt);
    }
    // m_value is set only after a successful parse. The Document is itself the root Value.
    m_value = m_document.get();
}

SettingsJsonReader::SettingsJsonReader(const SettingsJsonReader* parent, const rapidjson::Value* value,
                                       std::string name, std::size_t index, bool isElement)
    : m_value(value)
    , m_parent(parent)
    , m_name(std::move(name))
    , m_index(index)
    , m_isElement(isElement)
{
}

SettingsJsonReader::~SettingsJsonReader() = default;

const rapidjson::Value& SettingsJsonReader::value() const
{
    // A node without a value answers as the null kNoValue: it is not an array, its size is 0, and
    // GetInt, GetString and FindMember fail their checks.
    return m_value ? *m_value : kNoValue;
}

SettingsJsonReader SettingsJsonReader::member(const std::string& name) const
{
    const rapidjson::Value& object = value();
    // The key refers to name's characters without copying them; name outlives the lookup.
    const rapidjson::Value key(rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size())));
    // Raises "IsObject()" when this is not an object.
    const auto found = object.FindMember(key);
    const rapidjson::Value* child = nullptr;
    // A null member counts as absent, so {"bylight": null} leaves the field unchanged, just like a
    // missing member.
    if (found != object.MemberEnd() && !found->value.IsNull())
        child = &found->value;
    // The child keeps a pointer to this node for path(), and it copies the name for the same
    // purpose.
    return SettingsJsonReader(this, child, name, 0, false);
}

SettingsJsonReader SettingsJsonReader::element(std::size_t index) const
{
    const rapidjson::Value& array = value();
    // A non-array, including a node without a value, raises here rather than inside RapidJSON.
    if (!array.IsArray() || index >= array.Size())
        throw std::runtime_error("Out of index");
    return SettingsJsonReader(this, &array[static_cast<rapidjson::SizeType>(index)], std::string(), index, true);
}

std::size_t SettingsJsonReader::size() const
{
    const rapidjson::Value& array = value();
    // Objects, scalars and nodes without a value all give 0. The list reader resizes lists to this
    // count.
    return array.IsArray() ? array.Size() : 0;
}

bool SettingsJsonReader::isArray() const
{
    return value().IsArray();
}

bool SettingsJsonReader::readInt(const std::string& name, int32_t& destination) const
{
    const SettingsJsonReader child = member(name);
    // For an absent or null member, the destination keeps its value and the caller sees false.
    if (!child.hasValue())
        return false;
    destination = child.toInt();
    return true;
}

bool SettingsJsonReader::readByte(const std::string& name, uint8_t& destination) const
{
    int32_t value = 0;
    if (!readInt(name, value))
        return false;
    // Only the low 8 bits survive: 300 becomes 44 and -1 becomes 255.
    destination = static_cast<uint8_t>(value & 0xFF);
    return true;
}

int32_t SettingsJsonReader::toInt() const
{
    try {
        // GetInt's integer check raises for strings, fractions, null and numbers outside the
        // signed 32-bit range.
        return value().GetInt();
    } catch (const std::runtime_error& error) {
        // rethrowWithPath never returns, so no value is needed after the catch.
        rethrowWithPath(error, path());
    }
}

std::string SettingsJsonReader::toString() const
{
    try {
        const rapidjson::Value& text = value();
        return std::string(text.GetString(), text.GetStringLength());
    } catch (const std::runtime_error& error) {
        rethrowWithPath(error, path());
    }
}

std::string SettingsJsonReader::path() const
{
    if (m_parent == nullptr)
        return std::string();
    // The path is built from the root down. For root, then member LightInfo, then member byspeed:
    // the root gives "", LightInfo gets no dot because its prefix is empty, and byspeed gets
    // "LightInfo.byspeed".
    std::string result = m_parent->path();
    if (m_isElement)
        return result + "[" + std::to_string(m_index) + "]";
    if (!result.empty())
        result += '.';
    return result + m_name;
}

namespace {

template <class Record>
bool parseRecord(const std::string& text, Record& record, bool isFilePath)
{
    // The root owns the document and every child node points into it, so the root must live for
    // the whole read. It is destroyed on return.
    const SettingsJsonReader root(text, isFilePath);
    corvane::json::readRecord(root, record);
    // Always true: every failure leaves by exception, and members read before the failure keep
    // their new values.
    return true;
}

} // namespace

// Each overload only fixes the record type for parseRecord, which needs a FieldTable for that
// record.
bool ParseSettingsJson(const std::string& text, LIGHT_INFO& record, bool isFilePath)
{
    return parseRecord(text, record, isFilePath);
}

bool ParseSettingsJson(const std::string& text, SYSTEM_DATA_INFO& record, bool isFilePath)
{
    return parseRecord(text, record, isFilePath);
}

bool ParseSettingsJson(const std::string& text, CUSTOM_MODE_COLOR_DATA& record, bool isFilePath)
{
    return parseRecord(text, record, isFilePath);
}

bool ParseSettingsJson(const std::string& text, DEVICE_KEY_DATA& record, bool isFilePath)
{
    return parseRecord(text, record, isFilePath);
}

bool ParseSettingsJson(const std::string& text, VN_MACRO_DEVICE_DATA_INFO& record, bool isFilePath)
{
    return parseRecord(text, record, isFilePath);
}

bool ParseSettingsJson(const std::string& text, DEVICE_DPI_SET_INFO& record, bool isFilePath)
{
    return parseRecord(text, record, isFilePath);
}

bool ParseSettingsJson(const std::string& text, DEVICE_DATA_INFO& record, bool isFilePath)
{
    return parseRecord(text, record, isFilePath);
}
