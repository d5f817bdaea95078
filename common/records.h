#pragma once
// The settings records of a keyboard: lighting, other settings, key assignment, custom colours,
// DPI set, macro data and the whole-device record. Field names are also the JSON member names.
// Plain value types; every field starts at zero.

#include <QMetaType>
#include <QVector>

#include <cstdint>
#include <vector>

struct DEVICE_HEAD_INFO
{
    uint16_t wValidFlag = 0;
    int32_t wReserved = 0;
};

struct LIGHT_INFO
{
    uint8_t byLedmode = 0;         // 0..16 patterns, 17 custom colours, 18 off, 32 music
    uint8_t bylight = 0;           // brightness level
    uint8_t byspeed = 0;           // speed level, 0 slowest
    uint8_t byfx = 0;              // direction
    uint8_t by7color = 0;          // 1 colour wheel, 0 fixed colour
    uint8_t bycolorR = 0;
    uint8_t bycolorG = 0;
    uint8_t bycolorB = 0;
    uint8_t byLightColorIndex = 0;
    uint8_t bylightopenflag = 0;   // carried only
    uint8_t byLedCustomMode = 0;   // carried only
    uint8_t byRet1 = 0;            // colour index of the trigger effect
    uint8_t byRet2 = 0;            // music sub-mode 0..4
};

struct SYSTEM_DATA_INFO
{
    uint8_t WinFlag = 0;  // 0 Windows key locked
    uint8_t Key6Flag = 0; // 0 no-conflict mode
    uint8_t WFlag = 0;
    uint8_t D24GOffLedTimeL = 0;
    uint8_t D24GOffLedTimeH = 0;
    uint8_t D24GSleepTimeL = 0;
    uint8_t D24GSleepTimeH = 0;
    uint8_t BleOffLedTimeL = 0;
    uint8_t BleOffLedTimeH = 0;
    uint8_t BleSleepTimeL = 0;
    uint8_t BleSleepTimeH = 0;
    uint8_t UsbOffLedTimeL = 0;
    uint8_t UsbOffLedTimeH = 0;
    uint8_t logoLedMode = 0;
    uint8_t isIOS = 0;
    uint8_t Repeat = 0;
    uint8_t RepeatDelay = 0;
    uint8_t PollingRate = 0;
    uint8_t DoubleClickTime = 0;
    uint8_t MouseSpeed = 0;
    uint8_t PointerPrecision = 0;
    uint8_t ScorllPage = 0;
    uint8_t WheelScorlllinse = 0;
    uint8_t ReportSelectItem = 0;
};

struct DEVICE_DPI_INFO
{
    uint8_t byEnble = 0;
    uint8_t byXY = 0;
    uint8_t byXValue_L = 0;
    uint8_t byXValue_H = 0;
    uint8_t byYValue_L = 0;
    uint8_t byYValue_H = 0;
    uint8_t byDpiColorR = 0;
    uint8_t byDpiColorG = 0;
    uint8_t byDpiColorB = 0;
};

struct DEVICE_DPI_SET_INFO
{
    std::vector<DEVICE_DPI_INFO> DpiDataInfo;
    int32_t DpiSelect = 0;
};

struct CUSTOM_KEY_COLOR
{
    uint8_t byLightColorR = 0;
    uint8_t byLightColorG = 0;
    uint8_t byLightColorB = 0;
    uint8_t byLightAlpha = 0;
};

struct CUSTOM_MODE_COLOR
{
    std::vector<CUSTOM_KEY_COLOR> CustomColorData;
};

struct CUSTOM_MODE_COLOR_DATA
{
    std::vector<CUSTOM_MODE_COLOR> ColorData;
    int32_t CustomModeSelect = 0;
};

// One LED of a lighting frame; colour and brightness are carried separately, never premultiplied.
struct LIGHT_COLOR
{
    uint8_t byColorR = 0;
    uint8_t byColorG = 0;
    uint8_t byColorB = 0;
    uint8_t byAlpha = 0;
};

// A lighting frame has exactly this many entries, indexed by LED position; 255 is "no LED".
constexpr int LIGHT_FRAME_SIZE = 256;

// Kinds of key function.
enum KEY_FUNCTION_TYPE : int {
    KEY_TYPE_KEY = 16,
    KEY_TYPE_CONSUMER = 32,
    KEY_TYPE_SYSTEM = 48,
    KEY_TYPE_MOUSE = 64,
    KEY_TYPE_DPI = 70,
    KEY_TYPE_MACRO_MODE = 80,
    KEY_TYPE_MACRO_COUNT = 81,
    KEY_TYPE_COMBINATION = 112,
};

struct KEY_INFO
{
    int32_t KeyIndex = 0;
    int32_t KeyType = 0;
    int32_t KeyCodel = 0;
    int32_t KeyCodeh = 0;
    int32_t KeyNote = 0;
};

struct DEVICE_KEY_INFO
{
    KEY_INFO KeyData;
    KEY_INFO DefaultKeyData;
};

struct DEVICE_KEY_DATA
{
    std::vector<DEVICE_KEY_INFO> DeviceKeyDataInfo;
};

struct VN_MACRO_ACTION_INFO
{
    int32_t actionFlags = 0; // 0 release, otherwise press
    int32_t actionType = 0;  // 1 key, 2 modifier, 3 mouse button, 4/5 mouse movement X/Y
    int32_t actionCode = 0;
    int32_t actionDelay = 0; // ms
};

struct VN_MACRO_ACTION_LIST
{
    std::vector<VN_MACRO_ACTION_INFO> macroActionInfo;
};

struct VN_MACRO_DEVICE_DATA_INFO
{
    std::vector<VN_MACRO_ACTION_LIST> macroDataInfo;
};

// The clock sent to the keyboard's LCD: hour (0..23), minute, second, sent in this order.
struct LCD_TIME
{
    uint8_t byHour = 0;
    uint8_t byMinute = 0;
    uint8_t bySecond = 0;
};

// The clock date: year / 100, year % 100, month (1..12), day (1..31), sent in this order.
struct LCD_DATE
{
    uint8_t byYearHigh = 0;
    uint8_t byYearLow = 0;
    uint8_t byMonth = 0;
    uint8_t byDay = 0;
};

struct DEVICE_DATA_INFO
{
    DEVICE_HEAD_INFO headInfo;
    DEVICE_KEY_DATA KeySetInfo;
    LIGHT_INFO LightInfo;
    SYSTEM_DATA_INFO SystemInfo;
    DEVICE_DPI_SET_INFO DpiSetInfo;
    CUSTOM_MODE_COLOR_DATA CustomModeColorData;
};

Q_DECLARE_METATYPE(DEVICE_HEAD_INFO)
Q_DECLARE_METATYPE(LIGHT_INFO)
Q_DECLARE_METATYPE(SYSTEM_DATA_INFO)
Q_DECLARE_METATYPE(DEVICE_DPI_SET_INFO)
Q_DECLARE_METATYPE(CUSTOM_MODE_COLOR_DATA)
Q_DECLARE_METATYPE(LIGHT_COLOR)
Q_DECLARE_METATYPE(KEY_INFO)
Q_DECLARE_METATYPE(DEVICE_KEY_INFO)
Q_DECLARE_METATYPE(DEVICE_KEY_DATA)
Q_DECLARE_METATYPE(VN_MACRO_ACTION_INFO)
Q_DECLARE_METATYPE(VN_MACRO_DEVICE_DATA_INFO)
Q_DECLARE_METATYPE(DEVICE_DATA_INFO)
Q_DECLARE_METATYPE(LCD_TIME)
Q_DECLARE_METATYPE(LCD_DATE)
