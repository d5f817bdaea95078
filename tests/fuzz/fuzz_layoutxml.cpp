// The keyboard layout file ("./xml/RGB-87K-Keyboard-LCD.xml") through the keyboard's page: the
// page of the keyboard it belongs to is built on the input, bound to its controller, shown with
// each settings view and given a lighting frame for every LED.

#include "pagefixture.h"

#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include <QCoreApplication>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeDataFile(QString::fromLatin1(VnDeviceUI::kLayoutFile), data, size);
    HID_DEVICE_LNFO keyboard;
    keyboard.VendorId = 0x3151;
    keyboard.ProductId = VnDeviceUI::kLayoutProductId;
    keyboard.DeviceId = "fuzzed-keyboard";
    auto ctrl = std::make_unique<VnDeviceUiCtrl>();
    auto page = std::make_unique<VnDeviceUI>();
    page->setDeviceInfo(keyboard);
    ctrl->setDeviceInfo(keyboard);
    page->setDeviceCtrl(ctrl.get());
    QVector<LIGHT_COLOR> frame(256);
    for (int i = 0; i < frame.size(); ++i)
        frame[i] = LIGHT_COLOR{ uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 255 };
    for (int view : { SELECT_VIEW_LIGHT, SELECT_VIEW_KEYSET, SELECT_VIEW_OTHER, SELECT_VIEW_AXIS, SELECT_VIEW_ADVANCE }) {
        QMetaObject::invokeMethod(page.get(), "onSelectView", Q_ARG(selectView, static_cast<selectView>(view)));
        page->setLightColorData(frame);
    }
    page->resize(1700, 1000);
    QCoreApplication::processEvents();
    page.reset();
    ctrl.reset();
    return 0;
}
