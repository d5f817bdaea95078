#pragma once
// The display text of an input given as a type and a code, as macro actions and recorded input
// carry it: 1 keyboard key (HID usage), 2 modifier key (its bit in the modifier byte), 3 mouse
// button (0 left .. 4 back), 4 horizontal and 5 vertical mouse movement.

#include "basekit_export.h"

#include <string>

class BASEKIT_EXPORT VnDeviceCodeText
{
public:
    static VnDeviceCodeText* getInstance();

    VnDeviceCodeText& operator=(const VnDeviceCodeText&);
    VnDeviceCodeText& operator=(VnDeviceCodeText&&);

    // The language text of the input's key name, UTF-8; empty for a type or code without a name.
    std::string getActionCodeText(int type, int code);
    // Always empty.
    std::string getDeviceCodeText(int type, int code);

private:
    VnDeviceCodeText();
    ~VnDeviceCodeText();

    std::string getKbCodeText(int code);
    std::string getHotKbCodeText(int code);
    std::string getMsCodeText(int code);
    std::string getMsRollCodeText(int code);
    std::string getMsWiggleCodeText(int code);
    std::string getMsXMoveCodeText(int code);
    std::string getMsYMoveCodeText(int code);
};
