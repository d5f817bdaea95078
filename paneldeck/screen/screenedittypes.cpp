/*
 * Registers both editing records under their exact names so signals connected by text can carry
 * them.
 */
#include "paneldeck/screen/screenedittypes.h"

namespace screenedit {

void registerScreenEditMetaTypes()
{
    qRegisterMetaType<IMAGE_ADJUST_INFO>("IMAGE_ADJUST_INFO");
    qRegisterMetaType<PEN_COLOR_SIZE>("PEN_COLOR_SIZE");
}

} // namespace screenedit
