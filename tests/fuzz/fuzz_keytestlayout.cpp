// The key test window's layout file ("./xml/RGB-108K-Keyboard.xml") through the window: it is
// built on the input, the test runs with presses and releases of a few codes, and is reset.

#include "pagefixture.h"

#include "paneldeck/apps/devicetest.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPages();
    const QString path = fuzz::writeDataFile(QString::fromLatin1(DeviceTest::DefaultLayoutPath), data, size);
    DeviceTest window(nullptr, path);
    window.resize(1501, 821);
    window.onPushButtonStartClicked();
    for (int code : { 0, 1, 4, 41, 224 }) {
        for (int flags : { 1, 0 }) {
            VN_MACRO_ACTION_INFO action;
            action.actionFlags = flags;
            action.actionType = code == 1 ? 2 : 1;
            action.actionCode = code;
            window.onAddKeyInfoToUI(action);
        }
    }
    window.onPushButtonDefaultClicked();
    window.onPushButtonResetClicked();
    QCoreApplication::processEvents();
    return 0;
}
