// The profile page driven as a user does, bound to the profile controller, whose requests reach
// the profile store in a temporary folder and the keyboard emulator through a stand-in for the
// system controller: selection (the keyboard sees the switch), add, rename, copy, delete, restore
// defaults, import and export through the file-dialog seam; the page's looks in the three themes.

#include "paneldeck/apps/cdeviceprofilecontrol.h"
#include "paneldeck/apps/deviceprofile.h"

#include "emulatedkeyboard.h"
#include "tempfolder.h"
#include "uitestenvironment.h"

#include "modestore/cdeviceprofilemanage.h"
#include "vneditnamewidget.h"
#include "vnfiledialog.h"
#include "vntooltip.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace hidtest;

namespace {

// Does with the controller's requests what the system controller does: the store first, then
// (for a selection) the keyboard; it answers a request for the list with the store's list.
class ProfileRoute : public QObject
{
    Q_OBJECT
public:
    // The store and the link are held by reference, and cleanup resets the route before either of
    // them, so these references never outlive what they point to.
    ProfileRoute(CDeviceProfileManage& store, HidLink& link)
        : m_store(store)
        , m_link(link)
    {
    }

    // Each request is recorded as one short text entry, in order of arrival. The tests compare
    // this list against exact expected lists, so the wording of each entry is part of the
    // assertions. storeHolds clears the list.
    QStringList log;

signals:
    // Only onGetDeviceModeData emits this. wire connects it back to the controller's
    // OnSetProfileModeData, which completes the round trip from a list request to the page.
    void sgnDeviceModeData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeData n_stuModeData);

public slots:
    // The selection goes to the store first and then to the keyboard through the link. The
    // emulator records the commands the link sends, and keyboardSwitches later counts them.
    void onDeviceModeSelect(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex)
    {
        log << QString("select %1").arg(n_nIndex);
        m_store.setDeviceModeSelect(n_stuDeviceInfo, n_nIndex);
        deviceDataInfo data;
        data.DataType = 10;
        data.DataValue = n_nIndex;
        m_link.OnSendDataToDevice(n_stuDeviceInfo, data, std::string());
    }
    // The entry is logged before the store is asked. A request therefore shows up in the log even
    // when the store refuses it, and it carries the name the controller picked, for example "add
    // Profile1".
    void onAddDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo)
    {
        log << "add " + QString::fromStdString(n_stuModeInfo.modeName);
        m_store.addDeviceModeInfo(n_stuDeviceInfo, n_stuModeInfo);
    }
    // The mode info is ignored, and only the store's selection is set to the index. Nothing
    // happens if the store has no mode for the device. Restoring defaults therefore leaves every
    // name unchanged, which copyAndRestoreDefaults checks.
    void onDefaultDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo, int n_nIndex)
    {
        log << QString("defaults %1").arg(n_nIndex);
        if (CDeviceMode* mode = m_store.getDeviceMode(n_stuDeviceInfo))
            mode->setModeSelect(n_nIndex);
    }
    // The entry holds the row index and the new name, for example "rename 1 profile0".
    void onEditDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nIndex)
    {
        log << QString("rename %1 %2").arg(n_nIndex).arg(QString::fromStdString(n_stuModeInfo.modeName));
        m_store.editDeviceModeInfo(n_stuDeviceInfo, n_stuModeInfo, n_nIndex);
    }
    void onDeleteDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex)
    {
        log << QString("delete %1").arg(n_nIndex);
        m_store.deleteDeviceModeInfo(n_stuDeviceInfo, n_nIndex);
    }
    // Like restoring defaults, this only moves the store's selection. After a row click it follows
    // the select request, which gives the log pair "select 1", "load 1".
    void onGetDeviceFileData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo, int n_nIndex)
    {
        log << QString("load %1").arg(n_nIndex);
        if (CDeviceMode* mode = m_store.getDeviceMode(n_stuDeviceInfo))
            mode->setModeSelect(n_nIndex);
    }
    // The index is the source row and the name is the new profile's name, so copying row 1 logs
    // "copy 1 as Profile1".
    void onCopyProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nIndex)
    {
        log << QString("copy %1 as %2").arg(n_nIndex).arg(QString::fromStdString(n_stuModeInfo.modeName));
        m_store.copyDeviceModeInfo(n_stuDeviceInfo, n_stuModeInfo, n_nIndex);
    }
    // The entry is logged before the store tries the file, so a refused file still leaves "import
    // Profile1" in the log. aFileTheStoreRefusesAddsNoRow relies on this.
    void onImportProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, QString n_strPath)
    {
        log << "import " + QString::fromStdString(n_stuModeInfo.modeName);
        m_store.importDeviceModeInfo(n_stuDeviceInfo, n_stuModeInfo, n_strPath.toStdString());
    }
    void onExportProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex, QString n_strPath)
    {
        // Only the file-name part of the path is logged, so the entry does not depend on where the
        // temporary folder lives. An empty path gives "export 0 to ''".
        log << QString("export %1 to '%2'").arg(n_nIndex).arg(QFileInfo(n_strPath).fileName());
        m_store.exportDeviceModeInfo(n_stuDeviceInfo, n_nIndex, n_strPath.toStdString());
    }
    // The answer is the store's whole data: the names and the selection. Nothing is emitted when
    // the store has no mode for the device. storeHolds calls this directly to push a list to the
    // controller.
    void onGetDeviceModeData(HID_DEVICE_LNFO n_stuDeviceInfo)
    {
        if (CDeviceMode* mode = m_store.getDeviceMode(n_stuDeviceInfo))
            emit sgnDeviceModeData(n_stuDeviceInfo, mode->getDeviceModeData());
    }

private:
    CDeviceProfileManage& m_store;
    HidLink& m_link;
};

// The main window's connections, by signature text.
void wire(CDeviceProfileControl& ctrl, ProfileRoute& route)
{
    // The connections use signature strings, so they are matched at run time. A signature that
    // differs from the declared one makes connect return false, and the QVERIFY below fails the
    // setup instead of leaving a request silently unhandled.
    const std::pair<const char*, const char*> links[] = {
        { SIGNAL(sgnSelectProfileModeInfo(HID_DEVICE_LNFO, int)), SLOT(onDeviceModeSelect(HID_DEVICE_LNFO, int)) },
        { SIGNAL(sgnAddProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo)),
          SLOT(onAddDeviceModeInfo(HID_DEVICE_LNFO, DeviceModeInfo)) },
        { SIGNAL(sgnDefaultProfileModeData(HID_DEVICE_LNFO, DeviceModeInfo, int)),
          SLOT(onDefaultDeviceModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int)) },
        { SIGNAL(sgnEditProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int)),
          SLOT(onEditDeviceModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int)) },
        { SIGNAL(sgnDeleteProfileModeInfo(HID_DEVICE_LNFO, int)), SLOT(onDeleteDeviceModeInfo(HID_DEVICE_LNFO, int)) },
        { SIGNAL(sgnGetProfileFileData(HID_DEVICE_LNFO, DeviceModeInfo, int)),
          SLOT(onGetDeviceFileData(HID_DEVICE_LNFO, DeviceModeInfo, int)) },
        { SIGNAL(sgnCopyProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int)),
          SLOT(onCopyProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int)) },
        { SIGNAL(sgnImportProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, QString)),
          SLOT(onImportProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, QString)) },
        { SIGNAL(sgnExportProfileModeInfo(HID_DEVICE_LNFO, int, QString)),
          SLOT(onExportProfileModeInfo(HID_DEVICE_LNFO, int, QString)) },
        { SIGNAL(sgnGetProfileModeData(HID_DEVICE_LNFO)), SLOT(onGetDeviceModeData(HID_DEVICE_LNFO)) },
    };
    for (const auto& link : links)
        QVERIFY(QObject::connect(&ctrl, link.first, &route, link.second));
    // This is the one connection in the other direction. It carries the store's list back to the
    // controller, which refreshes the page.
    QVERIFY(QObject::connect(&route, SIGNAL(sgnDeviceModeData(HID_DEVICE_LNFO, DeviceModeData)), &ctrl,
                             SLOT(OnSetProfileModeData(HID_DEVICE_LNFO, DeviceModeData))));
}

// The answer of the file dialogs while it lives.
class FileDialogAnswer
{
public:
    explicit FileDialogAnswer(const QString& path)
    {
        // The lambda records each dialog call as kind, caption, directory and filter joined by
        // '|', and it always returns the fixed path. An empty path makes the dialog behave as
        // cancelled, which cancelledDialogs uses.
        VnFileDialog::setResponder([this, path](VnFileDialog::Kind kind, const QString& caption, const QString& dir,
                                                const QString& filter) {
            asked << QString("%1|%2|%3|%4").arg(kind == VnFileDialog::OpenFile ? "open" : "save", caption, dir, filter);
            return path;
        });
    }
    // Clearing the responder on destruction means only dialogs opened while this object is in
    // scope get the canned answer. That is why the export and import steps each sit in their own
    // block.
    ~FileDialogAnswer() { VnFileDialog::setResponder(nullptr); }
    QStringList asked;
};

} // namespace

// QTEST_MAIN runs init before each test slot and cleanup after it, so every test starts with a
// fresh store, a fresh controller and a fresh page.
class TestDeviceProfile : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiTestEnvironment> m_env;
    // The folder holds the profiles/ and devices/ subfolders that init points the store at. It is
    // reset after the store, so the files are removed only once the store is gone.
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<TestHidLink> m_link;
    std::unique_ptr<CDeviceProfileManage> m_store;
    std::unique_ptr<ProfileRoute> m_route;
    std::unique_ptr<CDeviceProfileControl> m_ctrl;
    std::unique_ptr<QWidget> m_host;
    // The page is a child of m_host and is destroyed with it. This is why the pointer is not owned
    // here.
    DeviceProfile* m_page = nullptr;
    EmulatedKeyboard m_keyboard;
    // This is the identity of the one configured keyboard. Every store call and every controller
    // call uses it as the key.
    HID_DEVICE_LNFO m_info;

    emu::Emulator& emulator() { return emu::Emulator::instance(); }
    // The page is expected to contain exactly one table. Every helper below reads that table.
    QTableWidget* table() { return m_page->findChild<QTableWidget*>(); }
    // This is non-null only because init registers m_info with the store. Callers dereference the
    // result without checking it.
    CDeviceMode* mode() { return m_store->getDeviceMode(m_info); }

    // The names are read from column 0, in row order. Comparing them with storeNames checks that
    // the page mirrors the store.
    QStringList rows()
    {
        QStringList names;
        for (int row = 0; row < table()->rowCount(); ++row)
            names << table()->item(row, 0)->text();
        return names;
    }

    QStringList storeNames()
    {
        QStringList names;
        for (const DeviceModeInfo& info : mode()->getDeviceModeData().modeInfoList)
            names << QString::fromStdString(info.modeName);
        return names;
    }

    // The button is found by its object name and must exist and be visible. A failed check here
    // returns from this helper only, but the test is still marked as failed.
    void clickButton(const char* name)
    {
        auto* button = m_page->findChild<QPushButton*>(name);
        QVERIFY(button != nullptr && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void clickRow(int row)
    {
        // The click lands on the centre of the row's column-0 cell, in viewport coordinates. It
        // therefore goes through the table's own mouse handling, the way a user's click does,
        // rather than setting the current cell directly.
        const QRect place = table()->visualItemRect(table()->item(row, 0));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    }

    // The action of the row menu by its position: export, copy, rename, delete, defaults.
    void menuAction(int position) { m_page->profileMenu()->actions().at(position)->trigger(); }

    // Adds profiles in the store so that it holds `names`, then hands the list to the controller
    // as the system controller does after a keyboard's read.
    void storeHolds(const QStringList& names, int select = 0)
    {
        DeviceModeInfo first;
        first.modeName = names.front().toStdString();
        // addDeviceInfo in init leaves the store with a profile at index 0. The first name is
        // therefore given by renaming that profile, and the rest are appended in order, so the
        // store's order matches `names`.
        QVERIFY(m_store->editDeviceModeInfo(m_info, first, 0));
        for (int i = 1; i < names.size(); ++i) {
            DeviceModeInfo info;
            info.modeName = names.at(i).toStdString();
            QVERIFY(m_store->addDeviceModeInfo(m_info, info));
        }
        QVERIFY(m_store->setDeviceModeSelect(m_info, select));
        // The list is pushed straight to the controller, the same way the route answers a list
        // request.
        m_route->onGetDeviceModeData(m_info);
        // Both the request log and the emulator's report log are cleared, so later checks count
        // only what the test itself causes.
        m_route->log.clear();
        emulator().clearReportLog();
    }

    // Whether the keyboard was switched (a function-block read, then one byte written at 0) since
    // the log was cleared, and by how many switches.
    int keyboardSwitches()
    {
        const std::vector<emu::Bytes> writes = emulator().commandsReceived(m_keyboard.keyboardId, 0x15);
        for (const emu::Bytes& w : writes) {
            // A write of any other shape makes the result -1. A test expecting 0 or 1 switches
            // therefore also fails on a malformed write, not only on a missing or extra one.
            if (w[4] != 1 || w[8] != 0)
                return -1;
        }
        return int(writes.size());
    }

private slots:
    void init()
    {
        // The setup steps depend on one another in order. The keyboard must be emulated before the
        // link enumerates devices. The link must report the device before the store registers it.
        // The store must exist before the route, and the controller must be wired before the page
        // is bound to it.
        m_env = std::make_unique<UiTestEnvironment>();
        m_env->loadEnglish();
        m_folder = std::make_unique<TempFolder>();
        m_keyboard = setUpKeyboard(emu::PathModel::Hidraw, false, keyboardWithKeys(scrambledPositions({})));
        // A nonzero value is placed here, so clickingARowSwitchesTheKeyboardAndTheStore can show
        // that a selection wrote this byte by finding 0 afterwards.
        emulator().editMemory(m_keyboard.keyboardId, [](emu::KeyboardMemory& m) { m.function[0] = 5; });
        m_link = std::make_unique<TestHidLink>();
        // The pause function does nothing, so any pause the link asks for returns at once.
        m_link->SetPauseFunction([](int) {});
        m_link->setDeviceInfo({ configuredKeyboard() });
        m_link->OnDeviceChanged();
        // Exactly one configured device is required, because configured(0) is the keyboard every
        // test uses.
        QCOMPARE(m_link->deviceCount(), 1);
        m_info = m_link->configured(0);
        m_store = std::make_unique<CDeviceProfileManage>();
        // Both folder paths end with a slash.
        m_store->setProfilefolder((m_folder->path() + "/profiles/").toStdString());
        m_store->setDeviceDataConfigfolder((m_folder->path() + "/devices/").toStdString());
        QVERIFY(m_store->addDeviceInfo(m_info));
        m_route = std::make_unique<ProfileRoute>(*m_store, *m_link);
        m_ctrl = std::make_unique<CDeviceProfileControl>();
        wire(*m_ctrl, *m_route);
        m_host = std::make_unique<QWidget>();
        m_host->resize(400, 900);
        m_page = new DeviceProfile(m_host.get());
        // The page sits 60 pixels down inside a larger host. The rename box is parented to the
        // host rather than the page, as renameThroughTheRenameBox checks.
        m_page->setGeometry(0, 60, 241, 840);
        m_page->setProfileUiCtrl(m_ctrl.get());
        m_host->show();
        // Mouse clicks need the window to be mapped with its final geometry, so the setup waits
        // for exposure.
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }

    void cleanup()
    {
        // Teardown runs in reverse order of dependence. The host goes first and takes the page
        // with it, while the page is still bound to the controller. Then come the controller, the
        // route, which refers to the store and the link, then the store, the link, the folder and
        // the environment.
        m_host.reset();
        m_ctrl.reset();
        m_route.reset();
        m_store.reset();
        m_link.reset();
        m_folder.reset();
        m_env.reset();
    }

    void loadingAListSelectsNothingOnTheKeyboard()
    {
        QSignalSpy selects(m_page, &DeviceProfile::sgnProfileModeSelect);
        storeHolds({ "Profile0", "Game", "Work" }, 2);
        QCOMPARE(rows(), (QStringList{ "Profile0", "Game", "Work" }));
        // Loading the list marks the store's selection on the table, but the page emits no select
        // signal and the keyboard receives no command.
        QCOMPARE(table()->currentRow(), 2); // the store's selected profile
        QCOMPARE(m_page->currentIndex(), 2);
        // The row's menu widget sits only on the selected row.
        QVERIFY(table()->cellWidget(2, 1) != nullptr);
        QVERIFY(table()->cellWidget(0, 1) == nullptr);
        QCOMPARE(selects.count(), 0);
        QCOMPARE(keyboardSwitches(), 0);

        // No selected profile: every row, none selected, the current index kept.
        DeviceModeData none = mode()->getDeviceModeData();
        // A selection of -1 means no profile is selected.
        none.modeSelect = -1;
        m_ctrl->OnSetProfileModeData(m_info, none);
        QCOMPARE(rows().size(), 3);
        QCOMPARE(table()->selectedItems().size(), 0);
        QCOMPARE(m_page->currentIndex(), 2);
        QCOMPARE(selects.count(), 0);
    }

    void clickingARowSwitchesTheKeyboardAndTheStore()
    {
        storeHolds({ "Profile0", "Game", "Work" });
        clickRow(1);
        // A click makes the controller ask for a selection and then for the profile's data, in
        // that order.
        QCOMPARE(m_route->log, (QStringList{ "select 1", "load 1" }));
        QCOMPARE(mode()->getModeSelect(), 1);
        QCOMPARE(keyboardSwitches(), 1);
        const std::vector<emu::Bytes> all = emulator().commandsReceived(m_keyboard.keyboardId);
        QVERIFY(all.size() >= 2);
        // The kind byte of the first and the last recorded command is checked, so the test asserts
        // the order: the read first and the write last.
        QCOMPARE(int(all[0][1]), 0x14);
        QCOMPARE(int(all.back()[1]), 0x15);
        // The byte set to 5 in init now reads 0, which shows the selection reached the keyboard's
        // memory.
        QCOMPARE(int(emulator().memory(m_keyboard.keyboardId).function[0]), 0);
        // The menu widget has followed the selection from row 2 to row 1.
        QVERIFY(table()->cellWidget(1, 1) != nullptr);
        QVERIFY(table()->cellWidget(2, 1) == nullptr);
    }

    void addNamesTheNewProfileAndTheStoreHoldsIt()
    {
        // The controller names a new profile with the lowest free number. With Profile0 and
        // Profile2 present, the first add gives Profile1 and the second gives Profile3. New
        // profiles are appended at the end, not sorted.
        storeHolds({ "Profile0", "Profile2" });
        clickButton("pushButton_AddProfile");
        QCOMPARE(m_route->log, QStringList{ "add Profile1" });
        QCOMPARE(storeNames(), (QStringList{ "Profile0", "Profile2", "Profile1" }));
        QCOMPARE(rows(), storeNames());
        clickButton("pushButton_AddProfile");
        QCOMPARE(rows(), (QStringList{ "Profile0", "Profile2", "Profile1", "Profile3" }));
        QCOMPARE(rows(), storeNames());
        // Adding a profile never selects it on the keyboard.
        QCOMPARE(keyboardSwitches(), 0);
    }

    void renameThroughTheRenameBox()
    {
        storeHolds({ "Profile0", "Game" });
        clickRow(1);
        // Menu position 2 opens the rename box for the current row, filled in with that row's
        // name.
        menuAction(2);
        QPointer<VnEditNameWidget> box = m_page->renameWidget();
        QVERIFY(box != nullptr && box->isVisible());
        QCOMPARE(box->parentWidget(), m_host.get());
        auto* edit = box->findChild<QLineEdit*>("nameEdit");
        QCOMPARE(edit->text(), QString("Game"));
        auto* taken = box->findChild<QLabel*>("tipLabel");

        // A name in use (case-sensitive) is refused: the box stays open and says so.
        typeKeys(edit, "{all}Profile0{enter}");
        QVERIFY(taken->isVisible());
        QVERIFY(box->isVisible());
        QCOMPARE(storeNames(), (QStringList{ "Profile0", "Game" }));

        // The same letters in another case are a different name.
        typeKeys(edit, "{all}profile0{enter}");
        // The box is deleted rather than hidden, and the deletion may wait for the event loop. The
        // check therefore polls until the guarded pointer is null.
        QTRY_VERIFY(box.isNull());
        QCOMPARE(rows(), (QStringList{ "Profile0", "profile0" }));
        QCOMPARE(storeNames(), rows());
        // The log also holds the select and load entries left by clickRow, which is why it is
        // checked with contains rather than compared exactly.
        QVERIFY(m_route->log.contains("rename 1 profile0"));
    }

    void escapeClosesTheRenameBoxAndAnotherRenameReplacesIt()
    {
        storeHolds({ "Profile0", "Game" });
        // No row is clicked first, so the box is for row 0, the selection storeHolds left.
        menuAction(2);
        QPointer<VnEditNameWidget> first = m_page->renameWidget();
        menuAction(2);
        // Opening a second box destroys the first one at once, without waiting for the event loop.
        QVERIFY(first.isNull());
        VnEditNameWidget* box = m_page->renameWidget();
        QTest::keyClick(box, Qt::Key_Escape);
        // Escape hides the box and stores nothing.
        QVERIFY(!box->isVisible());
        QCOMPARE(storeNames(), (QStringList{ "Profile0", "Game" }));
        menuAction(2);
        // The page can also close the box itself, which hides it.
        m_page->closeRenameWidget();
        QVERIFY(!m_page->renameWidget()->isVisible());
    }

    void copyAndRestoreDefaults()
    {
        storeHolds({ "Profile0", "Game" });
        clickRow(1);
        m_route->log.clear();
        // Copying row 1 appends the copy under the next free name rather than under the source's
        // name.
        menuAction(1);
        QCOMPARE(m_route->log, QStringList{ "copy 1 as Profile1" });
        QCOMPARE(rows(), (QStringList{ "Profile0", "Game", "Profile1" }));
        QCOMPARE(storeNames(), rows());
        m_route->log.clear();
        menuAction(4);
        QCOMPARE(m_route->log, QStringList{ "defaults 1" });
        QCOMPARE(rows(), (QStringList{ "Profile0", "Game", "Profile1" }));
    }

    // The deletion reaches the store before any selection, and the row that takes the deleted
    // one's place is selected afterwards, on the keyboard too; also when the main program does not
    // send the store's list back (the controller then mirrors the deletion itself).
    void deleteSelectsTheNextRowAfterTheDeletion_data()
    {
        // This column decides whether the route answers the controller's list requests.
        QTest::addColumn<bool>("listSentBack");
        QTest::newRow("list sent back") << true;
        QTest::newRow("no list sent back") << false;
    }

    void deleteSelectsTheNextRowAfterTheDeletion()
    {
        QFETCH(bool, listSentBack);
        storeHolds({ "Profile0", "Game", "Work" });
        if (!listSentBack)
            QVERIFY(disconnect(m_ctrl.get(), SIGNAL(sgnGetProfileModeData(HID_DEVICE_LNFO)), m_route.get(),
                               SLOT(onGetDeviceModeData(HID_DEVICE_LNFO))));
        clickRow(1);
        m_route->log.clear();
        emulator().clearReportLog();
        QStringList pageSignals;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_page, &DeviceProfile::sgnUIDeleteProfileModeInfo, &scope,
                [&](int i) { pageSignals << QString("delete %1").arg(i); });
        connect(m_page, &DeviceProfile::sgnProfileModeSelect, &scope,
                [&](int i) { pageSignals << QString("select %1").arg(i); });
        menuAction(3);
        // The page emits the deletion before the new selection.
        QCOMPARE(pageSignals, (QStringList{ "delete 1", "select 1" }));
        // The route sees the deletion first, then the usual select-and-load pair for the row that
        // moved up. With Profile0, Game and Work and row 1 deleted, Work takes row 1 and is
        // selected.
        QCOMPARE(m_route->log, (QStringList{ "delete 1", "select 1", "load 1" }));
        QCOMPARE(rows(), (QStringList{ "Profile0", "Work" }));
        QCOMPARE(storeNames(), rows());
        QCOMPARE(m_page->currentIndex(), 1);
        QCOMPARE(table()->currentRow(), 1);
        QCOMPARE(mode()->getModeSelect(), 1);
        QCOMPARE(keyboardSwitches(), 1);
        QVERIFY(table()->cellWidget(1, 1) != nullptr);

        // The last row deleted: the row above takes the selection.
        pageSignals.clear();
        // Now Work, the last row, is selected. Deleting it leaves only Profile0, so the selection
        // moves up to row 0.
        menuAction(3);
        QCOMPARE(pageSignals, (QStringList{ "delete 1", "select 0" }));
        QCOMPARE(rows(), QStringList{ "Profile0" });
        QCOMPARE(storeNames(), rows());

        // The last remaining profile stays.
        pageSignals.clear();
        menuAction(3);
        // With a single profile left, the delete action emits nothing at all.
        QVERIFY(pageSignals.isEmpty());
        QCOMPARE(rows(), QStringList{ "Profile0" });
        QCOMPARE(storeNames(), rows());
    }

    void exportAndImportThroughTheFileDialogs()
    {
        storeHolds({ "Profile0", "Game" });
        clickRow(1);
        m_route->log.clear();
        // The dialog answer has no extension, and the store writes the file with ".mode" appended,
        // as the check below shows.
        const QString exported = m_folder->filePath("out/game");
        QVERIFY(QDir().mkpath(m_folder->filePath("out")));
        {
            FileDialogAnswer answer(exported);
            menuAction(0);
            // The save dialog is opened with caption "Save as", directory "." and filter "*.mode".
            QCOMPARE(answer.asked, QStringList{ "save|Save as|.|*.mode" });
        }
        QCOMPARE(m_route->log, QStringList{ "export 1 to 'game'" });
        QVERIFY(QFile::exists(exported + ".mode"));

        m_route->log.clear();
        {
            // The file just exported is imported again. The log shows the controller naming it
            // Profile1, the next free name, not Game.
            FileDialogAnswer answer(exported + ".mode");
            clickButton("pushButton_ImportProfile");
            QCOMPARE(answer.asked, QStringList{ "open|Open a file|.|*.mode" });
        }
        QCOMPARE(m_route->log, QStringList{ "import Profile1" });
        QCOMPARE(rows(), (QStringList{ "Profile0", "Game", "Profile1" }));
        QCOMPARE(storeNames(), rows());
    }

    void aFileTheStoreRefusesAddsNoRow_data()
    {
        // Three files the store must refuse: malformed JSON, an empty file, and valid JSON of
        // another shape.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another kind of file") << QByteArray(R"({"macroName": "M0", "macroActions": []})");
    }

    void aFileTheStoreRefusesAddsNoRow()
    {
        QFETCH(QByteArray, content);
        storeHolds({ "Profile0", "Game" });
        const QString path = m_folder->write("bad.mode", content);
        FileDialogAnswer answer(path);
        clickButton("pushButton_ImportProfile");
        // The import request still reaches the route and is logged before the store refuses the
        // file.
        QCOMPARE(m_route->log, QStringList{ "import Profile1" });
        QCOMPARE(rows(), (QStringList{ "Profile0", "Game" }));
        QCOMPARE(storeNames(), rows());
        // The name stays free for the next profile.
        clickButton("pushButton_AddProfile");
        // The refused import did not use up Profile1, so the next add gets that name.
        QCOMPARE(rows(), (QStringList{ "Profile0", "Game", "Profile1" }));
    }

    void cancelledDialogs()
    {
        storeHolds({ "Profile0", "Game" });
        QSignalSpy imports(m_page, &DeviceProfile::sgnUIImportProfileModeInfo);
        QSignalSpy exports(m_page, &DeviceProfile::sgnUIExportProfileModeInfo);
        // An empty answer acts as a cancelled dialog.
        FileDialogAnswer cancel{ QString() };
        clickButton("pushButton_ImportProfile");
        // A cancelled import emits nothing.
        QCOMPARE(imports.count(), 0);
        menuAction(0);
        // A cancelled export is still emitted, with an empty path as its second argument. The
        // route logs row 0, the row storeHolds selected.
        QCOMPARE(exports.count(), 1);
        QCOMPARE(exports.at(0).at(1).toString(), QString());
        QCOMPARE(m_route->log, QStringList{ "export 0 to ''" });
        QCOMPARE(rows(), storeNames());
    }

    void theRowMenuOpensAtTheMenuButton()
    {
        storeHolds({ "Profile0", "Game" });
        clickRow(0);
        m_route->log.clear();
        // The row's menu is opened from the button inside the cell widget of the selected row.
        QWidget* menuButton = table()->cellWidget(0, 1)->findChild<QPushButton*>("tableMenuBtn");
        QVERIFY(menuButton != nullptr);
        bool shown = false;
        QObject scope; // a timer that has not fired by the end of the test is dropped with it
        // The zero timer runs the checks once the event loop turns with the menu open. The
        // QCOMPARE inside the lambda returns from the lambda only.
        QTimer::singleShot(0, &scope, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown = menu == m_page->profileMenu();
            if (menu == nullptr)
                return;
            QStringList texts;
            for (QAction* action : menu->actions())
                texts << action->text();
            // The order checked here is the order menuAction's positions rely on: 0 export, 1
            // copy, 2 edit, 3 delete, 4 restore defaults.
            QCOMPARE(texts, (QStringList{ "Export", "Copy", "Edit", "Delete", "Restore defaults" }));
            // Choosing Copy by keyboard closes the menu and copies row 0, which gives the log
            // entry below.
            menu->setActiveAction(menu->actions().at(1));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(menuButton, Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(m_route->log, QStringList{ "copy 0 as Profile1" });
    }

    void windowButtons()
    {
        QSignalSpy windows(m_page, &DeviceProfile::sgnShowChildWindow);
        clickButton("pushButton_Update");
        clickButton("pushButton_Setting");
        // The key-test button is hidden, so its slot is called directly to cover the third window
        // kind.
        QVERIFY(!m_page->findChild<QPushButton*>("pushButton_KeyTest")->isVisible());
        m_page->on_pushButton_KeyTest_clicked();
        // Each button emits one signal, in the order of the calls.
        QCOMPARE(windows.count(), 3);
        QCOMPARE(windows.at(0).at(0).value<showChildWindow>(), SHOW_CHILD_UPGRADE);
        QCOMPARE(windows.at(1).at(0).value<showChildWindow>(), SHOW_CHILD_SETTING);
        QCOMPARE(windows.at(2).at(0).value<showChildWindow>(), SHOW_CHILD_KEYTEST);
    }

    void anUnboundPageStaysEmpty()
    {
        DeviceProfile page;
        // Binding to no controller is accepted.
        page.setProfileUiCtrl(nullptr);
        QSignalSpy adds(&page, &DeviceProfile::sgnUIAddProfileModeInfo);
        page.show();
        QTest::mouseClick(page.findChild<QPushButton*>("pushButton_AddProfile"), Qt::LeftButton);
        // Without a controller the add signal is still emitted, but nothing answers it, so the
        // table stays empty.
        QCOMPARE(adds.count(), 1);
        QCOMPARE(page.findChild<QTableWidget*>()->rowCount(), 0);
    }

    void themeChangeReloadsThePageAndItsList()
    {
        m_env->setTheme("light");
        DeviceProfile page;
        page.setProfileUiCtrl(m_ctrl.get());
        page.resize(241, 840);
        // The list is loaded after the local page is bound, so it reaches this page through the
        // shared controller.
        storeHolds({ "Profile0", "Game" });
        QVERIFY(averageBrightness(page.grab().toImage()) > 150);
        m_env->setTheme("dark");
        // The page changes its look only when told the colours changed, after the theme switch.
        page.onUiWindowsColorChange();
        QVERIFY(averageBrightness(page.grab().toImage()) < 110);
        // The table's style sheet is reloaded for the dark theme, checked by one colour it must
        // contain.
        QVERIFY(page.findChild<QTableWidget*>()->styleSheet().contains("#25282e"));
        QStringList tips;
        for (VnToolTip* tip : page.findChildren<VnToolTip*>())
            tips << tip->getText();
        // The tooltips are sorted because the order of the children is not part of the check.
        tips.sort();
        QCOMPARE(tips, (QStringList{ "Import a profile", "New profile" }));
    }

    void looks_data()
    {
        // One data row is added per theme, and each row carries the theme's name.
        UiTestEnvironment::addThemeRows();
    }

    void looks()
    {
        QFETCH(QString, theme);
        m_env->setTheme(theme);
        // The theme's deviceprofile style sheet is checked before the page is built with it.
        m_env->verifyStyleSheet(theme, "deviceprofile");
        DeviceProfile page;
        page.setProfileUiCtrl(m_ctrl.get());
        page.resize(241, 840);
        storeHolds({ "Profile0", "Game", "Work", "Office" });
        // The texts come from the English translation that init loads.
        QCOMPARE(page.findChild<QLabel*>("label_FwProfile")->text(), QString("Profiles"));
        QCOMPARE(page.findChild<QPushButton*>("pushButton_Setting")->text(), QString("Settings"));
        const QImage image = page.grab().toImage();
        if (theme == "dark")
            QVERIFY(averageBrightness(image) < 110);
        else
            QVERIFY(averageBrightness(image) > 150);
        QVERIFY(UiTestEnvironment::showAndSave(&page, "deviceprofile-" + theme));
        // The row menu is popped up at a fixed point over the page so it can be saved as its own
        // screenshot.
        page.profileMenu()->popup(page.mapToGlobal(QPoint(150, 120)));
        QVERIFY(UiTestEnvironment::saveScreenshot(page.profileMenu(), "deviceprofile-menu-" + theme));
        // Hiding the menu keeps it from staying open into the next data row.
        page.profileMenu()->hide();
    }
};

// The .moc include is needed because this file declares its own Q_OBJECT classes.
QTEST_MAIN(TestDeviceProfile)
#include "tst_deviceprofile.moc"
