/*
 * Checks a profile or macro file chosen for import before anything from it is used. readDocument
 * refuses a path that is not a readable regular file within the size bound, text that is not JSON,
 * and a wrong "kind" or "version". Shape then walks the parsed document along the record's field
 * tables and checks each member's JSON type. After the file is read into the record, Values checks
 * the value ranges a keyboard accepts. Each failure fills a Finding with an English reason and a
 * bracketed detail. The first Finding becomes the StoreError through refuseValue.
 */
#include "modestore/storeimport.h"

#include "modestore/storefields.h"
#include "modestore/storefiles.h"
#include "modestore/storejson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

namespace modestore::import {

namespace {

using rapidjson::Value;

// An empty path means the file's top level: ("", "DeviceData") gives "DeviceData", and
// ("DeviceData", "LightInfo") gives "DeviceData.LightInfo".
std::string memberPath(const std::string& path, const char* name)
{
    return path.empty() ? std::string(name) : path + "." + name;
}

// ("MacroData.macroDataInfo", 2) gives "MacroData.macroDataInfo[2]".
std::string elementPath(const std::string& path, size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

// What was found wrong: in English for the standard output, and as a detail every language reads
// ("member = value (what it may be)").
struct Finding
{
    std::string reason;
    std::string detail;

    // Returns false, so a check can end with "return finding.set(...)".
    bool set(std::string why, std::string what)
    {
        reason = std::move(why);
        detail = std::move(what);
        return false;
    }
};

// A JSON value as it reads in a detail: numbers as written, a text, list or record by its brackets.
std::string jsonText(const Value& value)
{
    if (value.IsNull())
        return "null";
    if (value.IsBool())
        return value.GetBool() ? "true" : "false";
    // Int64 is tested before Uint64, so only integers above INT64_MAX take the unsigned branch.
    // Any other number is printed with %g, so 2.5 reads "2.5".
    if (value.IsInt64())
        return std::to_string(value.GetInt64());
    if (value.IsUint64())
        return std::to_string(value.GetUint64());
    if (value.IsNumber()) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value.GetDouble());
        return text;
    }
    // A text, list or record is shown only by its brackets, never by its content.
    if (value.IsString())
        return "\"…\"";
    if (value.IsArray())
        return "[…]";
    return "{…}";
}

std::string range(int64_t min, int64_t max)
{
    return std::to_string(min) + "–" + std::to_string(max);
}

// How a JSON value reads in a reason.
std::string describe(const Value& value)
{
    // Only numbers that are not whole get the words "the number". An integer, null or bool falls
    // through to jsonText, so 300 reads "300".
    if (value.IsNumber() && !value.IsInt64() && !value.IsUint64())
        return "the number " + jsonText(value);
    if (value.IsString())
        return "a text";
    if (value.IsArray())
        return "a list";
    if (value.IsObject())
        return "a record";
    return jsonText(value);
}

// The JSON types of a file's members, by the member tables: a record is an object, a list an
// array, an integer field an integer its field holds whole, a text a string. A member left out is
// fine (its field keeps the default).
template <class T>
struct Shape
{
    // Only members named in T's field table are checked; other members of the object are not
    // looked at. An empty path stands for the whole document, which reads as "the file" in the
    // reason.
    static bool check(const Value& value, const std::string& path, Finding& finding)
    {
        if (!value.IsObject()) {
            const std::string name = path.empty() ? std::string("the file") : path;
            return finding.set(name + " is " + describe(value) + ", not a record", name + " = " + jsonText(value) + " ({…})");
        }
        bool ok = true;
        corvane::json::forEachField<T>([&](const auto& field) {
            // Once a field has failed, the rest are skipped, so the Finding keeps the first
            // failure.
            if (!ok)
                return;
            using FieldType = typename std::decay_t<decltype(field)>::type;
            const auto found = value.FindMember(field.name);
            if (found != value.MemberEnd())
                ok = Shape<FieldType>::check(found->value, memberPath(path, field.name), finding);
        });
        return ok;
    }
};

// A value must be an integer that fits int64. 3.0 is parsed as a double and is refused. With
// 0..255 and 300, the reason is "x is 300; a whole number from 0 to 255 is expected" and the
// detail "x = 300 (0–255)".
bool checkInteger(const Value& value, const std::string& path, int64_t min, int64_t max, Finding& finding)
{
    if (value.IsInt64() && value.GetInt64() >= min && value.GetInt64() <= max)
        return true;
    return finding.set(path + " is " + describe(value) + "; a whole number from " + std::to_string(min) + " to "
                           + std::to_string(max) + " is expected",
                       path + " = " + jsonText(value) + " (" + range(min, max) + ")");
}

template <>
struct Shape<uint8_t>
{
    static bool check(const Value& value, const std::string& path, Finding& finding)
    {
        return checkInteger(value, path, 0, UINT8_MAX, finding);
    }
};

template <>
struct Shape<uint16_t>
{
    static bool check(const Value& value, const std::string& path, Finding& finding)
    {
        return checkInteger(value, path, 0, UINT16_MAX, finding);
    }
};

template <>
struct Shape<int32_t>
{
    static bool check(const Value& value, const std::string& path, Finding& finding)
    {
        return checkInteger(value, path, INT32_MIN, INT32_MAX, finding);
    }
};

template <>
struct Shape<std::string>
{
    static bool check(const Value& value, const std::string& path, Finding& finding)
    {
        if (value.IsString())
            return true;
        return finding.set(path + " is " + describe(value) + ", not a text", path + " = " + jsonText(value) + " (\"…\")");
    }
};

template <class T>
struct Shape<std::vector<T>>
{
    static bool check(const Value& value, const std::string& path, Finding& finding)
    {
        if (!value.IsArray())
            return finding.set(path + " is " + describe(value) + ", not a list", path + " = " + jsonText(value) + " ([…])");
        // Stops at the first element that fails, so its indexed path is the one reported.
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
            if (!Shape<T>::check(value[i], elementPath(path, i), finding))
                return false;
        }
        return true;
    }
};

// Collects the first value outside its range, with its path.
class Values
{
public:
    // Holds a reference, so the Finding must outlive this object. Later checks still run, but they
    // never overwrite the first failure.
    explicit Values(Finding& finding)
        : m_finding(finding)
    {
    }

    bool ok() const { return m_ok; }

    void within(const std::string& path, int64_t value, int64_t min, int64_t max)
    {
        if (value < min || value > max)
            fail(path, value, "from " + std::to_string(min) + " to " + std::to_string(max), range(min, max));
    }

    // The text of the allowed values is built only while no match has been seen. A value that is
    // allowed returns before the whole list is built.
    template <class List>
    void oneOf(const std::string& path, int64_t value, const List& allowed)
    {
        std::string list;
        for (const int64_t candidate : allowed) {
            if (candidate == value)
                return;
            list += (list.empty() ? "" : ", ") + std::to_string(candidate);
        }
        fail(path, value, "one of " + list, list);
    }

    // With 70 actions and at most 64, the reason is "p holds 70 actions; at most 64 are kept" and
    // the detail "p: 70 (≤ 64)".
    void atMost(const std::string& path, size_t count, size_t most, const char* what)
    {
        if (count > most)
            failWith({ path + " holds " + std::to_string(count) + " " + what + "; at most " + std::to_string(most) + " are kept",
                       path + ": " + std::to_string(count) + " (≤ " + std::to_string(most) + ")" });
    }

    // The value of the member is none of what it may be (in English, and as a detail).
    void fail(const std::string& path, int64_t value, const std::string& allowed, const std::string& allowedDetail)
    {
        failWith({ path + " is " + std::to_string(value) + "; it may be " + allowed,
                   path + " = " + std::to_string(value) + " (" + allowedDetail + ")" });
    }

    void failWith(const Finding& finding)
    {
        if (m_ok) {
            m_ok = false;
            m_finding = finding;
        }
    }

private:
    Finding& m_finding;
    bool m_ok = true;
};

// Key functions a keyboard knows: none, key, consumer control, system control, mouse button, DPI
// function, macro with a play mode, macro played n times, Fn, combination, macro key.
constexpr int64_t kKeyTypes[] = { 0, 16, 32, 48, 64, 70, 80, 81, 96, 112, 208 };
// Each value is the single bit a modifier action sets in the modifier byte.
constexpr int64_t kModifierBits[] = { 1, 2, 4, 8, 16, 32, 64, 128 };
// Key types whose high code byte is a play mode (80) or a repeat count (81), not a key code.
constexpr int32_t kMacroWithPlayMode = 80;
constexpr int32_t kMacroPlayedNTimes = 81;

void checkKey(Values& values, const std::string& path, const KEY_INFO& key)
{
    // KeyIndex must address one of the MAX_KEYS keys, so it runs from 0 to MAX_KEYS - 1.
    values.within(path + ".KeyIndex", key.KeyIndex, 0, int64_t(limits::MAX_KEYS) - 1);
    values.oneOf(path + ".KeyType", key.KeyType, kKeyTypes);
    // A keyboard keeps one byte of each code; a macro's play mode is 0..2, its repeat count is
    // what the repeat field takes.
    values.within(path + ".KeyCodel", key.KeyCodel, 0, 255);
    // The range of KeyCodeh depends on KeyType. Type 80 allows 0..2, type 81 allows 0..65535, and
    // every other type allows 0..255.
    if (key.KeyType == kMacroWithPlayMode)
        values.within(path + ".KeyCodeh", key.KeyCodeh, 0, 2);
    else if (key.KeyType == kMacroPlayedNTimes)
        values.within(path + ".KeyCodeh", key.KeyCodeh, 0, 65535);
    else
        values.within(path + ".KeyCodeh", key.KeyCodeh, 0, 255);
}

void checkLight(Values& values, const std::string& path, const LIGHT_INFO& light)
{
    // The effects of the lighting page: 0..16 patterns, 17 custom colours, 18 off, 32 music.
    if (light.byLedmode > 18 && light.byLedmode != 32)
        values.fail(path + ".byLedmode", light.byLedmode, "from 0 to 18, or 32", "0–18, 32");
    values.within(path + ".bylight", light.bylight, 0, 4);
    values.within(path + ".byspeed", light.byspeed, 0, 4);
    values.within(path + ".byfx", light.byfx, 0, 1);
    values.within(path + ".by7color", light.by7color, 0, 1);
    values.within(path + ".byRet1", light.byRet1, 0, 3);
    values.within(path + ".byRet2", light.byRet2, 0, 4);
}

// An index into a list that may be empty (then only 0).
void checkSelection(Values& values, const std::string& path, int32_t select, size_t count)
{
    // With 3 entries the selection may be 0..2. With none it may only be 0.
    values.within(path, select, 0, count == 0 ? 0 : int64_t(count) - 1);
}

bool checkActions(const VN_MACRO_ACTION_LIST& actions, const std::string& path, Finding& finding)
{
    Values values(finding);
    const std::string listPath = memberPath(path, "macroActionInfo");
    // Checked before the loop. Too many actions makes ok() false, so no single action is checked.
    values.atMost(listPath, actions.macroActionInfo.size(), limits::MAX_ACTIONS, "actions");
    for (size_t i = 0; i < actions.macroActionInfo.size() && values.ok(); ++i) {
        const VN_MACRO_ACTION_INFO& action = actions.macroActionInfo[i];
        const std::string at = elementPath(listPath, i);
        values.within(at + ".actionFlags", action.actionFlags, 0, 1);
        // The type is checked before the code. When the type is out of range, the default branch
        // below still checks the code, but the type's failure is the one kept.
        values.within(at + ".actionType", action.actionType, limits::MIN_ACTION_TYPE, limits::MAX_ACTION_TYPE);
        const std::string code = at + ".actionCode";
        switch (action.actionType) {
        case 1: // a key: its HID keyboard usage (0 to 3 are no key)
            values.within(code, action.actionCode, 0x04, 0xE7);
            break;
        case 2: // a modifier: its one bit of the modifier byte
            values.oneOf(code, action.actionCode, kModifierBits);
            break;
        case 3: // a mouse button: left, right, middle, forward, back
            values.within(code, action.actionCode, 0, 4);
            break;
        default: // a mouse movement: one signed byte
            values.within(code, action.actionCode, -128, 127);
            break;
        }
        // A delay of 0 is refused; delays run from 1 to MAX_ACTION_DELAY.
        values.within(at + ".actionDelay", action.actionDelay, 1, limits::MAX_ACTION_DELAY);
    }
    return values.ok();
}

bool checkDevice(const DEVICE_DATA_INFO& data, const std::string& path, Finding& finding)
{
    Values values(finding);
    const std::string keys = memberPath(path, "KeySetInfo.DeviceKeyDataInfo");
    values.atMost(keys, data.KeySetInfo.DeviceKeyDataInfo.size(), limits::MAX_KEYS, "keys");
    // Every key is checked twice, once for its current data and once for its default data. The
    // loop ends at the first failure.
    for (size_t i = 0; i < data.KeySetInfo.DeviceKeyDataInfo.size() && values.ok(); ++i) {
        const DEVICE_KEY_INFO& key = data.KeySetInfo.DeviceKeyDataInfo[i];
        checkKey(values, elementPath(keys, i) + ".KeyData", key.KeyData);
        checkKey(values, elementPath(keys, i) + ".DefaultKeyData", key.DefaultKeyData);
    }
    // These checks run even after a failure in the keys. Values keeps the first failure only.
    checkLight(values, memberPath(path, "LightInfo"), data.LightInfo);
    values.within(memberPath(path, "SystemInfo.WinFlag"), data.SystemInfo.WinFlag, 0, 1);
    values.within(memberPath(path, "SystemInfo.Key6Flag"), data.SystemInfo.Key6Flag, 0, 1);

    const std::string dpi = memberPath(path, "DpiSetInfo");
    // The number of DPI levels is bounded by MAX_KEYS as well.
    values.atMost(dpi + ".DpiDataInfo", data.DpiSetInfo.DpiDataInfo.size(), limits::MAX_KEYS, "DPI levels");
    checkSelection(values, dpi + ".DpiSelect", data.DpiSetInfo.DpiSelect, data.DpiSetInfo.DpiDataInfo.size());

    const std::string colours = memberPath(path, "CustomModeColorData");
    const CUSTOM_MODE_COLOR_DATA& custom = data.CustomModeColorData;
    values.atMost(colours + ".ColorData", custom.ColorData.size(), limits::MAX_COLOR_SETS, "colour sets");
    for (size_t i = 0; i < custom.ColorData.size() && values.ok(); ++i) {
        values.atMost(elementPath(colours + ".ColorData", i) + ".CustomColorData", custom.ColorData[i].CustomColorData.size(),
                      limits::MAX_KEYS, "colours");
    }
    checkSelection(values, colours + ".CustomModeSelect", custom.CustomModeSelect, custom.ColorData.size());
    return values.ok();
}

// The macro table of the keys: a key plays a macro by a one-byte index.
void checkMacros(Values& values, const std::string& path, const VN_MACRO_DEVICE_DATA_INFO& macros)
{
    // The memory fit is checked only when the macro count is within bounds. Its detail gives the
    // bytes the macros take against MAX_MACRO_MEMORY.
    values.atMost(path + ".macroDataInfo", macros.macroDataInfo.size(), limits::MAX_MACROS, "macros");
    std::string reason;
    if (values.ok() && !json::fitsMacroMemory(macros, reason)) {
        const size_t bytes = limits::macroMemoryBytes(macros);
        values.failWith({ path + " holds " + reason,
                          path + ": " + std::to_string(bytes) + " B (≤ " + std::to_string(limits::MAX_MACRO_MEMORY) + " B)" });
    }
    for (size_t i = 0; i < macros.macroDataInfo.size() && values.ok(); ++i) {
        // checkActions builds its own Values, so its Finding is taken separately and handed over
        // only when it fails.
        Finding actions;
        if (!checkActions(macros.macroDataInfo[i], elementPath(path + ".macroDataInfo", i), actions))
            values.failWith(actions);
    }
}

// Puts the detail into the error and returns what error.fail returns for ImportBadValue with the
// English reason.
bool refuseValue(StoreError& error, const Finding& finding)
{
    error.detail = finding.detail;
    return error.fail(StoreError::ImportBadValue, finding.reason);
}

// Reads the file and checks its kind and format; the parsed document stays for the member checks.
bool readDocument(const std::string& path, const char* kind, rapidjson::Document& document, std::string& text,
                  StoreError& error)
{
    error.path = path;
    const auto refuse = [&error](StoreError::Kind failure, const std::string& reason) {
        return error.fail(failure, reason);
    };
    Reason why;
    // The path is examined before it is read, so a missing file, a folder or a path that cannot be
    // examined gets its own reason.
    switch (files::pathKind(path, &why)) {
    case files::PathKind::Missing:
        return refuse(StoreError::ImportUnreadable, "no such file");
    case files::PathKind::Other:
        return refuse(StoreError::ImportUnreadable, "not a regular file");
    case files::PathKind::Unreadable:
        return refuse(StoreError::ImportUnreadable, "it cannot be read: " + why);
    case files::PathKind::RegularFile:
        break;
    }
    // readFile can still report a missing or irregular file if the path changes after pathKind.
    // Each result other than Ok is refused. The size reason is worked out from the bound: 8 MB.
    switch (files::readFile(path, text, files::MAX_FILE_SIZE, &why)) {
    case files::ReadResult::Ok:
        break;
    case files::ReadResult::TooLarge:
        return refuse(StoreError::ImportUnreadable,
                      "larger than " + std::to_string(files::MAX_FILE_SIZE / (1024 * 1024)) + " MB");
    case files::ReadResult::NotRegular:
        return refuse(StoreError::ImportUnreadable, "not a regular file");
    case files::ReadResult::Missing:
        return refuse(StoreError::ImportUnreadable, "it cannot be read");
    case files::ReadResult::Unreadable:
        return refuse(StoreError::ImportUnreadable, "it cannot be read: " + why);
    }
    try {
        // Iterative parsing keeps deeply nested input from using deep recursion. An exception
        // thrown while parsing is reported as "not JSON" with its text.
        document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    } catch (const std::exception& failure) {
        return refuse(StoreError::ImportNotJson, failure.what());
    }
    if (document.HasParseError()) {
        return refuse(StoreError::ImportNotJson, std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError())
                          + " (at byte " + std::to_string(document.GetErrorOffset()) + ")");
    }
    const std::string otherKind = std::string("not a file of the kind \"") + kind + "\"";
    // The kind member must be a string equal to kind over its full length, so a text with an
    // embedded NUL or an extra suffix does not match.
    if (!document.IsObject())
        return refuse(StoreError::ImportOtherKind, otherKind);
    const auto kindMember = document.FindMember("kind");
    if (kindMember == document.MemberEnd() || !kindMember->value.IsString()
        || std::string(kindMember->value.GetString(), kindMember->value.GetStringLength()) != kind)
        return refuse(StoreError::ImportOtherKind, otherKind);
    const auto version = document.FindMember("version");
    // The version must be an int equal to FORMAT_VERSION. A newer or older number, or a
    // non-integer, is refused as an unknown format.
    if (version == document.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != json::FORMAT_VERSION)
        return refuse(StoreError::ImportOtherKind, "a format version this program does not know");
    return true;
}

// Reads the import file of the kind into the record (whose fields hold the defaults): its kind and
// format, the member types of the whole file, then the file read into the record.
template <class Record>
bool readImport(const std::string& path, const char* kind, Record& record, StoreError& error)
{
    rapidjson::Document document;
    std::string text;
    if (!readDocument(path, kind, document, text, error))
        return false;
    Finding finding;
    // The types are checked on the parsed document before the record is read, so a wrong type is
    // reported with its member path. An exception from reading the record then supplies both
    // reason and detail.
    if (!Shape<Record>::check(document, std::string(), finding))
        return refuseValue(error, finding);
    try {
        const SettingsJsonReader root(text);
        corvane::json::readRecord(root, record);
    } catch (const std::exception& failure) {
        return refuseValue(error, { failure.what(), failure.what() });
    }
    return true;
}

} // namespace

bool readProfile(const std::string& path, const DEVICE_DATA_INFO& defaults, Profile& profile, StoreError& error)
{
    error.reset(StoreError::Profile);
    json::ProfileFile file;
    // The defaults go in before the read, so a member left out of the file keeps the value it has
    // here.
    file.DeviceData = defaults;
    if (!readImport(path, json::KIND_PROFILE, file, error))
        return false;
    for (VN_MACRO_ACTION_LIST& actions : file.MacroData.macroDataInfo)
        actions = json::plainActions(std::move(actions));
    Finding finding;
    bool ok = checkDevice(file.DeviceData, "DeviceData", finding);
    // Macros are checked only when the device data passed, with a new Values that writes into the
    // same Finding.
    if (ok) {
        Values values(finding);
        checkMacros(values, "MacroData", file.MacroData);
        ok = values.ok();
    }
    if (!ok)
        return refuseValue(error, finding);
    // The profile is written only after every check has passed. A refused import leaves it as it
    // was.
    profile.data = std::move(file.DeviceData);
    profile.macros = std::move(file.MacroData);
    // Called again on success, after readDocument set error.path during the read.
    error.reset(StoreError::Profile);
    return true;
}

bool readMacro(const std::string& path, VN_MACRO_ACTION_LIST& actions, StoreError& error)
{
    error.reset(StoreError::Macro);
    json::MacroFile file;
    if (!readImport(path, json::KIND_MACRO, file, error))
        return false;
    // As with profiles, the actions are converted before they are checked, and actions is written
    // only after the check passes.
    file.macroActions = json::plainActions(std::move(file.macroActions));
    Finding finding;
    if (!checkActions(file.macroActions, "macroActions", finding))
        return refuseValue(error, finding);
    actions = std::move(file.macroActions);
    error.reset(StoreError::Macro);
    return true;
}

} // namespace modestore::import
