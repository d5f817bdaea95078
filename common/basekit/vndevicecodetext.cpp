/*
 * Turns an input's type and code into the id of its key name, then asks the language service for
 * that id's text. keyNameId does the search: it scans rows of keySetBaseKeyTable for keys and
 * modifiers and kMouseCodes for buttons, and gives fixed names for movement. The one instance is
 * created on first use and never destroyed. Its assignment operators copy nothing, since the class
 * holds no state.
 */
#include "vndevicecodetext.h"

#include "common/keytables.h"
#include "vnlanguagemanager.h"

namespace {

struct MouseRow
{
    int type;
    int button;
    int nameIndex; // into msKeyNames
};

// Each button twice: once for its press and once for its release.
constexpr MouseRow kMouseCodes[] = {
    {3, 0, 0}, {3, 0, 0}, {3, 1, 1}, {3, 1, 1}, {3, 2, 2}, {3, 2, 2}, {3, 3, 3}, {3, 3, 3}, {3, 4, 4}, {3, 4, 4},
};

const std::string* keyNameId(int type, int code)
{
    switch (type) {
    case 1: // a key by its usage: key-code rows 8..112
        for (int row = KEY_SET_MODIFIER_COUNT; row < KEY_SET_BASE_KEY_COUNT; ++row) {
            // The first row whose KeyCodeh equals the usage wins, and its name is the
            // kbKeyCodeNames entry at the same row. Modifiers below match on KeyCodel instead.
            if (keySetBaseKeyTable[row].KeyCodeh == code)
                return &kbKeyCodeNames[row];
        }
        return nullptr;
    case 2: // a modifier by its bit: key-code rows 0..7
        for (int row = 0; row < KEY_SET_MODIFIER_COUNT; ++row) {
            if (keySetBaseKeyTable[row].KeyCodel == code)
                return &kbKeyCodeNames[row];
        }
        return nullptr;
    case 3:
        // Each button is listed twice with one name index, so the first match decides: code 2
        // gives msKeyNames[2]. Codes outside 0..4 find nothing.
        for (const MouseRow& entry : kMouseCodes) {
            if (entry.type == 3 && entry.button == code)
                return &msKeyNames[entry.nameIndex];
        }
        return nullptr;
    case 4:
        return &msXKeyName;
    case 5:
        return &msYKeyName;
    default:
        return nullptr;
    }
}

} // namespace

VnDeviceCodeText::VnDeviceCodeText() = default;
VnDeviceCodeText::~VnDeviceCodeText() = default;

VnDeviceCodeText& VnDeviceCodeText::operator=(const VnDeviceCodeText&)
{
    return *this;
}

VnDeviceCodeText& VnDeviceCodeText::operator=(VnDeviceCodeText&&)
{
    return *this;
}

VnDeviceCodeText* VnDeviceCodeText::getInstance()
{
    static VnDeviceCodeText* instance = new VnDeviceCodeText();
    return instance;
}

std::string VnDeviceCodeText::getActionCodeText(int type, int code)
{
    const std::string* id = keyNameId(type, code);
    if (!id)
        return std::string();
    // getText gives the id's text in the current language, or the id itself when it has no text.
    // The result is converted to UTF-8.
    return VnLanguageManager::getInstance()->getText(QString::fromStdString(*id), QString()).toStdString();
}

std::string VnDeviceCodeText::getDeviceCodeText(int, int)
{
    return std::string();
}

std::string VnDeviceCodeText::getKbCodeText(int)
{
    return std::string();
}

std::string VnDeviceCodeText::getHotKbCodeText(int)
{
    return std::string();
}

std::string VnDeviceCodeText::getMsCodeText(int)
{
    return std::string();
}

std::string VnDeviceCodeText::getMsRollCodeText(int)
{
    return std::string();
}

std::string VnDeviceCodeText::getMsWiggleCodeText(int)
{
    return std::string();
}

std::string VnDeviceCodeText::getMsXMoveCodeText(int)
{
    return std::string();
}

std::string VnDeviceCodeText::getMsYMoveCodeText(int)
{
    return std::string();
}
