#pragma once
// The main program's answer to whether macros fit a keyboard's macro memory: it knows the
// keyboards' memory sizes (the device library), the macros' actions (the macro controller), the
// keys shown (the page host) and the stored profiles (the profile store). When macros do not fit
// it tells the user how much they need and how much the keyboard holds. New actions of a macro
// must fit with the keys shown and with every stored profile of a keyboard whose keys play the
// macro, so that every profile stays one the user can choose: of a linked keyboard, and of one that
// is away, by the size of its macro memory kept from its last connection.

#include "paneldeck/pages/macromemorycheck.h"

class CMacroUiCtrl;
class CSystemControl;
class HidLinkUI;
class QWidget;

class MacroMemoryGuard : public MacroMemoryCheck
{
public:
    // The message goes over the parent window.
    MacroMemoryGuard(CSystemControl* control, CMacroUiCtrl* macros, HidLinkUI* host, QWidget* parent);

    bool keysFit(const HID_DEVICE_LNFO& keyboard, const QList<int>& macros) override;
    bool actionsFit(int index, const VN_MACRO_ACTION_LIST& actions) override;
    bool profileFits(const HID_DEVICE_LNFO& keyboard, int profile) override;

private:
    // Whether the macro data fits a macro memory of `capacity` bytes (a keyboard whose memory is
    // not known is written nothing, so anything fits: -1); the user is told when not, naming the
    // stored profile whose keys would play the macros when one is given.
    bool fits(int capacity, const VN_MACRO_DEVICE_DATA_INFO& macros, const QString* profile = nullptr) const;
    int capacityOf(const HID_DEVICE_LNFO& keyboard) const;

    CSystemControl* m_pControl;
    CMacroUiCtrl* m_pMacros;
    HidLinkUI* m_pHost;
    QWidget* m_pParent;
};
