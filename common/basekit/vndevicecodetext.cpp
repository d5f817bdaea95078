#include "vndevicecodetext.h"

#include "common/keytables.h"
#include "vnlanguagemanager.h"

namespace {

struct CodeRow
{
    int type;
    int code;
};

// One row per key-code row 0..112 of kbKeyCodeNames: the modifiers by bit, then the keys by usage.
constexpr CodeRow kKeyboardCodes[] = {
    {2, 0x01}, {2, 0x02}, {2, 0x04}, {2, 0x08}, {2, 0x10}, {2, 0x20}, {2, 0x40}, {2, 0x80},
    // usages 4 (A) .. 49 (backslash)
    {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15},
    {1, 16}, {1, 17}, {1, 18}, {1, 19}, {1, 20}, {1, 21}, {1, 22}, {1, 23}, {1, 24}, {1, 25}, {1, 26}, {1, 27},
    {1, 28}, {1, 29}, {1, 30}, {1, 31}, {1, 32}, {1, 33}, {1, 34}, {1, 35}, {1, 36}, {1, 37}, {1, 38}, {1, 39},
    {1, 40}, {1, 41}, {1, 42}, {1, 43}, {1, 44}, {1, 45}, {1, 46}, {1, 47}, {1, 48}, {1, 49},
    // usages 51 (semicolon) .. 99 (keypad decimal); 50 has no row
    {1, 51}, {1, 52}, {1, 53}, {1, 54}, {1, 55}, {1, 56}, {1, 57}, {1, 58}, {1, 59}, {1, 60}, {1, 61}, {1, 62},
    {1, 63}, {1, 64}, {1, 65}, {1, 66}, {1, 67}, {1, 68}, {1, 69}, {1, 70}, {1, 71}, {1, 72}, {1, 73}, {1, 74},
    {1, 75}, {1, 76}, {1, 77}, {1, 78}, {1, 79}, {1, 80}, {1, 81}, {1, 82}, {1, 83}, {1, 84}, {1, 85}, {1, 86},
    {1, 87}, {1, 88}, {1, 89}, {1, 90}, {1, 91}, {1, 92}, {1, 93}, {1, 94}, {1, 95}, {1, 96}, {1, 97}, {1, 98},
    {1, 99},
    // the application key, then K45, K56, K14, K107, K131, K132, K133, K150, K151
    {1, 101}, {1, 100}, {1, 135}, {1, 137}, {1, 133}, {1, 139}, {1, 138}, {1, 136}, {1, 145}, {1, 144},
};
static_assert(sizeof kKeyboardCodes / sizeof kKeyboardCodes[0] == 113, "one row per key-code row 0..112");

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
    case 1:
    case 2: {
        int row = 0;
        for (const CodeRow& entry : kKeyboardCodes) {
            if (entry.type == type && entry.code == code)
                return &kbKeyCodeNames[row];
            ++row;
        }
        return nullptr;
    }
    case 3:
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
