/*
 * Registers the LCD page's records and uint16_t* by name with Qt's meta-type system, after the
 * common records.
 */
#include "paneldeck/screen/screentypes.h"

#include "common/metatypes.h"

namespace corvane {

void registerScreenMetaTypes()
{
    registerRecordMetaTypes();
    qRegisterMetaType<IMAGE_ADJUST_INFO>("IMAGE_ADJUST_INFO");
    qRegisterMetaType<PEN_COLOR_SIZE>("PEN_COLOR_SIZE");
    qRegisterMetaType<uint16_t*>("uint16_t*");
}

} // namespace corvane
