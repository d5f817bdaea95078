// The page host on its own: device pages as keyboards come and go, selection by the selector's
// entry, the macro and LCD pages shown for a device page's view, the records in both directions,
// macro deletion with the renumbering of the keys, the macro data sent again after a profile load,
// and the LCD commands fanned out to every keyboard in page order.

#include "hidlinkui.h"

#include "keyboardidentity.h"
#include "macromemoryanswer.h"
#include "tempfolder.h"
#include "uitestenvironment.h"
#include "unwritablefolder.h"

#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicemacro.h"
#include "paneldeck/apps/deviceprofile.h"
#include "paneldeck/apps/selectdevice.h"
#include "paneldeck/apps/storenotice.h"
#include "paneldeck/pages/cdevicekeysetcontrol.h"
#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/devicefuncbut.h"
#include "paneldeck/pages/devicekeyset.h"
#include "paneldeck/pages/devicepagearea.h"
#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/pages/vndeviceuictrl.h"
#include "paneldeck/screen/devicescreenset.h"

#include "common/json/settingsjsonwriter.h"
#include "common/metatypes.h"
#include "dialogkit/vnmsgwnd.h"
#include "modestore/cdeviceprofilemanage.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollArea>
#include <QtTest>

namespace {

const HID_DEVICE_LNFO KeyboardA = keyboardIdentity(0x3151, 0x0920, "keyboard-a");
const HID_DEVICE_LNFO KeyboardB = keyboardIdentity(0x3151, 0x0921, "keyboard-b");

constexpr int MacroKeyType = 80;
constexpr int NoMacro = -1;

// A key table: one key per entry, playing that macro index, or its plain default for NoMacro.
DEVICE_KEY_DATA keysPlaying(const QList<int>& macros)
{
    DEVICE_KEY_DATA table;
    int index = 0;
    for (int macro : macros) {
        DEVICE_KEY_INFO key;
        key.DefaultKeyData.KeyIndex = index;
        key.DefaultKeyData.KeyType = 0;
        key.DefaultKeyData.KeyCodel = 4 + index;
        key.KeyData = key.DefaultKeyData;
        if (macro != NoMacro) {
            key.KeyData.KeyType = MacroKeyType;
            key.KeyData.KeyCodel = macro;
        }
        table.DeviceKeyDataInfo.push_back(key);
        ++index;
    }
    return table;
}

QList<int> macrosOf(const DEVICE_KEY_DATA& table)
{
    QList<int> macros;
    for (const DEVICE_KEY_INFO& key : table.DeviceKeyDataInfo)
        macros << (key.KeyData.KeyType == MacroKeyType ? key.KeyData.KeyCodel : NoMacro);
    return macros;
}

// One text the host sent: toward the keyboard ("device") or the store only ("profile").
struct Sent
{
    QString way;
    std::string keyboard;
    int type = 0;
    std::string text;
};

} // namespace

class TestHidLinkUI : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiTestEnvironment> m_environment;
    std::unique_ptr<TempFolder> m_macroFolder;
    std::unique_ptr<CMacroUiCtrl> m_macroCtrl;
    std::unique_ptr<HidLinkUI> m_host;
    QList<Sent> m_sent;

    void add(const HID_DEVICE_LNFO& keyboard, int status = 2)
    {
        m_host->OnDeviceConnectStatus(keyboard, DEVICE_CONNECTION_STATUS(status));
    }

    // The keyboard's whole record as a read reports it, with this key table.
    void readAll(const HID_DEVICE_LNFO& keyboard, const DEVICE_KEY_DATA& keys, int macroCount = 1)
    {
        DEVICE_DATA_INFO record;
        record.KeySetInfo = keys;
        m_host->onConsumerDeviceAllDataSync(keyboard, record, macroCount);
    }

    VnDeviceUiCtrl* ctrlOf(const HID_DEVICE_LNFO& keyboard) const
    {
        for (VnDeviceUiCtrl* ctrl : m_host->deviceCtrls()) {
            if (ctrl->getDeviceInfo() == keyboard)
                return ctrl;
        }
        return nullptr;
    }

    QStringList sentTypes(const QString& way) const
    {
        QStringList list;
        for (const Sent& s : m_sent) {
            if (s.way == way)
                list << QStringLiteral("%1 %2").arg(QString::fromStdString(s.keyboard)).arg(s.type);
        }
        return list;
    }

    void addMacros(int count)
    {
        for (int i = 0; i < count; ++i) {
            MacroModeInfo info;
            info.modeName = "M" + std::to_string(i);
            m_macroCtrl->macroMode().addMacroModeInfo(info);
        }
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        m_environment = std::make_unique<UiTestEnvironment>();
    }

    void init()
    {
        m_macroFolder = std::make_unique<TempFolder>();
        m_macroCtrl = std::make_unique<CMacroUiCtrl>();
        m_macroCtrl->setMacroFolder(m_macroFolder->path().toStdString() + "/");
        m_host = std::make_unique<HidLinkUI>();
        m_host->setMacroUiCtrl(m_macroCtrl.get());
        m_sent.clear();
        connect(m_host.get(), &HidLinkUI::sgnSendDataToDevice, this,
                [this](HID_DEVICE_LNFO k, deviceDataInfo d, std::string text) {
                    m_sent.append({ "device", k.DeviceId, d.DataType, text });
                });
        connect(m_host.get(), &HidLinkUI::sgnSendDataToProfile, this,
                [this](HID_DEVICE_LNFO k, deviceDataInfo d, std::string text) {
                    m_sent.append({ "profile", k.DeviceId, d.DataType, text });
                });
    }

    void cleanup()
    {
        VnMsgWnd::setResponder(nullptr);
        StoreNotice::forgetRun(); // what a test left to be told is not told in the next
        m_host.reset();
        m_macroCtrl.reset();
        m_macroFolder.reset();
    }

    void macroDataGoesOutOnlyFromAStoreInUse_data()
    {
        QTest::addColumn<bool>("inUse");
        QTest::newRow("the macro store in use") << true;
        QTest::newRow("the macro store not used this session") << false;
    }

    // A macro store whose earlier change cannot be completed nor read is not used for the session:
    // the keys' macros leave for the keyboard only from a store in use; otherwise the keyboard keeps
    // the macros it holds (an empty table would wipe them).
    void macroDataGoesOutOnlyFromAStoreInUse()
    {
        QFETCH(bool, inUse);
        if (!inUse) {
            // A deletion recorded in the folder above the macros: the list could not take its new
            // text (a folder with something in it stands in its place), and that text is cut off.
            const QString root = m_macroFolder->path() + "/";
            m_macroFolder->write("MacroData/macroMode.mode/blocking", "");
            m_macroFolder->write("MacroData/macroMode.mode.Ab12Cd", "{\"kind\": \"Corvane macro li");
            m_macroFolder->write("storeChange.json",
                                 "{\"kind\": \"Corvane store change\", \"version\": 1, \"files\": [{\"temporary\": "
                                 "\"MacroData/macroMode.mode.Ab12Cd\", \"file\": \"MacroData/macroMode.mode\", "
                                 "\"before\": \"none\"}]}");
            QStringList told;
            VnMsgWnd::setResponder([&told](VnMsgWnd* box) {
                told << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
                box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
            });
            m_macroCtrl = std::make_unique<CMacroUiCtrl>();
            m_macroCtrl->setMacroFolder(root.toStdString());
            m_host->setMacroUiCtrl(m_macroCtrl.get());
            QVERIFY(m_macroCtrl->macroMode().isReadOnly());
            QCOMPARE(m_macroCtrl->macroMode().lastError().kind, modestore::StoreError::ChangeUnreadable);
            // The user is told once the load has returned to the event loop.
            QVERIFY(told.isEmpty());
            QCoreApplication::processEvents();
            QCOMPARE(told, QStringList(StoreNotice::text(m_macroCtrl->macroMode().lastError())));
        } else {
            addMacros(2);
        }
        add(KeyboardA);
        m_sent.clear();
        m_host->OnMacroKeyChange(KeyboardA, { 0, 1 });
        QCOMPARE(sentTypes("device"), inUse ? QStringList("keyboard-a 5") : QStringList());
    }

    void connectionStatusesMakeAndRemovePages()
    {
        QSignalSpy selected(m_host.get(), &HidLinkUI::sgnDeviceSelectChange);
        add(KeyboardA);
        add(KeyboardA); // a second arrival changes nothing
        QCOMPARE(m_host->devicePages().size(), 1);
        QCOMPARE(m_host->deviceCtrls().size(), 1);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(m_host->selector()->deviceCount(), 1);
        QCOMPARE(m_host->currentDevicePage()->getDeviceInfo(), KeyboardA);

        // Link lost and back: the same page and controller, the entry hidden and shown again.
        QPointer<VnDeviceUI> page = m_host->devicePages().first();
        QPointer<VnDeviceUiCtrl> ctrl = m_host->deviceCtrls().first();
        add(KeyboardA, 1);
        QVERIFY(!m_host->selector()->isDeviceVisible(KeyboardA));
        add(KeyboardA, 4);
        QVERIFY(m_host->selector()->isDeviceVisible(KeyboardA));
        QCOMPARE(m_host->devicePages().first(), page.data());
        QCOMPARE(m_host->deviceCtrls().first(), ctrl.data());
        // The page never got the keyboard's settings (no read answered): they are read now.
        QCOMPARE(selected.count(), 2);

        // Values outside the statuses and statuses of unknown keyboards do nothing.
        add(KeyboardA, 9);
        add(KeyboardB, 0);
        add(KeyboardB, 1);
        add(KeyboardB, 3);
        QCOMPARE(m_host->devicePages().size(), 1);

        add(KeyboardA, 0);
        QCOMPARE(m_host->devicePages().size(), 0);
        QCOMPARE(m_host->selector()->deviceCount(), 0);
        QCOMPARE(selected.count(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page.isNull());
        QVERIFY(ctrl.isNull());
    }

    // A keyboard whose receiver link comes back is read again (the system controller sends it what
    // it is owed and the page takes the rest from it); the host itself sends it nothing.
    void restoredLinkReadsTheKeyboardAgain()
    {
        QSignalSpy selected(m_host.get(), &HidLinkUI::sgnDeviceSelectChange);
        add(KeyboardA);
        add(KeyboardB);
        readAll(KeyboardA, keysPlaying({ 0 }));
        readAll(KeyboardB, keysPlaying({ 1 }));
        m_sent.clear();
        add(KeyboardA, 1);
        QCOMPARE(m_sent.size(), 0);
        add(KeyboardA, 4);
        QCOMPARE(m_sent.size(), 0);
        QCOMPARE(selected.count(), 3); // the two arrivals and the return
        QCOMPARE(selected.last().at(0).value<HID_DEVICE_LNFO>(), KeyboardA);
    }

    // A keyboard first seen through its restored receiver link is new: it gets its page, its
    // selector entry and its first read like an added one.
    void keyboardFirstSeenAsRestoredIsAdded()
    {
        QSignalSpy selected(m_host.get(), &HidLinkUI::sgnDeviceSelectChange);
        add(KeyboardB, 4);
        QCOMPARE(m_host->devicePages().size(), 1);
        QCOMPARE(m_host->selector()->deviceCount(), 1);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<HID_DEVICE_LNFO>(), KeyboardB);
    }

    // The page and its controller leave together: something the controller queued before the
    // keyboard left reaches nobody, and both are gone after the event loop turned.
    void pageAndControllerLeaveTogether()
    {
        add(KeyboardA);
        add(KeyboardB);
        VnDeviceUiCtrl* ctrl = ctrlOf(KeyboardA);
        QPointer<VnDeviceUiCtrl> watchCtrl = ctrl;
        QPointer<VnDeviceUI> watchPage = m_host->devicePages().first();
        // A change of the lighting page queued while the keyboard goes.
        QMetaObject::invokeMethod(ctrl->getLightCtrl(), "OnSetLightInfo", Qt::QueuedConnection,
                                  Q_ARG(LIGHT_INFO, LIGHT_INFO()));
        add(KeyboardA, 0);
        QVERIFY(!watchCtrl.isNull() && !watchPage.isNull()); // released by the event loop, not at once
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watchCtrl.isNull());
        QVERIFY(watchPage.isNull());
        QCOMPARE(sentTypes("device"), QStringList());
        QCOMPARE(m_host->currentDevicePage()->getDeviceInfo(), KeyboardB);
    }

    void selectionResolvesTheEntryByItsKeyboard_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first entry") << 0 << "keyboard-a";
        QTest::newRow("second entry") << 1 << "keyboard-b";
        QTest::newRow("past the entries") << 2 << "";
        QTest::newRow("negative") << -1 << "";
    }

    void selectionResolvesTheEntryByItsKeyboard()
    {
        QFETCH(int, index);
        QFETCH(QString, shown);
        // Keyboard C comes first through a restored link, so stack and selector no longer line up
        // by position once A leaves.
        const HID_DEVICE_LNFO keyboardC = keyboardIdentity(0x3151, 0x0920, "keyboard-c");
        add(keyboardC);
        add(KeyboardA);
        add(KeyboardB);
        add(keyboardC, 0);
        QSignalSpy selected(m_host.get(), &HidLinkUI::sgnDeviceSelectChange);
        m_host->OnDeviceCurSelect(index);
        if (shown.isEmpty()) {
            QCOMPARE(selected.count(), 0);
            QCOMPARE(m_host->currentDevicePage()->getDeviceInfo(), KeyboardB);
        } else {
            QCOMPARE(selected.count(), 1);
            QCOMPARE(QString::fromStdString(selected.at(0).at(0).value<HID_DEVICE_LNFO>().DeviceId), shown);
            QCOMPARE(QString::fromStdString(m_host->currentDevicePage()->getDeviceInfo().DeviceId), shown);
        }
    }

    void viewOfAPageShowsTheMacroOrLcdPage_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("macro");
        QTest::addColumn<bool>("lcd");
        QTest::newRow("lighting") << 1 << false << false;
        QTest::newRow("advanced keys") << 5 << false << false;
        QTest::newRow("macros") << 6 << true << false;
        QTest::newRow("lcd") << 7 << false << true;
        QTest::newRow("unknown keeps the lcd page") << 8 << false << true;
    }

    void viewOfAPageShowsTheMacroOrLcdPage()
    {
        QFETCH(int, view);
        QFETCH(bool, macro);
        QFETCH(bool, lcd);
        add(KeyboardA);
        m_host->onSelectView(KeyboardA, SELECT_VIEW_PICTURE);
        m_host->onSelectView(KeyboardA, selectView(view));
        QCOMPARE(!m_host->macroPage()->isHidden(), macro);
        QCOMPARE(!m_host->screenPage()->isHidden(), lcd);
        // A keyboard without a page changes nothing.
        m_host->onSelectView(KeyboardB, SELECT_VIEW_MACRO);
        QCOMPARE(!m_host->macroPage()->isHidden(), macro);
    }

    // The macro and LCD pages lie over the keyboard page's content, below its selector bar, in a
    // place that scrolls; the bar stays uncovered; the profile page is the left column. At every
    // size, the designed one and the laptops' alike.
    void macroAndLcdPagesLieBelowTheSelectorBar_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("designed") << QSize(1500, 900);
        QTest::newRow("1366 x 768") << QSize(1365, 768);
        QTest::newRow("1280 x 720") << QSize(1279, 720);
    }

    void macroAndLcdPagesLieBelowTheSelectorBar()
    {
        QFETCH(QSize, size);
        add(KeyboardA);
        m_host->resize(size);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        VnDeviceUI* page = m_host->currentDevicePage();
        QCOMPARE(page->geometry(), m_host->rect());
        QWidget* bar = page->getFuncBar();
        const QRect barRect(bar->mapTo(m_host.get(), QPoint(0, 0)), bar->size());
        QVERIFY(m_host->rect().contains(barRect));
        const QRect profile = m_host->profilePage()->geometry();
        QCOMPARE(profile.left(), 0);
        QVERIFY(profile.right() < barRect.left());
        for (int view : { SELECT_VIEW_MACRO, SELECT_VIEW_PICTURE }) {
            m_host->onSelectView(KeyboardA, selectView(view));
            QWidget* shown = view == SELECT_VIEW_MACRO ? static_cast<QWidget*>(m_host->macroPage())
                                                       : static_cast<QWidget*>(m_host->screenPage());
            QVERIFY(shown->isVisible());
            auto* area = qobject_cast<QScrollArea*>(shown->parentWidget()->parentWidget());
            QVERIFY(area != nullptr);
            QCOMPARE(area->widget(), shown);
            QCOMPARE(area->geometry(), page->getContentArea()->geometry());
            QVERIFY(area->geometry().top() > barRect.bottom());
            QCOMPARE(area->geometry().right(), m_host->rect().right());
            QCOMPARE(area->geometry().bottom(), m_host->rect().bottom());
            // The bar's tabs still take the clicks on them.
            for (QPushButton* tab : bar->findChildren<QPushButton*>()) {
                if (tab->isVisible())
                    QCOMPARE(m_host->childAt(tab->mapTo(m_host.get(), tab->rect().center())), tab);
            }
        }
        m_host->hide();
    }

    // The host's rules for its macro page reach no other widget of that name: the empty list of
    // macros of the key page shows nothing (no stray ring).
    void keyPageMacroListShowsNothingWhenEmpty()
    {
        add(KeyboardA);
        m_host->resize(1500, 900);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        DeviceKeySet* keys = m_host->currentDevicePage()->getDeviceKeySet();
        m_host->currentDevicePage()->getFuncBar()->findChild<QPushButton*>(QStringLiteral("pushButton_DeviceKeySet"))->click();
        keys->findChild<QPushButton*>(QStringLiteral("pushButton_macro"))->click();
        QWidget* list = keys->findChild<QWidget*>(QStringLiteral("Widget_Macro"))->findChild<QWidget*>(QStringLiteral("macroWidget"));
        QVERIFY(list != nullptr && list->isVisible());
        const QImage shown = m_host->grab(QRect(list->mapTo(m_host.get(), QPoint(0, 0)), list->size())).toImage();
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                QCOMPARE(shown.pixel(x, y), shown.pixel(0, 0));
        }
        m_host->hide();
    }

    void keyboardReportsReachThePagesAndOnlyTheLightingTheStore()
    {
        add(KeyboardA);
        m_sent.clear();
        LIGHT_INFO light;
        light.byLedmode = 5;
        light.bycolorG = 200;
        // Flags the other-settings page already shows: its boxes keep their state and send nothing.
        SYSTEM_DATA_INFO system;
        system.Key6Flag = 0;
        system.WinFlag = 0;
        m_host->onConsumerDeviceSync(KeyboardA, HID_SYNC_INFO(), light, system);
        QCOMPARE(sentTypes("profile"), QStringList { "keyboard-a 7" });
        QCOMPARE(sentTypes("device"), QStringList());
        QCOMPARE(ctrlOf(KeyboardA)->getLightCtrl()->getLightInfo().bycolorG, uint8_t(200));
        QCOMPARE(m_sent.first().text, encodeSettingsJson(light, std::string(), 4, ' '));
        // A report for a keyboard without a page is dropped.
        m_host->onConsumerDeviceSync(KeyboardB, HID_SYNC_INFO(), light, system);
        QCOMPARE(m_sent.size(), 1);
    }

    void readAllHandsBackTheMacrosItsKeysPlay_data()
    {
        QTest::addColumn<int>("storedMacros");
        QTest::newRow("the keyboard holds no macros") << 0;
        QTest::newRow("the keyboard holds macros") << 2;
    }

    // Whatever the keyboard reports of its macro memory, a read is followed by the macros its keys
    // play, handed back for that keyboard alone (the system controller sends them only to a keyboard
    // that needs them); its keys are what it holds and are not written back.
    void readAllHandsBackTheMacrosItsKeysPlay()
    {
        QFETCH(int, storedMacros);
        add(KeyboardA);
        add(KeyboardB);
        readAll(KeyboardB, keysPlaying({ 0 }), 3);
        m_sent.clear();
        readAll(KeyboardA, keysPlaying({ 1 }), storedMacros);
        QCOMPARE(sentTypes("profile"), QStringList { "keyboard-a 0" });
        QCOMPARE(sentTypes("device"), (QStringList { "keyboard-a 5" }));
        const VN_MACRO_DEVICE_DATA_INFO macros = m_macroCtrl->getDeviceMacroKeyData(QList<int>{ 1 });
        QCOMPARE(m_sent.last().text, encodeSettingsJson(macros, std::string(), 4, ' '));
    }

    // A profile's record goes to the keyboard part by part, and the macro data of its keys follows,
    // so the keyboard's macro memory matches the loaded keys.
    void loadedProfileSendsItsPartsAndThenItsMacroData_data()
    {
        QTest::addColumn<bool>("factoryDefault");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("profile") << false << QStringList { "keyboard-a 7", "keyboard-a 6", "keyboard-a 4", "keyboard-a 8", "keyboard-a 5" };
        QTest::newRow("factory default") << true
                                         << QStringList { "keyboard-a 7", "keyboard-a 6", "keyboard-a 4", "keyboard-a 8",
                                                          "keyboard-a 5", "keyboard-a 5" };
    }

    void loadedProfileSendsItsPartsAndThenItsMacroData()
    {
        QFETCH(bool, factoryDefault);
        QFETCH(QStringList, types);
        addMacros(3);
        add(KeyboardA);
        m_sent.clear();
        DEVICE_DATA_INFO record;
        record.KeySetInfo = keysPlaying({ 2, NoMacro });
        m_host->onDeviceFileData(KeyboardA, record, factoryDefault);
        QCOMPARE(sentTypes("device"), types);
        // The last text carries the macro the loaded keys play.
        const VN_MACRO_DEVICE_DATA_INFO expected = m_macroCtrl->getDeviceMacroKeyData({ 2 });
        QCOMPARE(m_sent.last().text, encodeSettingsJson(expected, std::string(), 4, ' '));
    }

    void deletingAMacroRenumbersTheKeys_data()
    {
        QTest::addColumn<QList<int>>("keysA");
        QTest::addColumn<QList<int>>("keysB");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QList<int>>("afterA");
        QTest::addColumn<QList<int>>("afterB");
        QTest::addColumn<int>("macrosLeft");
        // Every text toward the keyboards: a renumbered keyboard gets its keys, then the macro data
        // of its keys; a keyboard playing only earlier macros keeps both.
        QTest::addColumn<QStringList>("sent");

        QTest::newRow("no key plays it, later ones move down")
            << QList<int> { 0, 2, 3 } << QList<int> { NoMacro } << 1 << 0 << false
            << QList<int> { 0, 1, 2 } << QList<int> { NoMacro } << 3 << QStringList { "keyboard-a 4", "keyboard-a 5" };
        QTest::newRow("a key plays it, OK")
            << QList<int> { 1, 2 } << QList<int> { 0, 3 } << 1 << int(MSG_BUTTON_OK) << true
            << QList<int> { NoMacro, 1 } << QList<int> { 0, 2 } << 3
            << QStringList { "keyboard-a 4", "keyboard-a 5", "keyboard-b 4", "keyboard-b 5" };
        QTest::newRow("a key plays it, Cancel")
            << QList<int> { 1, 2 } << QList<int> { 3 } << 1 << int(MSG_BUTTON_CANCEL) << true
            << QList<int> { 1, 2 } << QList<int> { 3 } << 4 << QStringList();
        QTest::newRow("a key plays it, box closed")
            << QList<int> { 0 } << QList<int> { NoMacro } << 0 << 0 << true
            << QList<int> { 0 } << QList<int> { NoMacro } << 4 << QStringList();
        QTest::newRow("only earlier macros played")
            << QList<int> { 0, 1 } << QList<int> { NoMacro } << 3 << 0 << false
            << QList<int> { 0, 1 } << QList<int> { NoMacro } << 3 << QStringList();
    }

    void deletingAMacroRenumbersTheKeys()
    {
        QFETCH(QList<int>, keysA);
        QFETCH(QList<int>, keysB);
        QFETCH(int, deleted);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QList<int>, afterA);
        QFETCH(QList<int>, afterB);
        QFETCH(int, macrosLeft);
        QFETCH(QStringList, sent);

        addMacros(4);
        add(KeyboardA);
        add(KeyboardB);
        readAll(KeyboardA, keysPlaying(keysA));
        readAll(KeyboardB, keysPlaying(keysB));
        m_sent.clear();

        int questions = 0;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            ++questions;
            if (answer == MSG_BUTTON_OK)
                QTest::mouseClick(box->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            else if (answer == MSG_BUTTON_CANCEL)
                QTest::mouseClick(box->findChild<QPushButton*>("cancelBtn"), Qt::LeftButton);
        });
        // The macro page's delete request, as it reaches the host through the macro controller.
        emit m_macroCtrl->sgnDeleteMacroModeInfo(deleted);

        QCOMPARE(questions, asked ? 1 : 0);
        QCOMPARE(macrosOf(ctrlOf(KeyboardA)->getDeviceModuleCtrl()->getKeySetInfo()), afterA);
        QCOMPARE(macrosOf(ctrlOf(KeyboardB)->getDeviceModuleCtrl()->getKeySetInfo()), afterB);
        QCOMPARE(m_macroCtrl->macroMode().getMacroModeSize(), macrosLeft);
        QCOMPARE(sentTypes("device"), sent);
        // The macro data a renumbered keyboard gets is that of its keys after the deletion.
        for (const Sent& text : qAsConst(m_sent)) {
            if (text.type != 5)
                continue;
            const HID_DEVICE_LNFO keyboard = text.keyboard == KeyboardA.DeviceId ? KeyboardA : KeyboardB;
            const QList<int> played = ctrlOf(keyboard)->getMacroKeyList();
            QCOMPARE(text.text, encodeSettingsJson(m_macroCtrl->getDeviceMacroKeyData(played), std::string(), 4, ' '));
        }
    }

    void assigningAMacroWritesItsActionsWithTheKey_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("function"); // the macro the first key gets, or NoMacro for a plain key
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("a macro no key played yet")
            << QList<int> { NoMacro, 0 } << 2 << true << QStringList { "keys keyboard-a 2,0" }
            << QStringList { "keyboard-a 4", "keyboard-a 5" } << QList<int> { 2, 0 };
        QTest::newRow("a macro a key already plays")
            << QList<int> { NoMacro, 0 } << 0 << true << QStringList() << QStringList { "keyboard-a 4" } << QList<int> { 0, 0 };
        QTest::newRow("a key function in place of the only macro")
            << QList<int> { 0 } << NoMacro << true << QStringList() << QStringList { "keyboard-a 4", "keyboard-a 5" }
            << QList<int> { NoMacro };
        QTest::newRow("a macro that does not fit the keyboard")
            << QList<int> { NoMacro, 0 } << 2 << false << QStringList { "keys keyboard-a 2,0" } << QStringList()
            << QList<int> { NoMacro, 0 };
    }

    // A key given a function on the key assignment page: the key table goes to the keyboard, and
    // when the keys now play other macros the macro data of the keys follows at once. A macro that
    // would not fit the keyboard's macro memory is refused: the key keeps its function and nothing
    // is sent.
    void assigningAMacroWritesItsActionsWithTheKey()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, function);
        QFETCH(bool, fits);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, sent);
        QFETCH(QList<int>, after);
        addMacros(3);
        add(KeyboardA);
        readAll(KeyboardA, keysPlaying(keys));
        VnDeviceUiCtrl* ctrl = ctrlOf(KeyboardA);
        ctrl->macroKeyChange(); // the keyboard's macro memory holds what the keys play
        MacroMemoryAnswer answer;
        answer.fit = fits;
        m_host->setMacroMemoryCheck(&answer);
        m_sent.clear();

        ctrl->getDeviceModuleCtrl()->OnSelectedOneKey(0);
        DEVICE_KEY_INFO chosen;
        chosen.KeyData.KeyType = function == NoMacro ? 16 : MacroKeyType;
        chosen.KeyData.KeyCodel = function == NoMacro ? 0 : function;
        chosen.KeyData.KeyCodeh = function == NoMacro ? 0x1E : 0;
        ctrl->getKeySetCtrl()->OnSetOneKeyInfo(chosen);
        m_host->setMacroMemoryCheck(nullptr);

        QCOMPARE(answer.questions, asked);
        QCOMPARE(sentTypes("device"), sent);
        QCOMPARE(macrosOf(ctrl->getDeviceModuleCtrl()->getKeySetInfo()), after);
        if (sent.size() == 2)
            QCOMPARE(m_sent.last().text,
                     encodeSettingsJson(m_macroCtrl->getDeviceMacroKeyData(ctrl->getMacroKeyList()), std::string(), 4, ' '));
    }

    // A deletion the store cannot write (the disk is full) deletes nothing: the macro stays in the
    // list, no key changes on a page, nothing goes to a keyboard or the store, and the user is told.
    void aDeletionTheStoreCannotWriteChangesNothing()
    {
        addMacros(4);
        add(KeyboardA);
        add(KeyboardB);
        readAll(KeyboardA, keysPlaying({ 1, 2 }));
        readAll(KeyboardB, keysPlaying({ 3 }));
        m_sent.clear();
        StoreNotice::forgetRun();
        QStringList texts;
        VnMsgWnd::setResponder([&texts](VnMsgWnd* box) {
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            QTest::mouseClick(box->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        QSignalSpy rowsRemoved(m_macroCtrl.get(), &CMacroUiCtrl::sgnDeleteMacroModeInfoToUI);
        {
            storetest::UnwritableStore full(storetest::UnwritableStore::FullDisk, m_macroFolder->path(),
                                            m_macroFolder->path());
            emit m_macroCtrl->sgnDeleteMacroModeInfo(1);
        }
        QCOMPARE(texts.size(), 1); // the question; why nothing was deleted once the deletion returned
        QCoreApplication::processEvents();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.last(), StoreNotice::text(m_macroCtrl->macroMode().lastError()));
        QCOMPARE(m_macroCtrl->macroMode().getMacroModeSize(), 4);
        QCOMPARE(rowsRemoved.count(), 0);
        QCOMPARE(macrosOf(ctrlOf(KeyboardA)->getDeviceModuleCtrl()->getKeySetInfo()), (QList<int> { 1, 2 }));
        QCOMPARE(macrosOf(ctrlOf(KeyboardB)->getDeviceModuleCtrl()->getKeySetInfo()), QList<int> { 3 });
        QCOMPARE(m_sent.size(), 0);
    }

    void storedProfilesShareTheDeletion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(MSG_BUTTON_OK);
        QTest::newRow("Cancel") << int(MSG_BUTTON_CANCEL);
    }

    // A key of a stored profile that is not shown plays the macro: the user is asked all the same,
    // and on OK that profile is renumbered in the store with the keys shown.
    void storedProfilesShareTheDeletion()
    {
        QFETCH(int, answer);
        CDeviceProfileManage profiles;
        profiles.setProfilefolder(m_macroFolder->path().toStdString() + "/");
        QVERIFY(profiles.addDeviceInfo(KeyboardA));
        DEVICE_DATA_INFO shown;
        shown.KeySetInfo = keysPlaying({ 0, 2 });
        DEVICE_DATA_INFO other;
        other.KeySetInfo = keysPlaying({ 1, 3 });
        QVERIFY(profiles.setSendDataToDevice(KeyboardA, deviceDataInfo(), encodeSettingsJson(other)));
        QVERIFY(profiles.addDeviceModeInfo(KeyboardA, DeviceModeInfo()));
        QVERIFY(profiles.setDeviceModeSelect(KeyboardA, 1));
        QVERIFY(profiles.setSendDataToDevice(KeyboardA, deviceDataInfo(), encodeSettingsJson(shown)));
        m_macroCtrl->setProfileStore(&profiles);
        addMacros(4);
        add(KeyboardA);
        readAll(KeyboardA, shown.KeySetInfo);

        int questions = 0;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            ++questions;
            QTest::mouseClick(box->findChild<QPushButton*>(answer == MSG_BUTTON_OK ? "okBtn" : "cancelBtn"), Qt::LeftButton);
        });
        emit m_macroCtrl->sgnDeleteMacroModeInfo(1);
        QCOMPARE(questions, 1);
        const bool deleted = answer == MSG_BUTTON_OK;
        QCOMPARE(m_macroCtrl->macroMode().getMacroModeSize(), deleted ? 3 : 4);
        QCOMPARE(macrosOf(ctrlOf(KeyboardA)->getDeviceModuleCtrl()->getKeySetInfo()),
                 deleted ? (QList<int> { 0, 1 }) : (QList<int> { 0, 2 }));
        CDeviceMode* mode = profiles.getDeviceMode(KeyboardA);
        QVERIFY(mode->setModeSelect(0));
        QCOMPARE(macrosOf(mode->getDeviceDataFile()->GetDeviceDataInfo().KeySetInfo),
                 deleted ? (QList<int> { NoMacro, 2 }) : (QList<int> { 1, 3 }));
        m_macroCtrl->setProfileStore(nullptr);
    }

    void pageEditsLeaveAsSettingsTexts()
    {
        add(KeyboardA);
        m_sent.clear();
        LIGHT_INFO light;
        light.byLedmode = 3;
        ctrlOf(KeyboardA)->getLightCtrl()->OnSetLightInfo(light);
        QCOMPARE(sentTypes("device"), QStringList { "keyboard-a 7" });
        QCOMPARE(m_sent.first().text, encodeSettingsJson(light, std::string(), 4, ' '));
    }

    void lcdCommandsReachEveryKeyboardInPageOrder()
    {
        add(KeyboardB);
        add(KeyboardA);
        QStringList seen;
        uint16_t frame[4] = {};
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_host.get(), &HidLinkUI::sgnScreenDataToDevice, &scope, [&](HID_DEVICE_LNFO k, uint16_t* data) {
            seen << QStringLiteral("picture %1 %2").arg(QString::fromStdString(k.DeviceId)).arg(data == frame);
        });
        connect(m_host.get(), &HidLinkUI::sgnScreenSwitchInfoToDevice, &scope, [&](HID_DEVICE_LNFO k, int page) {
            seen << QStringLiteral("switch %1 %2").arg(QString::fromStdString(k.DeviceId)).arg(page);
        });
        connect(m_host.get(), &HidLinkUI::sgnScreenGifEndInfoToDevice, &scope,
                [&](HID_DEVICE_LNFO k) { seen << QStringLiteral("end %1").arg(QString::fromStdString(k.DeviceId)); });
        m_host->onScreenInfoChange(frame);
        m_host->onScreenSwitchInfoChange(13);
        m_host->onScreenGifEndInfoChange();
        QCOMPARE(seen, (QStringList { "picture keyboard-b 1", "picture keyboard-a 1", "switch keyboard-b 13",
                                      "switch keyboard-a 13", "end keyboard-b", "end keyboard-a" }));
    }

    // Every LCD command leaves toward the keyboard with its arguments as the page gave them, in
    // their order: the frame rate's code, value and target are three different numbers.
    void lcdCommandsKeepTheirArguments()
    {
        add(KeyboardA);
        QStringList seen;
        auto who = [](const HID_DEVICE_LNFO& k) { return QString::fromStdString(k.DeviceId); };
        uint16_t frame[4] = {};
        connect(m_host.get(), &HidLinkUI::sgnScreenDataToDevice, this,
                [&](HID_DEVICE_LNFO k, uint16_t* data) { seen << QStringLiteral("picture %1 %2").arg(who(k)).arg(data == frame); });
        connect(m_host.get(), &HidLinkUI::sgnScreenGifDataToDevice, this, [&](HID_DEVICE_LNFO k, uint16_t* data, int i, int t) {
            seen << QStringLiteral("frame %1 %2 %3 %4").arg(who(k)).arg(data == frame).arg(i).arg(t);
        });
        connect(m_host.get(), &HidLinkUI::sgnScreenTimeAndDateDataToDevice, this, [&](HID_DEVICE_LNFO k, LCD_TIME t, LCD_DATE d) {
            seen << QStringLiteral("clock %1 %2:%3:%4 %5 %6 %7 %8")
                        .arg(who(k))
                        .arg(t.byHour)
                        .arg(t.byMinute)
                        .arg(t.bySecond)
                        .arg(d.byYearHigh)
                        .arg(d.byYearLow)
                        .arg(d.byMonth)
                        .arg(d.byDay);
        });
        connect(m_host.get(), &HidLinkUI::sgnScreenSetFrameRateDateToDevice, this, [&](HID_DEVICE_LNFO k, int code, int value, int target) {
            seen << QStringLiteral("rate %1 %2 %3 %4").arg(who(k)).arg(code).arg(value).arg(target);
        });
        connect(m_host.get(), &HidLinkUI::sgnScreenSwitchInfoToDevice, this,
                [&](HID_DEVICE_LNFO k, int page) { seen << QStringLiteral("switch %1 %2").arg(who(k)).arg(page); });
        connect(m_host.get(), &HidLinkUI::sgnScreenDelallPicInfoToDevice, this,
                [&](HID_DEVICE_LNFO k) { seen << QStringLiteral("delete %1").arg(who(k)); });
        connect(m_host.get(), &HidLinkUI::sgnScreenGifHeadInfoToDevice, this,
                [&](HID_DEVICE_LNFO k) { seen << QStringLiteral("head %1").arg(who(k)); });
        connect(m_host.get(), &HidLinkUI::sgnScreenGifEndInfoToDevice, this,
                [&](HID_DEVICE_LNFO k) { seen << QStringLiteral("end %1").arg(who(k)); });

        const LCD_TIME time { 7, 8, 9 };
        const LCD_DATE date { 20, 26, 3, 5 };
        m_host->onScreenGifHeadInfoChange();
        m_host->onScreenGifInfoChange(frame, 5, 1);
        m_host->onScreenGifEndInfoChange();
        m_host->onScreenSetFrameRateInfoChange(18, 7, 1);
        m_host->onScreenSetFrameRateInfoChange(19, 30, 0);
        m_host->onScreenInfoChange(frame);
        m_host->onScreenTimeAndDateInfoChange(time, date);
        m_host->onScreenSwitchInfoChange(15);
        m_host->onScreenDelAllPicInfoChange();
        QCOMPARE(seen, (QStringList { "head keyboard-a", "frame keyboard-a 1 5 1", "end keyboard-a",
                                      "rate keyboard-a 18 7 1", "rate keyboard-a 19 30 0", "picture keyboard-a 1",
                                      "clock keyboard-a 7:8:9 20 26 3 5", "switch keyboard-a 15",
                                      "delete keyboard-a" }));
    }

    void travelTestGoesToTheAskingKeyboardOnly()
    {
        add(KeyboardA);
        add(KeyboardB);
        QSignalSpy travel(m_host.get(), &HidLinkUI::sgnAxisSetStartOrStopToDevice);
        emit ctrlOf(KeyboardB)->sgnAxisSetStartOrStop(KeyboardB, true);
        QCOMPARE(travel.count(), 1);
        QCOMPARE(travel.at(0).at(0).value<HID_DEVICE_LNFO>(), KeyboardB);
    }
};

QTEST_MAIN(TestHidLinkUI)
#include "tst_hidlinkui.moc"
