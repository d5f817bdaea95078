#pragma once
// Identities of keyboards and their HID collections, connection states and the small event records
// a keyboard reports. Plain value types; every field starts at zero.

#include <QMetaType>

#include <cstdint>
#include <string>
#include <vector>

// One entry of a configured keyboard's configuration head: filled and read by the device
// configuration only; the device library copies it unread.
struct HID_CONFIG_ITEM
{
    std::string Name;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t Value3 = 0;
};

struct HID_CONFIG_HEAD
{
    std::vector<HID_CONFIG_ITEM> ItemList;
};

struct DEVICE_NATURE_INFO
{
    uint16_t DeviceType = 0;    // 0 keyboard, 1 mouse
    uint16_t DeviceSubType = 0; // carried only
};

// Link kinds of a collection.
enum HID_LINK_TYPE : uint16_t {
    HID_LINK_WIRED = 1,
    HID_LINK_24G = 2,
};

struct HID_COLUM_INFO
{
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    uint16_t Reserved1 = 0;
    uint16_t Colum = 0;    // 2 command collection, 3 or 6 input collections
    uint16_t LinkType = 0; // HID_LINK_TYPE
    uint16_t Reserved2 = 0;
    uint32_t Present = 0;
    uint16_t UsagePage = 0;
    uint16_t Usage = 0;
    uint16_t ReleaseNumber = 0;
    std::string Path;
};

struct HID_DEVICE_LNFO
{
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    DEVICE_NATURE_INFO DeviceNature;
    std::string DeviceId;
    std::vector<HID_COLUM_INFO> ColumList;

    // Same keyboard model: both ids and the identity text; nature and collections do not count.
    bool operator==(const HID_DEVICE_LNFO& other) const
    {
        return VendorId == other.VendorId && ProductId == other.ProductId && DeviceId == other.DeviceId;
    }
    bool operator!=(const HID_DEVICE_LNFO& other) const { return !(*this == other); }
};

struct HID_DEVICE_FIlE_LNFO
{
    HID_CONFIG_HEAD ConfigHead;
    HID_DEVICE_LNFO DeviceInfo;
};

// The enums that travel in signals have a fixed type, so a number from outside the list (from a
// keyboard, a file or a caller) is still a value that can be checked, not undefined behaviour.
enum DEVICE_CONNECTION_STATUS : int {
    DEVICE_REMOVED = 0,
    DEVICE_LINK_LOST = 1,
    DEVICE_ADDED = 2,
    DEVICE_CHANGED = 3,
    DEVICE_LINK_RESTORED = 4,
};

struct HID_SYNC_INFO
{
    uint16_t CodeL = 0; // report byte 1: the value
    uint16_t CodeH = 0; // report byte 2: the event
};

struct HID_24G_POWER_INFO
{
    uint16_t PowerLevel = 0;
    uint16_t PowerState = 0;
};

struct DEVICE_KEY_SYNC_INFO
{
    uint16_t KeyPosition = 0;
    uint16_t Pressed = 0;
    int32_t KeyKind = 0;
};

struct DEVICE_AXISKEY_SYNC_INFO
{
    uint16_t KeyPosition = 0;
    uint16_t Travel = 0; // 0..63, tenths of a millimetre
};

struct deviceDataInfo
{
    int32_t DataType = 0;
    int32_t DataValue = 0;
};

// The keyboard's basic information block as read with command 0x12.
struct HID_BASIC_INFO
{
    static constexpr int Size = 57;
    static constexpr int KeyCountIndex = 4;
    static constexpr int MacroPagesIndex = 5;
    uint8_t Data[Size] = {};

    uint8_t KeyCount() const { return Data[KeyCountIndex]; }
    uint8_t MacroPages() const { return Data[MacroPagesIndex]; }
};

struct DEVICE_SET_INFO
{
    uint8_t Data[56] = {};
};

enum KEYMATRIXTYPE : int {
    KEY_MATRIX_TYPE_1 = 1,
    KEY_MATRIX_TYPE_2 = 2,
    KEY_MATRIX_TYPE_3 = 3,
};

Q_DECLARE_METATYPE(HID_DEVICE_LNFO)
Q_DECLARE_METATYPE(HID_DEVICE_FIlE_LNFO)
Q_DECLARE_METATYPE(HID_COLUM_INFO)
Q_DECLARE_METATYPE(HID_SYNC_INFO)
Q_DECLARE_METATYPE(HID_24G_POWER_INFO)
Q_DECLARE_METATYPE(DEVICE_CONNECTION_STATUS)
Q_DECLARE_METATYPE(DEVICE_KEY_SYNC_INFO)
Q_DECLARE_METATYPE(DEVICE_AXISKEY_SYNC_INFO)
Q_DECLARE_METATYPE(deviceDataInfo)
