// The lighting mode list ("./xml/LedInfo.xml") through the lighting page: the page is built on the
// input and bound to its controller; every mode the keyboard may report is shown, and every mode
// button is clicked.

#include "pagefixture.h"

#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/devicelight.h"

#include <QCoreApplication>
#include <QPushButton>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeDataFile(QStringLiteral("xml/LedInfo.xml"), data, size);
    CDeviceLightControl ctrl;
    DeviceLight page;
    page.setLightCtrl(&ctrl);
    LIGHT_INFO info;
    info.bylight = 4;
    for (int mode : { 0, 2, 5, 13, 16, 17, 18, 32 }) {
        info.byLedmode = uint8_t(mode);
        info.byRet2 = uint8_t(mode % 5);
        page.OnLightInfoFromCtrl(info);
    }
    for (QPushButton* button : page.modeButtons())
        button->click();
    page.onUiLanguageChange();
    QCoreApplication::processEvents();
    return 0;
}
