// Store files that cannot be read, as the user meets them in the running window against the
// emulated keyboard: the keyboard's profiles (or the macros, or the settings) are not used in the
// session and the user is told once, with the file and the system's reason; changes made on the
// keyboard's pages still reach it, and the user is told once that they are not kept; nothing is
// written, its ledger included, so what was owed reaches the keyboard once the files can be read.
// A ledger that is damaged or missing: what the keyboard's read takes from it is told by kind.

#include "keyboardstepsfixture.h"

#include "blockedrename.h"
#include "refusedread.h"

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/deviceledger.h"
#include "modestore/storeerror.h"
#include "vnsystemreason.h"

#include <QDirIterator>

#include <cerrno>

using modestore::DeviceLedger;
using modestore::StoreError;
using storetest::RefusedRead;
using Step = modestore::files::ReadStep;

class TestUnreadableStore : public KeyboardStepsFixture
{
    Q_OBJECT

    QString userFolder() const { return m_fixture->folder().filePath("user"); }
    QString profileFolder() const { return QString::fromStdString(m_control->getProfileFolder()); }
    QString keyboardFolder() const
    {
        return profileFolder() + QString::fromStdString(CDeviceProfileManage::deviceFolderName(m_keyboard)) + "/";
    }

    // Every file under the store's folders with its content.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(userFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            file.open(QIODevice::ReadOnly);
            files.insert(file.fileName(), file.readAll());
        }
        return files;
    }

    static QString text(const char* id)
    {
        return VnLanguageManager::getInstance()->getText(QString::fromLatin1(id), QString());
    }

    // The program ends and starts again on the same folders; the keyboard stays plugged in. The
    // window reads its language itself, so what it tells at the start is in English.
    void restart()
    {
        m_window.reset();
        StoreNotice::forgetRun();
        m_messages.clear();
        m_control = new SystemControlProbe;
        m_control->hidLink()->SetPauseFunction([](int) {});
        m_window = mainWindowOn(m_control, std::make_unique<InputTapHook>(), std::make_unique<AudioRecorderBackend>());
        macroPage()->setActionClock([this] { return m_clock.now(); });
    }

    // The messages told once the program is back in its event loop.
    QStringList told()
    {
        QCoreApplication::processEvents();
        if (!QTest::qWaitFor([] { return !StoreNotice::pending(); }))
            return { QStringLiteral("still pending") };
        const QStringList messages = m_messages;
        m_messages.clear();
        return messages;
    }

    QString nativePath(const QString& path) const { return QDir::toNativeSeparators(path); }

    // The keyboard's ledger (the path read while the program ran) holds this text in its place.
    static void damageLedger(const QString& ledger, const QByteArray& text)
    {
        QFile damaged(ledger);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(damaged.write(text) == text.size());
    }

    // The lighting effect changed on the keyboard itself.
    void changeEffectOnKeyboard()
    {
        emulator().editMemory(keyboardId(), [](emu::KeyboardMemory& memory) {
            emu::Lighting lighting = emu::lightingOf(memory);
            lighting.mode = lighting.mode == 10 ? 11 : 10;
            emu::setLighting(memory, lighting);
        });
    }

    // The program ends and its store is opened on the same folder with this keyboard linked, as the
    // next start opens it.
    std::unique_ptr<CDeviceProfileManage> storeOnceTheProgramEnds()
    {
        const std::string folder = m_control->getProfileFolder();
        m_window.reset();
        auto store = std::make_unique<CDeviceProfileManage>();
        store->setProfilefolder(folder);
        if (!store->addDeviceInfo(m_keyboard))
            return nullptr;
        return store;
    }

    // A block changed here while the keyboard was away: the program ends, and the change is stored
    // (from what the store holds, as edit makes it, settings type `type`) marked owed to it.
    template <class Record, class Edit>
    void changeWhileAway(Record DEVICE_DATA_INFO::*record, DeviceLedger::Block block, int type, Edit edit)
    {
        const HID_DEVICE_LNFO keyboard = m_keyboard;
        const std::unique_ptr<CDeviceProfileManage> opened = storeOnceTheProgramEnds();
        QVERIFY(opened);
        CDeviceProfileManage& store = *opened;
        CDeviceMode* mode = store.getDeviceMode(keyboard);
        Record changed = mode->getDeviceDataFile()->GetDeviceDataInfo().*record;
        const DeviceLedger::Values before = DeviceLedger::valuesOf(changed);
        edit(changed);
        DeviceLedger ledger = mode->ledger();
        QVERIFY(ledger.isKnown(block));
        QVERIFY(ledger.owe(block, DeviceLedger::valuesOf(changed), before));
        QVERIFY(store.setSendDataToDevice(keyboard, dataInfo(type), encodeSettingsJson(changed), ledger));
    }

private slots:
    void initTestCase()
    {
        setUpCase();
        modestore::files::setReportSink([](const std::string&) {});
    }

    void cleanupTestCase() { modestore::files::setReportSink(nullptr); }

    void init()
    {
        setUp();
        // The window loads its language from the fixture's data folder.
        QVERIFY(QFile::copy(UiTestEnvironment::dataFolder() + "/language/English.xml",
                            m_fixture->folder().filePath("data/language/English.xml")));
    }

    void cleanup() { tearDown(); }

    void aKeyboardWhoseProfilesCannotBeReadStillTakesChanges_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("its profile list, EACCES on open") << "deviceMode.mode" << int(Step::Open) << EACCES;
        QTest::newRow("its ledger, EIO on read") << "deviceLedger.json" << int(Step::Read) << EIO;
        QTest::newRow("its folder, EIO on listing") << "" << int(Step::List) << EIO;
    }

    // A file of the keyboard's profiles (or its folder) cannot be read at a start: the user is told
    // once, with the file and why in the user's words, and the profile page lists nothing. Two
    // brightness steps reach the keyboard; the user is told once that the profiles are not changed
    // now and that a later start takes what the keyboard holds; no file of the store changes. The
    // next start that reads the file has nothing to tell, shows the profiles and, nothing being
    // owed, takes the brightness set meanwhile from the keyboard.
    void aKeyboardWhoseProfilesCannotBeReadStillTakesChanges()
    {
        QFETCH(QString, file);
        QFETCH(int, step);
        QFETCH(int, error);
        arrive();
        stepBrightness();
        QCOMPARE(told(), QStringList());
        const QString path = keyboardFolder() + file;
        // A folder is named as a folder, without its last separator.
        const QString named = nativePath(file.isEmpty() ? keyboardFolder().chopped(1) : path);
        const QMap<QString, QByteArray> before = snapshot();
        LIGHT_INFO shown;
        {
            RefusedRead disk(path, Step(step), error);
            restart();
            arrive();
            QCOMPARE(told(), QStringList({ text(file.isEmpty() ? "msg_store_folder_unreadable_profiles"
                                                               : "msg_store_file_unreadable_profiles")
                                               .arg(named, VnSystemReason::text(error)) }));
            QVERIFY(m_window->profileCtrl()->profileModeData().modeInfoList.empty());
            stepBrightness();
            stepBrightness();
            shown = ctrl()->getLightCtrl()->getLightInfo();
            QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, int(shown.bylight));
            QCOMPARE(told(), QStringList({ text("msg_store_not_kept").arg(named) }));
            QCOMPARE(snapshot(), before);
        }
        restart();
        arrive();
        QCOMPARE(told(), QStringList());
        QCOMPARE(m_window->profileCtrl()->profileModeData().modeInfoList.size(), size_t(1));
        QCOMPARE(int(profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.bylight), int(shown.bylight));
        QCOMPARE(int(ctrl()->getLightCtrl()->getLightInfo().bylight), int(shown.bylight));
        verifyKeyboardIsTheStore("read again");
    }

    // The brightness was set here while the keyboard was away (stored and owed). At a start that
    // cannot read the keyboard's profile list, the brightness is stepped on its page: it reaches
    // the keyboard, and the user is told that the profiles are not changed now and that a later
    // start sends the keyboard again what it had not received. The next start that reads the list
    // does so: the keyboard, its page and its profile hold the brightness set while it was away.
    void anOwedSettingIsSentAgainOverAChangeNotKept()
    {
        arrive();
        const int held = emu::lightingOf(emulator().memory(keyboardId())).brightness;
        const int stepped = held < 4 ? held + 1 : held - 1;
        int owed = 0;
        while (owed == held || owed == stepped)
            ++owed;
        changeWhileAway(&DEVICE_DATA_INFO::LightInfo, DeviceLedger::Lighting, 7, [owed](LIGHT_INFO& light) {
            light.bylight = uint8_t(owed);
        });
        restart();
        const QString list = keyboardFolder() + "deviceMode.mode";
        {
            RefusedRead disk(list, Step::Open, EACCES);
            restart();
            arrive();
            QCOMPARE(told().size(), 1);
            QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, held);
            stepBrightness();
            QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, stepped);
            QCOMPARE(told(), QStringList({ text("msg_store_not_kept").arg(nativePath(list)) }));
        }
        restart();
        arrive();
        // The keyboard held another brightness than it was owed: it is told it holds the one set here.
        QCOMPARE(told(), QStringList({ text("msg_keyboard_changed_elsewhere") }));
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, owed);
        QCOMPARE(int(ctrl()->getLightCtrl()->getLightInfo().bylight), owed);
        QCOMPARE(int(profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.bylight), owed);
        QVERIFY(!profiles()->ledger().anyOwed());
    }

    // F1 was set to B here while the keyboard was away (stored and owed). A start that cannot read
    // the keyboard's profile list writes nothing when the keyboard comes, its ledger included; the
    // next start that reads it gives the keyboard its F1.
    void anOwedKeyWaitsUntilTheProfilesCanBeRead()
    {
        arrive();
        const int f1 = position("kb_key_F1");
        const QString before = keyboardKey(f1);
        const QString wanted = keyText(16, 0, 5);
        QVERIFY(before != wanted);
        changeWhileAway(&DEVICE_DATA_INFO::KeySetInfo, DeviceLedger::Keys, 4, [f1](DEVICE_KEY_DATA& keys) {
            KEY_INFO& key = keys.DeviceKeyDataInfo.at(size_t(f1)).KeyData;
            key.KeyType = 16;
            key.KeyCodel = 0;
            key.KeyCodeh = 5;
        });
        restart();
        const QString list = keyboardFolder() + "deviceMode.mode";
        const QMap<QString, QByteArray> owed = snapshot();
        {
            RefusedRead disk(list, Step::Open, EACCES);
            restart();
            arrive();
            QCOMPARE(keyboardKey(f1), before);
            QCOMPARE(snapshot(), owed);
        }
        restart();
        arrive();
        QCOMPARE(keyboardKey(f1), wanted);
        verifyKeyboardIsTheStore("read again");
        QVERIFY(!profiles()->ledger().anyOwed());
    }

    // F1 was set to B here while the keyboard was away, and the profile's file could not take its
    // new text then: the change is recorded, not complete. At the next start the record's first
    // read fails (an I/O error, once): that start completes nothing, tells once for the profiles and
    // once for the macros that the record cannot be read and why, and writes nothing when the
    // keyboard comes, although the record reads again by then. The start after completes the change
    // and gives the keyboard its F1.
    void aChangeWhoseRecordFailsOneReadWaitsForTheNextStart()
    {
        arrive();
        const int f1 = position("kb_key_F1");
        const QString before = keyboardKey(f1);
        const QString wanted = keyText(16, 0, 5);
        QVERIFY(before != wanted);
        const std::string folder = m_control->getProfileFolder();
        const HID_DEVICE_LNFO keyboard = m_keyboard;
        {
            const std::unique_ptr<CDeviceProfileManage> opened = storeOnceTheProgramEnds();
            QVERIFY(opened);
            CDeviceProfileManage& store = *opened;
            CDeviceMode* mode = store.getDeviceMode(keyboard);
            const QString profile = QString::fromStdString(mode->getDeviceDataFile()->getFilePath());
            QFile file(profile);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray kept = file.readAll();
            file.close();
            DEVICE_KEY_DATA keys = mode->getDeviceDataFile()->GetDeviceDataInfo().KeySetInfo;
            const DeviceLedger::Values held = DeviceLedger::valuesOf(keys);
            KEY_INFO& key = keys.DeviceKeyDataInfo.at(size_t(f1)).KeyData;
            key.KeyType = 16;
            key.KeyCodel = 0;
            key.KeyCodeh = 5;
            DeviceLedger ledger = mode->ledger();
            QVERIFY(ledger.owe(DeviceLedger::Keys, DeviceLedger::valuesOf(keys), held));
            storetest::BlockedRename block([&profile](const QString& target) { return target == profile; });
            QVERIFY(store.setSendDataToDevice(keyboard, dataInfo(4), encodeSettingsJson(keys), ledger));
            QVERIFY(block.free());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kept);
        }
        const QString record = QString::fromStdString(folder) + "storeChange.json";
        QVERIFY(QFile::exists(record));
        const QMap<QString, QByteArray> recorded = snapshot();
        {
            RefusedRead disk([&record, reads = 0](const QString& path) mutable { return path == record && ++reads == 1; },
                             Step::Read, EIO);
            restart();
            arrive();
            QCOMPARE(disk.refused(), 1);
            const QString reason = QStringLiteral("a read or write error of the disk");
            QStringList shown = told();
            shown.sort();
            QStringList expected{ text("msg_store_file_unreadable_macros").arg(nativePath(record), reason),
                                  text("msg_store_file_unreadable_profiles").arg(nativePath(record), reason) };
            expected.sort();
            QCOMPARE(shown, expected);
            QCOMPARE(keyboardKey(f1), before);
            QCOMPARE(snapshot(), recorded);
        }
        restart();
        arrive();
        QCOMPARE(told(), QStringList());
        QCOMPARE(keyboardKey(f1), wanted);
        QVERIFY(!QFile::exists(record));
        verifyKeyboardIsTheStore("completed");
    }

    void whatTheKeyboardGaveIsToldWhenWhatWasOwedIsNotKnown_data()
    {
        QTest::addColumn<QString>("ledger"); // what stands in the ledger's place
        QTest::addColumn<QString>("store");  // how the store and the keyboard differ
        QTest::newRow("damaged, changed on the keyboard") << "junk" << "changed on the keyboard";
        QTest::newRow("none (an earlier version), changed on the keyboard") << "none" << "changed on the keyboard";
        QTest::newRow("none (an earlier version), as stored") << "none" << "as stored";
        QTest::newRow("damaged, as stored") << "junk" << "as stored";
        // A profile that never held the keyboard's record (its keys) held nothing it was owed.
        QTest::newRow("none, a profile without the keyboard's keys") << "none" << "no keys stored";
    }

    // The ledger is damaged or missing at a start, so what the keyboard was owed is not known: its
    // arrival takes what it holds, and where that differs from the store the user is told once, by
    // kind (the lighting fields by name, keys counted). Nothing differs: nothing is told. Once read,
    // the ledger is known again: a replug or the next start tells nothing.
    void whatTheKeyboardGaveIsToldWhenWhatWasOwedIsNotKnown()
    {
        QFETCH(QString, ledger);
        QFETCH(QString, store);
        const bool changed = store == "changed on the keyboard";
        arrive();
        const QString path = keyboardFolder() + "deviceLedger.json";
        if (store == "no keys stored") {
            const std::unique_ptr<CDeviceProfileManage> profiles = storeOnceTheProgramEnds();
            QVERIFY(profiles);
            DEVICE_DATA_INFO keyless = profiles->getDeviceMode(m_keyboard)->getDeviceDataFile()->GetDeviceDataInfo();
            keyless.KeySetInfo = DEVICE_KEY_DATA();
            keyless.LightInfo.bylight = keyless.LightInfo.bylight == 1 ? 2 : 1;
            QVERIFY(profiles->setSendDataToDevice(m_keyboard, dataInfo(0), encodeSettingsJson(keyless)));
        } else {
            m_window.reset();
        }
        if (changed) {
            emulator().editMemory(keyboardId(), [](emu::KeyboardMemory& memory) {
                emu::Lighting lighting = emu::lightingOf(memory);
                lighting.mode = lighting.mode == 3 ? 4 : 3;
                lighting.brightness = lighting.brightness == 1 ? 2 : 1;
                emu::setLighting(memory, lighting);
            });
            for (const char* name : { "kb_key_F1", "kb_key_F2", "kb_key_F3" })
                setKeyOnKeyboard(position(name), 16, 0, 4);
        }
        if (ledger == "none") {
            QVERIFY(QFile::remove(path));
        } else {
            QFile damaged(path);
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write("{\"kind\": \"Corvane keyboard le");
        }
        restart();
        arrive();
        const QString taken = QStringList({ text("msg_taken_lighting_mode"), text("msg_taken_lighting_brightness"),
                                            text("msg_taken_keys").arg(3) })
                                  .join(text("msg_list_separator"));
        QCOMPARE(told(), changed ? QStringList({ text("msg_keyboard_settings_taken").arg(taken) }) : QStringList());
        QCOMPARE(QFile::exists(path + ".bad"), ledger == "junk");
        if (store != "no keys stored")
            verifyKeyboardIsTheStore("taken");
        QVERIFY(!profiles()->owedNotKnown());
        emulator().unplug(keyboardId());
        m_control->onHidDevicesChanged();
        m_window->onDeviceChangeTime();
        QTRY_VERIFY(ctrlOf(m_keyboard) == nullptr);
        emulator().plug(keyboardId());
        m_control->onHidDevicesChanged();
        arrive();
        QCOMPARE(told(), QStringList());
        restart();
        arrive();
        QCOMPARE(told(), QStringList());
    }

    // A start with the ledger damaged, the keyboard's lighting effect changed on the keyboard and
    // the read of its keys never answered: what its arrival found (the read that goes unanswered,
    // the effect taken from the keyboard) reaches the user in one message. When the keys are read
    // at their next try, the key they took from the keyboard is told too.
    void theNewsOfOneArrivalAreToldInOneMessage()
    {
        arrive();
        const QString ledger = keyboardFolder() + "deviceLedger.json";
        m_window.reset();
        damageLedger(ledger, "{\"kind\": \"Corvane keyboard le");
        changeEffectOnKeyboard();
        setKeyOnKeyboard(position("kb_key_F1"), 16, 0, 4);
        emulator().setFault(keyboardId(), 0x17, emu::Fault::NoReply, -1);
        restart();
        m_control->hidLink()->SetClock([this] { return m_deviceClock.now(); });
        arrive();
        QCOMPARE(m_control->hidLink()->FailingBlocks(m_keyboard), int(VnHidDevice::ReadKeys));
        QCOMPARE(told(), QStringList({ QStringList({ text("msg_keyboard_reads_unanswered"),
                                                     text("msg_keyboard_settings_taken")
                                                         .arg(text("msg_taken_lighting_mode")) })
                                           .join(QStringLiteral("\n\n")) }));

        emulator().clearFaults();
        retryReadsAfter(VnHidDevice::ReadRetryFirstMs);
        QCOMPARE(keyboardKey(position("kb_key_F1")), QStringLiteral("16/0/4"));
        QCOMPARE(told(), QStringList({ text("msg_keyboard_settings_taken").arg(text("msg_taken_key")) }));
    }

    // The ledger is damaged and the keyboard asleep on its receiver when the program starts; the
    // brightness is stepped here, and the lighting effect was changed on the keyboard. At its wake
    // the user is told that its effect was taken from it, not the brightness, which it is sent.
    void aChangeMadeHereSinceTheStartIsNotSaidToBeTaken()
    {
        tearDown();
        setUpSteps();
        QVERIFY(QFile::copy(UiTestEnvironment::dataFolder() + "/language/English.xml",
                            m_fixture->folder().filePath("data/language/English.xml")));
        emulator().unplug(keyboardId());
        arriveBoth();
        const QString ledger = keyboardFolder() + "deviceLedger.json";
        m_window.reset();
        damageLedger(ledger, "junk");
        changeEffectOnKeyboard();
        emulator().setKeyboardOn(receiverId(), false);
        restart();
        m_control->hidLink()->SetReceiverPollIntervals(24 * 3600 * 1000, 24 * 3600 * 1000);
        poll();
        QTRY_VERIFY(ctrlOf(m_keyboard) != nullptr);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        showKeyboard(m_keyboard);
        stepBrightness();
        const int wanted = profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.bylight;
        QVERIFY(profiles()->ledger().isOwed(DeviceLedger::Lighting, 1));
        QCOMPARE(told(), QStringList());

        emulator().setKeyboardOn(receiverId(), true);
        QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_RESTORED });
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, wanted);
        QCOMPARE(told(), QStringList({ text("msg_keyboard_settings_taken").arg(text("msg_taken_lighting_mode")) }));
    }

    // Two profiles of different brightness. The ledger is damaged at a start and the keyboard
    // leaves the read of its lighting unanswered, so nothing of its lighting is known; the user
    // chooses the other profile meanwhile. What that choice changes is owed to the keyboard: when
    // the lighting is read at its next try, the keyboard gets the chosen profile's lighting, and
    // nothing of it is said to be taken from the keyboard.
    void aProfileChosenWhileTheLightingIsNotKnownIsOwed()
    {
        arrive();
        QTest::mouseClick(m_window->pageHost()->profilePage()->findChild<QPushButton*>("pushButton_AddProfile"),
                          Qt::LeftButton);
        chooseProfile(1);
        stepBrightness();
        const int chosen = profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.bylight;
        chooseProfile(0);
        QCOMPARE(profiles()->getModeSelect(), 0);
        const int first = emu::lightingOf(emulator().memory(keyboardId())).brightness;
        QVERIFY(first != chosen);
        QCOMPARE(told(), QStringList());
        const QString ledger = keyboardFolder() + "deviceLedger.json";
        m_window.reset();
        damageLedger(ledger, "junk");
        emulator().setFault(keyboardId(), 0x14, emu::Fault::NoReply, -1);
        restart();
        m_control->hidLink()->SetClock([this] { return m_deviceClock.now(); });
        arrive();
        QCOMPARE(m_control->hidLink()->FailingBlocks(m_keyboard), int(VnHidDevice::ReadFunction));
        QCOMPARE(told(), QStringList({ text("msg_keyboard_reads_unanswered") }));
        chooseProfile(1);
        QCOMPARE(profiles()->getModeSelect(), 1);
        QVERIFY(profiles()->ledger().isOwed(DeviceLedger::Lighting, 1));
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, first);

        emulator().clearFaults();
        retryReadsAfter(VnHidDevice::ReadRetryFirstMs);
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, chosen);
        QCOMPARE(int(profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.bylight), chosen);
        verifyLightingIsTheStore("read at its next try");
        QCOMPARE(told(), QStringList());
    }

    // The application settings cannot be read at a start: told then, with the file and why; a
    // setting changed meanwhile holds for the session and is not written, and not told again.
    void settingsThatCannotBeReadAreToldAtTheStart()
    {
        settingInfo kept;
        kept.theme = 2;
        kept.autoStart = 1;
        kept.closeWay = 1;
        kept.language = 1;
        m_control->setSettingInfo(kept);
        const QString path = profileFolder() + "AppSetting.json";
        const QMap<QString, QByteArray> before = snapshot();
        {
            RefusedRead disk(path, Step::Open, EACCES);
            restart();
            QCOMPARE(told(), QStringList({ text("msg_store_file_unreadable_settings")
                                               .arg(nativePath(path), VnSystemReason::text(EACCES)) }));
            settingInfo changed = m_control->getSettingInfo();
            changed.closeWay = 0;
            QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onSettingInfoChanged", Q_ARG(settingInfo, changed)));
            QCOMPARE(told(), QStringList());
            QCOMPARE(m_control->getSettingInfo().closeWay, 0);
            QCOMPARE(snapshot(), before);
        }
        restart();
        QCOMPARE(told(), QStringList());
        QCOMPARE(m_control->getSettingInfo().theme, 2);
        QCOMPARE(m_control->getSettingInfo().closeWay, 1);
    }

    void macrosThatCannotBeReadAreToldAtTheStart_data()
    {
        QTest::addColumn<QString>("file"); // in the macro folder; empty: the folder itself
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("the list, EIO on read") << "macroMode.mode" << int(Step::Read) << EIO;
        QTest::newRow("the folder, EACCES on listing") << "" << int(Step::List) << EACCES;
    }

    // The macro list (or the macro folder) cannot be read at a start: told then, a folder as a
    // folder; the macro page lists nothing; the next start that reads it shows the macro again.
    void macrosThatCannotBeReadAreToldAtTheStart()
    {
        QFETCH(QString, file);
        QFETCH(int, step);
        QFETCH(int, error);
        arrive();
        recordMacro({ 0x04, 0x05 });
        QCOMPARE(macros().getMacroModeSize(), 1);
        const QString list = profileFolder() + "MacroData/" + file;
        {
            RefusedRead disk(list, Step(step), error);
            restart();
            QCOMPARE(told(), QStringList({ text(file.isEmpty() ? "msg_store_folder_unreadable_macros"
                                                               : "msg_store_file_unreadable_macros")
                                               .arg(nativePath(file.isEmpty() ? list.chopped(1) : list),
                                                    VnSystemReason::text(error)) }));
            QCOMPARE(macros().getMacroModeSize(), 0);
        }
        restart();
        QCOMPARE(told(), QStringList());
        QCOMPARE(macros().getMacroModeSize(), 1);
    }

    void theMessagesLookRightInEveryTheme_data()
    {
        UiTestEnvironment::addThemeRows();
    }

    // Each message about files that cannot be read, as the window shows it, in each theme.
    void theMessagesLookRightInEveryTheme()
    {
        QFETCH(QString, theme);
        tearDown();
        m_environment->setTheme(theme);
        init();
        arrive();
        const auto error = [](StoreError::Kind kind, StoreError::Subject subject, const std::string& path) {
            StoreError e;
            e.subject = subject;
            e.path = path;
            e.fail(kind, modestore::files::systemReason(EACCES));
            return e;
        };
        const std::string folder = keyboardFolder().toStdString();
        const QList<StoreError> errors{
            error(StoreError::FileUnreadable, StoreError::Profile, folder + "deviceMode.mode"),
            error(StoreError::FileUnreadable, StoreError::Macro, profileFolder().toStdString() + "MacroData/macroMode.mode"),
            error(StoreError::FileUnreadable, StoreError::Settings, profileFolder().toStdString() + "AppSetting.json"),
            error(StoreError::NotKept, StoreError::Profile, folder + "deviceMode.mode"),
            error(StoreError::NeedsUnreadable, StoreError::Macro, folder + "deviceLedger.json"),
        };
        int saved = 0;
        int shown = 0;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            m_messages << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            saved += UiTestEnvironment::showAndSave(box, QStringLiteral("store-unreadable-%1-%2").arg(++shown).arg(theme))
                ? 1
                : 0;
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
        for (const StoreError& e : errors) {
            QVERIFY(StoreNotice::tell(e, m_window.get()));
            QCOMPARE(told().size(), 1);
        }
        QMetaObject::invokeMethod(m_window.get(), "onKeyboardSettingsTaken", Q_ARG(HID_DEVICE_LNFO, m_keyboard),
                                  Q_ARG(QStringList, QStringList({ "mode", "brightness", "colour" })), Q_ARG(int, 2),
                                  Q_ARG(int, 3), Q_ARG(int, 1));
        QCOMPARE(told().size(), 1);
        QCOMPARE(saved, errors.size() + 1);
    }
};

QTEST_MAIN(TestUnreadableStore)
#include "tst_unreadablestore.moc"
