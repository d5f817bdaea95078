// A language file through the pages that show its texts: the input is loaded as the language and
// every page of a keyboard (built once, bound to its controller) takes its texts from it.

#include "pagefixture.h"

#include "vnlanguagemanager.h"

#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include <QCoreApplication>

namespace {

struct Pages
{
    VnDeviceUiCtrl ctrl;
    VnDeviceUI page;

    Pages()
    {
        HID_DEVICE_LNFO keyboard;
        keyboard.VendorId = 0x3151;
        keyboard.ProductId = VnDeviceUI::kLayoutProductId;
        keyboard.DeviceId = "fuzzed-keyboard";
        page.setDeviceInfo(keyboard);
        ctrl.setDeviceInfo(keyboard);
        page.setDeviceCtrl(&ctrl);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPages();
    static Pages* pages = new Pages;
    const QString path = fuzz::writeDataFile(QStringLiteral("language/Fuzzed.xml"), data, size);
    VnLanguageManager::getInstance()->loadLanguage(path);
    pages->page.onUiLanguageChange();
    QCoreApplication::processEvents();
    return 0;
}
