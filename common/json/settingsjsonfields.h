#pragma once
// The one list of members per settings record. The settings JSON writer and reader both walk these
// tables, so a member name or its order exists exactly once. A member's JSON name is the field's
// own name (taken from the field by the macro below), in the record's field order.
//
// Another record becomes writable and readable by adding a FieldTable specialisation for it.

#include "common/records.h"

#include <tuple>
#include <utility>

namespace corvane::json {

// One member of a record: its JSON name and the field it lives in.
template <class Record, class T>
struct Field
{
    using type = T;
    const char* name;
    T Record::*member;
};

template <class Record, class T>
constexpr Field<Record, T> makeField(const char* name, T Record::*member)
{
    return Field<Record, T>{name, member};
}

// Left undefined: a record without a table cannot be written or read.
template <class Record>
struct FieldTable;

// Calls fn(field) for every member of the record, in field order.
template <class Record, class Fn>
void forEachField(Fn&& fn)
{
    std::apply([&fn](const auto&... field) { (fn(field), ...); }, FieldTable<Record>::fields);
}

} // namespace corvane::json

// CORVANE_JSON_FIELDS(Record, CORVANE_JSON_FIELD(first), CORVANE_JSON_FIELD(second), ...)
// The member's JSON name is spelled by the compiler from the field itself.
#define CORVANE_JSON_FIELD(member) ::corvane::json::makeField(#member, &JsonRecord::member)

#define CORVANE_JSON_FIELDS(Record, ...)                                \
    template <>                                                         \
    struct corvane::json::FieldTable<Record>                            \
    {                                                                   \
        using JsonRecord = Record;                                      \
        static constexpr auto fields = std::make_tuple(__VA_ARGS__);    \
    };

CORVANE_JSON_FIELDS(DEVICE_HEAD_INFO,
    CORVANE_JSON_FIELD(wValidFlag),
    CORVANE_JSON_FIELD(wReserved))

CORVANE_JSON_FIELDS(LIGHT_INFO,
    CORVANE_JSON_FIELD(byLedmode),
    CORVANE_JSON_FIELD(bylight),
    CORVANE_JSON_FIELD(byspeed),
    CORVANE_JSON_FIELD(byfx),
    CORVANE_JSON_FIELD(by7color),
    CORVANE_JSON_FIELD(bycolorR),
    CORVANE_JSON_FIELD(bycolorG),
    CORVANE_JSON_FIELD(bycolorB),
    CORVANE_JSON_FIELD(byLightColorIndex),
    CORVANE_JSON_FIELD(bylightopenflag),
    CORVANE_JSON_FIELD(byLedCustomMode),
    CORVANE_JSON_FIELD(byRet1),
    CORVANE_JSON_FIELD(byRet2))

CORVANE_JSON_FIELDS(SYSTEM_DATA_INFO,
    CORVANE_JSON_FIELD(WinFlag),
    CORVANE_JSON_FIELD(Key6Flag),
    CORVANE_JSON_FIELD(WFlag),
    CORVANE_JSON_FIELD(D24GOffLedTimeL),
    CORVANE_JSON_FIELD(D24GOffLedTimeH),
    CORVANE_JSON_FIELD(D24GSleepTimeL),
    CORVANE_JSON_FIELD(D24GSleepTimeH),
    CORVANE_JSON_FIELD(BleOffLedTimeL),
    CORVANE_JSON_FIELD(BleOffLedTimeH),
    CORVANE_JSON_FIELD(BleSleepTimeL),
    CORVANE_JSON_FIELD(BleSleepTimeH),
    CORVANE_JSON_FIELD(UsbOffLedTimeL),
    CORVANE_JSON_FIELD(UsbOffLedTimeH),
    CORVANE_JSON_FIELD(logoLedMode),
    CORVANE_JSON_FIELD(isIOS),
    CORVANE_JSON_FIELD(Repeat),
    CORVANE_JSON_FIELD(RepeatDelay),
    CORVANE_JSON_FIELD(PollingRate),
    CORVANE_JSON_FIELD(DoubleClickTime),
    CORVANE_JSON_FIELD(MouseSpeed),
    CORVANE_JSON_FIELD(PointerPrecision),
    CORVANE_JSON_FIELD(ScorllPage),
    CORVANE_JSON_FIELD(WheelScorlllinse),
    CORVANE_JSON_FIELD(ReportSelectItem))

CORVANE_JSON_FIELDS(DEVICE_DPI_INFO,
    CORVANE_JSON_FIELD(byEnble),
    CORVANE_JSON_FIELD(byXY),
    CORVANE_JSON_FIELD(byXValue_L),
    CORVANE_JSON_FIELD(byXValue_H),
    CORVANE_JSON_FIELD(byYValue_L),
    CORVANE_JSON_FIELD(byYValue_H),
    CORVANE_JSON_FIELD(byDpiColorR),
    CORVANE_JSON_FIELD(byDpiColorG),
    CORVANE_JSON_FIELD(byDpiColorB))

CORVANE_JSON_FIELDS(DEVICE_DPI_SET_INFO,
    CORVANE_JSON_FIELD(DpiDataInfo),
    CORVANE_JSON_FIELD(DpiSelect))

CORVANE_JSON_FIELDS(CUSTOM_KEY_COLOR,
    CORVANE_JSON_FIELD(byLightColorR),
    CORVANE_JSON_FIELD(byLightColorG),
    CORVANE_JSON_FIELD(byLightColorB),
    CORVANE_JSON_FIELD(byLightAlpha))

CORVANE_JSON_FIELDS(CUSTOM_MODE_COLOR,
    CORVANE_JSON_FIELD(CustomColorData))

CORVANE_JSON_FIELDS(CUSTOM_MODE_COLOR_DATA,
    CORVANE_JSON_FIELD(ColorData),
    CORVANE_JSON_FIELD(CustomModeSelect))

CORVANE_JSON_FIELDS(KEY_INFO,
    CORVANE_JSON_FIELD(KeyIndex),
    CORVANE_JSON_FIELD(KeyType),
    CORVANE_JSON_FIELD(KeyCodel),
    CORVANE_JSON_FIELD(KeyCodeh),
    CORVANE_JSON_FIELD(KeyNote))

CORVANE_JSON_FIELDS(DEVICE_KEY_INFO,
    CORVANE_JSON_FIELD(KeyData),
    CORVANE_JSON_FIELD(DefaultKeyData))

CORVANE_JSON_FIELDS(DEVICE_KEY_DATA,
    CORVANE_JSON_FIELD(DeviceKeyDataInfo))

CORVANE_JSON_FIELDS(VN_MACRO_ACTION_INFO,
    CORVANE_JSON_FIELD(actionFlags),
    CORVANE_JSON_FIELD(actionType),
    CORVANE_JSON_FIELD(actionCode),
    CORVANE_JSON_FIELD(actionDelay))

CORVANE_JSON_FIELDS(VN_MACRO_ACTION_LIST,
    CORVANE_JSON_FIELD(macroActionInfo))

CORVANE_JSON_FIELDS(VN_MACRO_DEVICE_DATA_INFO,
    CORVANE_JSON_FIELD(macroDataInfo))

CORVANE_JSON_FIELDS(DEVICE_DATA_INFO,
    CORVANE_JSON_FIELD(headInfo),
    CORVANE_JSON_FIELD(KeySetInfo),
    CORVANE_JSON_FIELD(LightInfo),
    CORVANE_JSON_FIELD(SystemInfo),
    CORVANE_JSON_FIELD(DpiSetInfo),
    CORVANE_JSON_FIELD(CustomModeColorData))
