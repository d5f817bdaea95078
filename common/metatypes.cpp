/*
 * Registers the program's records, page values and a few container and scalar types with Qt's
 * meta-type system, each under the name string given beside it. Only registration happens here, so
 * it has to run before any queued signal carries one of these types.
 */
#include "metatypes.h"

#include "corvane_types.h"

#include <QList>
#include <QVector>

namespace corvane {

void registerRecordMetaTypes()
{
    // The name string is the type name as spelt in signal signatures, odd spellings included. A
    // queued connection looks its argument types up by that text, so the two have to match.
    qRegisterMetaType<HID_DEVICE_LNFO>("HID_DEVICE_LNFO");
    qRegisterMetaType<HID_DEVICE_FIlE_LNFO>("HID_DEVICE_FIlE_LNFO");
    qRegisterMetaType<HID_COLUM_INFO>("HID_COLUM_INFO");
    qRegisterMetaType<HID_SYNC_INFO>("HID_SYNC_INFO");
    qRegisterMetaType<HID_24G_POWER_INFO>("HID_24G_POWER_INFO");
    qRegisterMetaType<DEVICE_CONNECTION_STATUS>("DEVICE_CONNECTION_STATUS");
    qRegisterMetaType<DEVICE_KEY_SYNC_INFO>("DEVICE_KEY_SYNC_INFO");
    qRegisterMetaType<DEVICE_AXISKEY_SYNC_INFO>("DEVICE_AXISKEY_SYNC_INFO");
    qRegisterMetaType<deviceDataInfo>("deviceDataInfo");

    qRegisterMetaType<DEVICE_HEAD_INFO>("DEVICE_HEAD_INFO");
    qRegisterMetaType<LIGHT_INFO>("LIGHT_INFO");
    qRegisterMetaType<SYSTEM_DATA_INFO>("SYSTEM_DATA_INFO");
    qRegisterMetaType<DEVICE_DPI_SET_INFO>("DEVICE_DPI_SET_INFO");
    qRegisterMetaType<CUSTOM_MODE_COLOR_DATA>("CUSTOM_MODE_COLOR_DATA");
    qRegisterMetaType<LIGHT_COLOR>("LIGHT_COLOR");
    // Containers get a registration of their own under their full spelled name, as QList<int> does
    // further down.
    qRegisterMetaType<QVector<LIGHT_COLOR>>("QVector<LIGHT_COLOR>");
    qRegisterMetaType<KEY_INFO>("KEY_INFO");
    qRegisterMetaType<DEVICE_KEY_DATA>("DEVICE_KEY_DATA");
    qRegisterMetaType<VN_MACRO_ACTION_INFO>("VN_MACRO_ACTION_INFO");
    qRegisterMetaType<VN_MACRO_DEVICE_DATA_INFO>("VN_MACRO_DEVICE_DATA_INFO");
    qRegisterMetaType<DEVICE_DATA_INFO>("DEVICE_DATA_INFO");
    qRegisterMetaType<DEVICE_KEY_INFO>("DEVICE_KEY_INFO");
    qRegisterMetaType<LCD_TIME>("LCD_TIME");
    qRegisterMetaType<LCD_DATE>("LCD_DATE");
    qRegisterMetaType<selectView>("selectView");
    qRegisterMetaType<showChildWindow>("showChildWindow");
    qRegisterMetaType<RedioInfo>("RedioInfo");
    qRegisterMetaType<QList<int>>("QList<int>");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<BOOL>("BOOL");
}

} // namespace corvane
