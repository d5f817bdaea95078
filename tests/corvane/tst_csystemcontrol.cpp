// The system controller against the keyboard emulator, with the profile store in a temporary
// folder: keyboard arrival and removal, the routing of connection statuses, key events, the
// keyboard's reset, settings texts, profile selection and requests, the read of a keyboard's
// settings, lighting frames and the audio spectrum.

#include "systemcontrolfixture.h"

#include "fakeclock.h"
#include "unwritablefolder.h"

#include "common/json/settingsjsonwriter.h"
#include "common/metatypes.h"
#include "soundprobe/frequencyspectrum.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// FunctionRead and FunctionWrite are command identifiers that the tests count in the emulator's
// report log through commandsOf. FunctionWrite is also the command armed with a write fault. A
// profile switch is expected to log at least one FunctionRead and exactly one FunctionWrite.
constexpr uint8_t FunctionRead = 0x14;
constexpr uint8_t FunctionWrite = 0x15;
// LightingFrameWrite is the command counted to tell whether a lighting frame reached the keyboard.
// The frame tests expect it for music frames only.
constexpr uint8_t LightingFrameWrite = 0x1D;
// Passed as the first argument of lighting() in soundDrivesMusicFramesToTheKeyboard, so that
// spectra fed to the controller turn into frames for the keyboard.
constexpr uint8_t MusicMode = 32;

// Builds a 256-entry frame in which only red and alpha are set on each colour. The frame test
// recognises its own frame by size 256, red 200 and green 0, and skips any other frame as one of
// the running effect.
QVector<LIGHT_COLOR> frameOf(uint8_t red)
{
    LIGHT_COLOR colour;
    colour.byColorR = red;
    colour.byAlpha = 255;
    return QVector<LIGHT_COLOR>(256, colour);
}

// Counts the reports with this command that the emulator logged for the device. The log is cleared
// by linkKeyboard and by clearReportLog, so counts are relative to the last clear.
int commandsOf(int deviceId, uint8_t command)
{
    return int(emu::Emulator::instance().commandsReceived(deviceId, command).size());
}

// An audio capture stand-in: emits spectra from its own thread until stopped.
class SpectrumSource : public QObject
{
    Q_OBJECT

public:
    // stop is written from the test thread and read by run on the capture thread, hence atomic.
    // sent lets the test wait until more than ten spectra have gone out.
    std::atomic<bool> stop { false };
    std::atomic<int> sent { 0 };

    // Runs on the thread the object was moved to, started from QThread::started. It emits the same
    // spectrum roughly every 200 microseconds until stop, so signals are still arriving while the
    // controller is destroyed.
    void run()
    {
        FrequencySpectrum spectrum(16);
        double frequency = 0.0;
        // The first field of the 16 elements takes 0, 20, 40 … 300; every element gets 0.5 as its
        // second field.
        for (FrequencySpectrum::Element& element : spectrum) {
            element = { frequency, 0.5, 0.0, false };
            frequency += 20.0;
        }
        // The loop ends only once the test sets stop, which it does after the controller is gone.
        while (!stop) {
            emit calculationComplete(spectrum);
            ++sent;
            QThread::usleep(200);
        }
    }

signals:
    // The signature must match the SIGNAL string of the old-style connect in the shutdown test,
    // which is why initTestCase registers FrequencySpectrum by name.
    void calculationComplete(const FrequencySpectrum& spectrum);
};

// A device library that notes the type and value of every settings record handed to it.
class HandedOverLink : public HidLink
{
public:
    // DataType and DataValue of each record, in call order. profileSwitchNamesTheChosenProfile
    // expects exactly one pair, {10, profile}.
    QList<QPair<int, int>> handedOver;

    // Notes the pair first, then passes everything on to HidLink's own handling, so the keyboard
    // is still written as usual.
    void OnSendDataToDevice(HID_DEVICE_LNFO info, deviceDataInfo data, std::string text) override
    {
        handedOver << qMakePair(data.DataType, data.DataValue);
        HidLink::OnSendDataToDevice(std::move(info), data, std::move(text));
    }
};

} // namespace

// init gives each test a fresh fixture, controller and linked keyboard; cleanup destroys the
// controller before the fixture.
class TestSystemControl : public QObject
{
    Q_OBJECT

    std::unique_ptr<SystemControlFixture> m_fixture;
    // Owned here. The shutdown test resets it in the middle of the test, after which cleanup's
    // reset does nothing.
    std::unique_ptr<SystemControlProbe> m_control;
    // Filled by linkKeyboard from the first connection status; it is the identity passed to every
    // controller call and compared in every signal check.
    HID_DEVICE_LNFO m_keyboard;
    // Receives the device library's pauses through SetPauseFunction in init, in place of the
    // library's own waiting.
    FakeClock m_clock;

    // One process-wide emulator is shared by every test. Faults and write observers set on it are
    // cleared by the tests that set them, so later tests start clean.
    emu::Emulator& emulator() { return emu::Emulator::instance(); }

    // The controller finds the emulated keyboard in one discovery pass.
    void linkKeyboard()
    {
        // The spy is attached before onDeviceChanged so that a status emitted at once is not
        // missed; QTRY_COMPARE also waits for one that comes later.
        QSignalSpy status(m_control.get(), &CSystemControl::sgnDeviceConnectStatus);
        m_control->onDeviceChanged();
        QTRY_COMPARE(status.count(), 1);
        // Status 2 is the arrival status, as in the "2 added" row of statusRoutingTable.
        QCOMPARE(status.at(0).at(1).value<DEVICE_CONNECTION_STATUS>(), DEVICE_CONNECTION_STATUS(2));
        m_keyboard = status.at(0).at(0).value<HID_DEVICE_LNFO>();
        // Discovery's own reports are dropped, so each test's command counts start from zero.
        emulator().clearReportLog();
    }

    // The keyboard's settings as the page host hands them to the store after a read.
    void storeWholeRecord()
    {
        // Reads the keyboard's whole record through OnDeviceSelectChange, then gives it back with
        // dataInfo(0) through onSendDataToProfile, which stores it and sends nothing to the
        // keyboard. Tests that compare storedRecord or storedDefaults call this first.
        QSignalSpy read(m_control.get(), &CSystemControl::sgnConsumerDeviceAllDataSync);
        m_control->OnDeviceSelectChange(m_keyboard);
        QTRY_COMPARE(read.count(), 1);
        // Argument 0 of the signal is the keyboard and argument 1 the record.
        const DEVICE_DATA_INFO whole = read.at(0).at(1).value<DEVICE_DATA_INFO>();
        m_control->onSendDataToProfile(m_keyboard, dataInfo(0), encodeSettingsJson(whole));
    }

    // Gives a default-constructed record when the store holds no mode for the keyboard, so a
    // comparison fails instead of dereferencing null.
    DEVICE_DATA_INFO storedRecord()
    {
        CDeviceMode* mode = m_control->store()->getDeviceMode(m_keyboard);
        return mode ? mode->getDeviceDataFile()->GetDeviceDataInfo() : DEVICE_DATA_INFO();
    }

    // Whether the store marks a lighting field owed to the keyboard.
    bool lightingOwed()
    {
        // False for a keyboard the store does not hold; otherwise asks the mode's ledger whether
        // any Lighting field is marked owed.
        CDeviceMode* mode = m_control->store()->getDeviceMode(m_keyboard);
        return mode && mode->ledger().anyOwed(modestore::DeviceLedger::Lighting);
    }

    // Same lookup as storedRecord, but returns the mode's defaults record.
    DEVICE_DATA_INFO storedDefaults()
    {
        CDeviceMode* mode = m_control->store()->getDeviceMode(m_keyboard);
        return mode ? mode->getDeviceDataFile()->GetDeviceDefaultDataInfo() : DEVICE_DATA_INFO();
    }

    // Adds profiles until the keyboard has `count`.
    void haveProfiles(int count)
    {
        // Each added profile is named Extra<n> from the current size. The size is checked after
        // each add, so a refused add fails the test instead of looping forever. The QVERIFY and
        // QCOMPARE here return only from this helper, which is why callers check
        // QTest::currentTestFailed.
        CDeviceMode* mode = m_control->store()->getDeviceMode(m_keyboard);
        QVERIFY(mode != nullptr);
        while (mode->getDeviceModeSize() < count) {
            DeviceModeInfo profile;
            profile.modeName = "Extra" + std::to_string(mode->getDeviceModeSize());
            const int before = mode->getDeviceModeSize();
            m_control->onAddDeviceModeInfo(m_keyboard, profile);
            QCOMPARE(mode->getDeviceModeSize(), before + 1);
        }
    }

private slots:
    // The record types must be registered before queued signals or spies can carry them;
    // FrequencySpectrum is also registered under its name for the string-based connect.
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        qRegisterMetaType<FrequencySpectrum>("FrequencySpectrum");
        CHidMessage::SetDefaultReplyTimeout(200);
    }

    void init()
    {
        m_fixture = std::make_unique<SystemControlFixture>();
        m_control = std::make_unique<SystemControlProbe>();
        QVERIFY(m_control->hidLink() && m_control->store() && m_control->glowForge());
        // Every pause inside the device library goes to m_clock rather than to the library's
        // default.
        m_control->hidLink()->SetPauseFunction([this](int ms) { m_clock.pause(ms); });
        // Every test starts with the keyboard linked and the report log empty.
        linkKeyboard();
    }

    void cleanup()
    {
        // The controller is destroyed before the fixture that provides its keyboard and folder.
        m_control.reset();
        m_fixture.reset();
    }

    // At the moment the controller re-emits a status, the lambda notes whether the store still
    // holds the keyboard and how many effect controllers it has. On removal both must already be
    // gone; on arrival both must already be present.
    void arrivalAndRemovalReachTheStoreAndTheEffectsBeforeThePageHost()
    {
        QCOMPARE(m_keyboard.VendorId, hidtest::KeyboardVid);
        QCOMPARE(m_keyboard.DeviceId, std::string("emulated-keyboard"));
        QCOMPARE(m_control->selectedProfile(m_keyboard), 0);
        QCOMPARE(m_control->effectControllers(m_keyboard), 1);
        // The store made the keyboard's device-data folder before the effects wrote their tables in it.
        QVERIFY(QFileInfo::exists(m_fixture->folder().filePath("user/DeviceData/emulated-keyboard/LightEffectData.json")));

        QStringList seen;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_control.get(), &CSystemControl::sgnDeviceConnectStatus, &scope,
                [&](HID_DEVICE_LNFO keyboard, DEVICE_CONNECTION_STATUS status) {
                    seen << QString("status %1, store %2, effects %3")
                                .arg(int(status))
                                .arg(m_control->store()->getDeviceMode(keyboard) ? "holds it" : "without it")
                                .arg(m_control->effectControllers(keyboard));
                });
        QSignalSpy count(m_control.get(), &CSystemControl::sgnLinkDeviceNum);
        // Unplug followed by one discovery pass; sgnLinkDeviceNum then reports 0 keyboards.
        emulator().unplug(m_fixture->keyboardId());
        m_control->onDeviceChanged();
        QTRY_COMPARE(seen, QStringList { "status 0, store without it, effects 0" });
        QCOMPARE(count.count(), 1);
        QCOMPARE(count.at(0).at(0).toInt(), 0);

        // Plugging back in adds the second entry, and the link count returns to 1.
        emulator().plug(m_fixture->keyboardId());
        m_control->onDeviceChanged();
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen.at(1), QString("status 2, store holds it, effects 1"));
        QCOMPARE(count.last().at(0).toInt(), 1);
    }

    void statusRoutingTable_data()
    {
        // Whether the store holds the keyboard before the status, the status value, and whether it
        // holds it after. Status 0 drops the keyboard, 2 and 4 add it, 1 and 3 keep only a
        // keyboard already held, and 5 and 7 leave things as they were.
        QTest::addColumn<bool>("heldBefore");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("heldAfter");

        QTest::newRow("0 removed") << true << 0 << false;
        QTest::newRow("1 link lost") << true << 1 << true;
        QTest::newRow("1 link lost, unknown keyboard") << false << 1 << false;
        QTest::newRow("2 added") << false << 2 << true;
        QTest::newRow("2 added again") << true << 2 << true;
        QTest::newRow("3 changed") << true << 3 << true;
        QTest::newRow("3 changed, unknown keyboard") << false << 3 << false;
        QTest::newRow("4 link back") << false << 4 << true;
        QTest::newRow("4 link back, known keyboard") << true << 4 << true;
        QTest::newRow("5 outside") << true << 5 << true;
        QTest::newRow("7 outside, unknown keyboard") << false << 7 << false;
    }

    // At the re-emitted status the store and the effects have already dealt with the keyboard;
    // the status is re-emitted once, unchanged.
    void statusRoutingTable()
    {
        QFETCH(bool, heldBefore);
        QFETCH(int, status);
        QFETCH(bool, heldAfter);
        HidLink* link = m_control->hidLink();
        // For rows that start without the keyboard, a status 0 first removes it from the store and
        // the effects.
        if (!heldBefore)
            emit link->sgnDeviceConnectStatus(m_keyboard, DEVICE_CONNECTION_STATUS(0));
        QCOMPARE(m_control->store()->getDeviceMode(m_keyboard) != nullptr, heldBefore);

        QStringList seen;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_control.get(), &CSystemControl::sgnDeviceConnectStatus, &scope,
                [&](HID_DEVICE_LNFO keyboard, DEVICE_CONNECTION_STATUS s) {
                    QCOMPARE(keyboard, m_keyboard);
                    seen << QString("status %1, store %2, effects %3")
                                .arg(int(s))
                                .arg(m_control->store()->getDeviceMode(keyboard) ? 1 : 0)
                                .arg(m_control->effectControllers(keyboard));
                });
        // Emitted straight on the link, without a discovery pass; seen is checked with no waiting,
        // so the routing happens inside the emit.
        emit link->sgnDeviceConnectStatus(m_keyboard, DEVICE_CONNECTION_STATUS(status));
        const int held = heldAfter ? 1 : 0;
        // The store count and the effect count must be equal. For example, status 4 from an
        // unknown keyboard gives "status 4, store 1, effects 1".
        QCOMPARE(seen, QStringList { QString("status %1, store %2, effects %2").arg(status).arg(held) });
    }

    // A store write that fails while the controller handles a keyboard of its own accord (its
    // arrival, its link coming back, its reports, and what the page they fill writes meanwhile) is
    // the keyboard's failure; the same write made for the user is the user's.
    void whoseStoreFailureItIs_data()
    {
        QTest::addColumn<QString>("event");
        // True when the failure is expected on sgnKeyboardStoreError, false when it is expected on
        // sgnStoreError.
        QTest::addColumn<bool>("keyboards");
        QTest::newRow("arrival") << "arrival" << true;
        QTest::newRow("link back after a sleep") << "wake" << true;
        QTest::newRow("settings the keyboard reports") << "report" << true;
        QTest::newRow("the keyboard's settings read") << "read" << true;
        QTest::newRow("a change the user makes") << "user" << false;
    }

    void whoseStoreFailureItIs()
    {
        QFETCH(QString, event);
        QFETCH(bool, keyboards);
        // A full record is stored first so that storedRecord has lighting to alter.
        storeWholeRecord();
        const HID_DEVICE_LNFO keyboard = m_keyboard;
        LIGHT_INFO light = storedRecord().LightInfo;
        // Flips bylight between 1 and 2, with any other value becoming 1, so the page's write
        // differs from what is stored.
        light.bylight = light.bylight == 1 ? 2 : 1;
        SystemControlProbe* control = m_control.get();
        // What the page host writes as its page is filled.
        const auto pageWrites = [control, keyboard, light] {
            control->onSendDataToDevice(keyboard, dataInfo(7), encodeSettingsJson(light));
        };
        QSignalSpy users(control, &CSystemControl::sgnStoreError);
        QSignalSpy keyboardsFailures(control, &CSystemControl::sgnKeyboardStoreError);
        QObject scope; // ends the connections below with this test, before its locals
        HidLink* link = control->hidLink();
        {
            // The user folder is made unwritable for the life of this object. The block scopes it,
            // so the store can be written again once the block ends.
            storetest::UnwritableStore full(storetest::UnwritableStore::FullDisk, m_fixture->folder().filePath("user"),
                                            m_fixture->folder().path());
            // Arrival is status 2, and the link coming back after sleep is status 4. The page
            // write is hooked to the re-emitted status, so it runs while the controller is still
            // handling the keyboard.
            if (event == "arrival" || event == "wake") {
                connect(control, &CSystemControl::sgnDeviceConnectStatus, &scope, pageWrites);
                emit link->sgnDeviceConnectStatus(keyboard, DEVICE_CONNECTION_STATUS(event == "arrival" ? 2 : 4));
            } else if (event == "report") {
                connect(control, &CSystemControl::sgnConsumerDeviceSync, &scope, pageWrites);
                // The report carries the altered lighting, so the store has a change to write even
                // before the page does.
                emit link->sgnConsumerDeviceSync(keyboard, HID_SYNC_INFO(), light, SYSTEM_DATA_INFO());
            } else if (event == "read") {
                connect(control, &CSystemControl::sgnConsumerDeviceAllDataSync, &scope, pageWrites);
                DEVICE_DATA_INFO record = storedRecord();
                // The read hands back the stored record, with 0 as the third argument.
                emit link->sgnConsumerDeviceAllDataSync(keyboard, record, 0);
            } else {
                // The user's case: a direct call while nothing else is in progress.
                pageWrites();
            }
        }
        // Failures go to exactly one of the two signals, and which one depends on the row.
        QCOMPARE(keyboardsFailures.count() > 0, keyboards);
        QCOMPARE(users.count() > 0, !keyboards);
        // Each keyboard failure names the keyboard and the Unwritable kind.
        for (const QList<QVariant>& failure : qAsConst(keyboardsFailures)) {
            QCOMPARE(failure.at(0).value<HID_DEVICE_LNFO>(), keyboard);
            QCOMPARE(failure.at(1).value<modestore::StoreError>().kind, modestore::StoreError::Unwritable);
        }
        // Once the keyboard is dealt with, a change the user makes is the user's again.
        if (keyboards) {
            // A second failing write, now made outside any handling of the keyboard, must reach
            // sgnStoreError exactly once.
            storetest::UnwritableStore full(storetest::UnwritableStore::FullDisk, m_fixture->folder().filePath("user"),
                                            m_fixture->folder().path());
            pageWrites();
            QCOMPARE(users.count(), 1);
        }
    }

    void keyEventsByKind_data()
    {
        // Kind 2 goes only to the effects and kind 3 only to the page host; kinds 0, 1 and 4 go to
        // neither.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("kind 1") << 1 << QStringList();
        QTest::newRow("kind 2") << 2 << QStringList { "to the effects" };
        QTest::newRow("kind 3") << 3 << QStringList { "to the page host" };
        QTest::newRow("kind 0") << 0 << QStringList();
        QTest::newRow("kind 4") << 4 << QStringList();
    }

    void keyEventsByKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        QStringList seen;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_control.get(), &CSystemControl::sgnKeyInfoToLightManage, &scope,
                [&](HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO) { seen << "to the effects"; });
        connect(m_control.get(), &CSystemControl::sgnAxisKeyInfoToModule, &scope,
                [&](HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO) { seen << "to the page host"; });
        DEVICE_KEY_SYNC_INFO key;
        key.KeyPosition = 7;
        key.Pressed = 1;
        key.KeyKind = kind;
        // Emitted straight on the link and checked without waiting, so the routing must happen
        // inside the emit.
        emit m_control->hidLink()->sgnDeviceKeySync(m_keyboard, key);
        QCOMPARE(seen, expected);
    }

    // Profile 2 gets lighting that differs from its defaults, then the emulated keyboard reports a
    // reset. The controller must show profile 2's stored defaults with the reset flag set.
    void keyboardResetShowsTheStoredDefaults()
    {
        storeWholeRecord();
        haveProfiles(3);
        if (QTest::currentTestFailed())
            return;
        m_control->onDeviceModeSelect(m_keyboard, 2);
        m_control->onSendDataToDevice(m_keyboard, dataInfo(7), encodeSettingsJson(lighting(3, 77)));
        // Guarantees that the check below can tell the defaults apart from the current record.
        QVERIFY(encodeSettingsJson(storedRecord()) != encodeSettingsJson(storedDefaults()));

        QSignalSpy shown(m_control.get(), &CSystemControl::sgnDeviceFileData);
        emulator().sendKeyboardEvent(m_fixture->keyboardId(), emu::event::ResetToDefaults, emu::event::Keyboard);
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).value<HID_DEVICE_LNFO>(), m_keyboard);
        QCOMPARE(encodeSettingsJson(shown.at(0).at(1).value<DEVICE_DATA_INFO>()), encodeSettingsJson(storedDefaults()));
        // Argument 2 of sgnDeviceFileData is the reset flag.
        QCOMPARE(shown.at(0).at(2).toBool(), true);
        QCOMPARE(m_control->selectedProfile(m_keyboard), 2); // the reset stays on the selected profile
    }

    void resetOfAKeyboardTheStoreDoesNotHoldShowsNothing()
    {
        // Status 0 removes the keyboard from the store, so a default sync for it afterwards
        // produces no record.
        emit m_control->hidLink()->sgnDeviceConnectStatus(m_keyboard, DEVICE_CONNECTION_STATUS(0));
        QSignalSpy shown(m_control.get(), &CSystemControl::sgnDeviceFileData);
        emit m_control->hidLink()->sgnConsumerDeviceDefaultSync(m_keyboard);
        QCOMPARE(shown.count(), 0);
    }

    // A keyboard whose stored profiles are not used this session (an earlier change of the store
    // could not be completed nor read) gets nothing from them: no profile's settings, no defaults.
    void aKeyboardStoreNotUsedGivesTheKeyboardNothing()
    {
        // Removes the keyboard so that at status 2 it is taken again and its folder is read
        // afresh.
        emit m_control->hidLink()->sgnDeviceConnectStatus(m_keyboard, DEVICE_CONNECTION_STATUS(0));
        const QString folder = QString::fromStdString(m_control->getProfileFolder());
        const QString keyboard = QString::fromStdString(CDeviceProfileManage::deviceFolderName(m_keyboard));
        // The list could not take its new text (a folder stands in its place), and that text is cut off.
        const QString list = folder + keyboard + "/deviceMode.mode";
        // The list file is replaced by a folder holding a child, so no file can be put at that
        // path.
        QFile::remove(list);
        QVERIFY(QDir().mkpath(list + "/blocking"));
        // A temporary file beside it holds text that stops part-way.
        QFile temporary(list + ".Ab12Cd");
        QVERIFY(temporary.open(QIODevice::WriteOnly));
        temporary.write("{\"kind\": \"Corvane profile li");
        temporary.close();
        // A store-change record at the root of the profile folder names the temporary, the target
        // file and "before": "none". With the target blocked and the temporary cut off, the change
        // can be neither completed nor read, and the check below expects the mode to be read-only.
        QFile record(folder + "storeChange.json");
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write(QString("{\"kind\": \"Corvane store change\", \"version\": 1, \"files\": [{\"temporary\": "
                             "\"%1/deviceMode.mode.Ab12Cd\", \"file\": \"%1/deviceMode.mode\", \"before\": \"none\"}]}")
                         .arg(keyboard)
                         .toUtf8());
        record.close();
        // Arrival makes the store take the keyboard from that folder.
        emit m_control->hidLink()->sgnDeviceConnectStatus(m_keyboard, DEVICE_CONNECTION_STATUS(2));
        CDeviceMode* mode = m_control->store()->getDeviceMode(m_keyboard);
        QVERIFY(mode != nullptr && mode->isReadOnly());

        QSignalSpy shown(m_control.get(), &CSystemControl::sgnDeviceFileData);
        // A profile read, a defaults read and a default sync must all leave sgnDeviceFileData
        // silent.
        m_control->onGetDeviceFileData(m_keyboard, DeviceModeInfo(), 0);
        m_control->onDefaultDeviceModeInfo(m_keyboard, DeviceModeInfo(), 0);
        emit m_control->hidLink()->sgnConsumerDeviceDefaultSync(m_keyboard);
        QCOMPARE(shown.count(), 0);
    }

    void lightingFramesReachTheKeyboardOnlyAsMusicFrames_data()
    {
        QTest::addColumn<bool>("music");
        QTest::newRow("effect frame") << false;
        QTest::newRow("music frame") << true;
    }

    void lightingFramesReachTheKeyboardOnlyAsMusicFrames()
    {
        QFETCH(bool, music);
        const QVector<LIGHT_COLOR> frame = frameOf(200);
        QStringList seen;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_control.get(), &CSystemControl::sgnLightColorData, &scope,
                [&](HID_DEVICE_LNFO keyboard, QVector<LIGHT_COLOR> shown) {
                    if (shown.size() != frame.size() || shown.at(0).byColorR != 200 || shown.at(0).byColorG != 0)
                        return; // a frame of the running effect
                    QCOMPARE(keyboard, m_keyboard);
                    // The frame-write count taken at the moment the page host sees the frame shows
                    // that it sees the frame before anything is written to the keyboard.
                    seen << QString("page host, keyboard has %1").arg(commandsOf(m_fixture->keyboardId(), LightingFrameWrite));
                });
        // Emitted straight on the effects object; the third argument says whether this is a music
        // frame.
        emit m_control->glowForge()->sgnLightColorData(m_keyboard, frame, music);
        QCOMPARE(seen, QStringList { "page host, keyboard has 0" });
        // The keyboard gets a frame write in the music row only.
        QCOMPARE(commandsOf(m_fixture->keyboardId(), LightingFrameWrite) > 0, music);
    }

    void soundDrivesMusicFramesToTheKeyboard()
    {
        // Switches the keyboard's lighting to MusicMode, with 0 as the second value.
        m_control->onSendDataToDevice(m_keyboard, dataInfo(7), encodeSettingsJson(lighting(MusicMode, 0)));
        // 64 bins at 0, 8, 16 … 504, each with amplitude 0.8.
        FrequencySpectrum spectrum(64);
        for (int i = 0; i < spectrum.count(); ++i) {
            spectrum[i].frequency = 8.0 * i;
            spectrum[i].amplitude = 0.8;
        }
        emulator().clearReportLog();
        // The comma expression feeds the spectrum again each time the condition is checked, until
        // a frame write is logged or 10000 ms pass.
        QTRY_VERIFY_WITH_TIMEOUT((m_control->onSpectrumChanged(spectrum),
                                  commandsOf(m_fixture->keyboardId(), LightingFrameWrite) > 0),
                                 10000);
    }

    void settingsTextIsStoredOwedBeforeItReachesTheKeyboard_data()
    {
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("keyboard takes it") << false;
        QTest::newRow("keyboard write fails") << true;
    }

    // The store holds the new lighting, marked owed, by the time the keyboard is written; the mark
    // goes once the keyboard took it, and stays when it did not.
    void settingsTextIsStoredOwedBeforeItReachesTheKeyboard()
    {
        QFETCH(bool, writeFails);
        storeWholeRecord();
        const LIGHT_INFO before = storedRecord().LightInfo;
        const LIGHT_INFO wanted = lighting(5, 123);
        QVERIFY(encodeSettingsJson(before) != encodeSettingsJson(wanted));
        // In the failing row, FunctionWrite on the keyboard is set to fail.
        if (writeFails)
            emulator().setFault(m_fixture->keyboardId(), FunctionWrite, emu::Fault::FailedWrite, -1);

        QStringList storeAtWrite;
        QList<bool> owedAtWrite;
        // Runs at each write the emulator receives, and notes what the store holds and whether
        // lighting is owed at that moment.
        emulator().setWriteObserver([&](int, const emu::Bytes&) {
            storeAtWrite << QString::fromStdString(encodeSettingsJson(storedRecord().LightInfo));
            owedAtWrite << lightingOwed();
        });
        m_control->onSendDataToDevice(m_keyboard, dataInfo(7), encodeSettingsJson(wanted));
        // The observer captures these locals by reference, so it is removed before they go out of
        // scope.
        emulator().setWriteObserver(nullptr);

        QCOMPARE(commandsOf(m_fixture->keyboardId(), FunctionWrite) > 0, !writeFails);
        // When the write succeeds at least one observation is needed; without one the loop below
        // would prove nothing.
        if (!writeFails)
            QVERIFY(!storeAtWrite.isEmpty());
        for (const QString& atWrite : storeAtWrite)
            QCOMPARE(atWrite, QString::fromStdString(encodeSettingsJson(wanted)));
        // Lighting is owed at every write.
        QVERIFY(!owedAtWrite.contains(false));
        QCOMPARE(encodeSettingsJson(storedRecord().LightInfo), encodeSettingsJson(wanted));
        // Afterwards, lighting stays owed only when the keyboard write failed.
        QCOMPARE(lightingOwed(), writeFails);
        // The shared emulator's faults are cleared for the tests that follow.
        emulator().clearFaults();
    }

    // The keyboard reports that it reset itself: what was owed to it is forgotten, on disk too.
    void aResetTheKeyboardReportsClearsWhatIsOwed()
    {
        // A failing write leaves lighting marked owed in the store.
        storeWholeRecord();
        emulator().setFault(m_fixture->keyboardId(), FunctionWrite, emu::Fault::FailedWrite, -1);
        m_control->onSendDataToDevice(m_keyboard, dataInfo(7), encodeSettingsJson(lighting(5, 123)));
        emulator().clearFaults();
        QVERIFY(lightingOwed());

        QSignalSpy shown(m_control.get(), &CSystemControl::sgnDeviceFileData);
        // The reset event must empty the in-memory ledger and the ledger file in the keyboard's
        // profile folder; the file is read back and parsed below.
        emulator().sendKeyboardEvent(m_fixture->keyboardId(), emu::event::ResetToDefaults, emu::event::Keyboard);
        QTRY_COMPARE(shown.count(), 1);
        QVERIFY(!lightingOwed());
        CDeviceMode* mode = m_control->store()->getDeviceMode(m_keyboard);
        QVERIFY(mode->ledger() == modestore::DeviceLedger());
        QFile file(QString::fromStdString(m_control->getProfileFolder()
                                          + CDeviceProfileManage::deviceFolderName(m_keyboard) + "/"
                                          + CDeviceMode::LEDGER_FILE_NAME));
        QVERIFY(file.open(QIODevice::ReadOnly));
        modestore::DeviceLedger onDisk;
        std::string reason;
        // readText fills reason when parsing fails. The parse must succeed and give an empty
        // ledger.
        QVERIFY(onDisk.readText(file.readAll().toStdString(), reason));
        QVERIFY(onDisk == modestore::DeviceLedger());
    }

    void settingsTextForTheStoreOnlyNeverReachesTheKeyboard()
    {
        storeWholeRecord();
        emulator().clearReportLog();
        const LIGHT_INFO wanted = lighting(6, 9);
        // onSendDataToProfile changes the store, and the keyboard gets no command of any kind.
        m_control->onSendDataToProfile(m_keyboard, dataInfo(7), encodeSettingsJson(wanted));
        QCOMPARE(encodeSettingsJson(storedRecord().LightInfo), encodeSettingsJson(wanted));
        QCOMPARE(int(emulator().commandsReceived(m_fixture->keyboardId()).size()), 0);
    }

    void profileSelectReachesTheStoreFirstAndThenTheKeyboard()
    {
        storeWholeRecord();
        haveProfiles(4);
        if (QTest::currentTestFailed())
            return;

        // Notes the selected profile at each keyboard write, to show the store changed before the
        // keyboard was written.
        QList<int> selectedAtWrite;
        emulator().setWriteObserver([&](int, const emu::Bytes&) { selectedAtWrite << m_control->selectedProfile(m_keyboard); });
        m_control->onDeviceModeSelect(m_keyboard, 3);
        emulator().setWriteObserver(nullptr);

        QCOMPARE(m_control->selectedProfile(m_keyboard), 3);
        // The profile switch: the keyboard's function block read, then its profile byte written.
        QVERIFY(commandsOf(m_fixture->keyboardId(), FunctionRead) > 0);
        // Exactly one FunctionWrite, the profile byte, after at least one read of the function
        // block.
        QCOMPARE(commandsOf(m_fixture->keyboardId(), FunctionWrite), 1);
        QVERIFY(!selectedAtWrite.isEmpty());
        for (int selected : selectedAtWrite)
            QCOMPARE(selected, 3);
        // The switch's own record never reaches the store: profile 3 keeps what it held.
        QCOMPARE(encodeSettingsJson(storedRecord()), encodeSettingsJson(storedDefaults()));
    }

    // The device library is told which profile was chosen, whichever it is.
    void profileSwitchNamesTheChosenProfile_data()
    {
        QTest::addColumn<int>("profile");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
        QTest::newRow("fifth") << 4;
    }

    void profileSwitchNamesTheChosenProfile()
    {
        QFETCH(int, profile);
        storeWholeRecord();
        haveProfiles(5);
        if (QTest::currentTestFailed())
            return;
        // The recording link is installed after the record and the profiles are in place, so only
        // the switch is noted.
        auto* link = new HandedOverLink;
        m_control->replaceHidLink(link);
        m_control->onDeviceModeSelect(m_keyboard, profile);
        // One hand-over, with type 10 and the chosen index as its value.
        QCOMPARE(link->handedOver, (QList<QPair<int, int>> { { 10, profile } }));
        QCOMPARE(m_control->selectedProfile(m_keyboard), profile);
    }

    void keyboardReadAnswersThePagesAndTheProfileList()
    {
        // The order is checked: a read answers the effects, then the page host, then the profile
        // list.
        QStringList seen;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_control.get(), &CSystemControl::sgnLightInfoToLightManage, &scope,
                [&](HID_DEVICE_LNFO, LIGHT_INFO) { seen << "effects"; });
        connect(m_control.get(), &CSystemControl::sgnConsumerDeviceAllDataSync, &scope,
                [&](HID_DEVICE_LNFO, DEVICE_DATA_INFO, int) { seen << "page host"; });
        connect(m_control.get(), &CSystemControl::sgnDeviceModeData, &scope,
                [&](HID_DEVICE_LNFO keyboard, DeviceModeData list) {
                    QCOMPARE(keyboard, m_keyboard);
                    seen << QString("profiles %1, selected %2").arg(list.modeInfoList.size()).arg(list.modeSelect);
                });
        m_control->OnDeviceSelectChange(m_keyboard);
        // One profile, because haveProfiles is not called here, and it is selected as index 0.
        QTRY_COMPARE(seen, (QStringList { "effects", "page host", "profiles 1, selected 0" }));

        // A keyboard the store does not hold: the effects and the page host, no profile list.
        seen.clear();
        // After removal, a read result still reaches the effects and the page host, but no list is
        // sent.
        emit m_control->hidLink()->sgnDeviceConnectStatus(m_keyboard, DEVICE_CONNECTION_STATUS(0));
        emit m_control->hidLink()->sgnConsumerDeviceAllDataSync(m_keyboard, DEVICE_DATA_INFO(), 0);
        QCOMPARE(seen, (QStringList { "effects", "page host" }));
    }

    // Asked for the profile list after a change, the controller answers with what the store holds now,
    // by signature text as the profile page's controller asks; an unknown keyboard gets no answer.
    void profileListOnRequestIsTheStoresList()
    {
        QList<DeviceModeData> lists;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_control.get(), &CSystemControl::sgnDeviceModeData, &scope,
                [&](HID_DEVICE_LNFO, DeviceModeData list) { lists << list; });
        // Adds an unnamed profile, then asks for the list by name with a direct connection so the
        // answer arrives before the check. The add itself emits no list, so the single entry is
        // the request's answer and holds two profiles.
        m_control->onAddDeviceModeInfo(m_keyboard, DeviceModeInfo());
        QVERIFY(QMetaObject::invokeMethod(m_control.get(), "onGetDeviceModeData", Qt::DirectConnection,
                                          Q_ARG(HID_DEVICE_LNFO, m_keyboard)));
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first().modeInfoList.size(), 2u);

        // A different ProductId makes a keyboard the store does not know, which gets no answer;
        // after dropStore the known keyboard gets none either.
        HID_DEVICE_LNFO stranger = m_keyboard;
        stranger.ProductId = 0x1234;
        m_control->onGetDeviceModeData(stranger);
        QCOMPARE(lists.size(), 1);
        m_control->dropStore();
        m_control->onGetDeviceModeData(m_keyboard);
        QCOMPARE(lists.size(), 1);
    }

    void profileRecordsAreReadFromTheChosenProfile_data()
    {
        QTest::addColumn<bool>("defaults");
        // A defaults read shows only the record; a stored-settings read also passes the profile's
        // lighting on to the effects.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("defaults") << true << QStringList { "record, reset false" };
        QTest::newRow("stored settings") << false << QStringList { "record, reset false", "effects" };
    }

    void profileRecordsAreReadFromTheChosenProfile()
    {
        QFETCH(bool, defaults);
        QFETCH(QStringList, expected);
        storeWholeRecord();
        haveProfiles(3);
        if (QTest::currentTestFailed())
            return;
        // Profiles 1 and 2 get different lighting, so a read of profile 2 made while 1 is selected
        // can be told apart.
        m_control->onDeviceModeSelect(m_keyboard, 1);
        m_control->onSendDataToProfile(m_keyboard, dataInfo(7), encodeSettingsJson(lighting(3, 1)));
        m_control->onDeviceModeSelect(m_keyboard, 2);
        const LIGHT_INFO profileTwo = lighting(4, 2);
        m_control->onSendDataToProfile(m_keyboard, dataInfo(7), encodeSettingsJson(profileTwo));
        // Taken while profile 2 is selected, so it is profile 2's defaults or profile 2's stored
        // record.
        const std::string wanted = encodeSettingsJson(defaults ? storedDefaults() : storedRecord());
        // Back on profile 1, so the read below must select profile 2 itself, which the last check
        // confirms.
        m_control->onDeviceModeSelect(m_keyboard, 1);

        QStringList seen;
        DEVICE_DATA_INFO shown;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_control.get(), &CSystemControl::sgnDeviceFileData, &scope,
                [&](HID_DEVICE_LNFO, DEVICE_DATA_INFO record, bool reset) {
                    shown = record;
                    seen << QString("record, reset %1").arg(reset ? "true" : "false");
                });
        connect(m_control.get(), &CSystemControl::sgnLightInfoToLightManage, &scope,
                [&](HID_DEVICE_LNFO, LIGHT_INFO light) {
                    QCOMPARE(encodeSettingsJson(light), encodeSettingsJson(profileTwo));
                    seen << "effects";
                });
        if (defaults)
            m_control->onDefaultDeviceModeInfo(m_keyboard, DeviceModeInfo(), 2);
        else
            m_control->onGetDeviceFileData(m_keyboard, DeviceModeInfo(), 2);
        QCOMPARE(seen, expected);
        QCOMPARE(encodeSettingsJson(shown), wanted);
        QCOMPARE(m_control->selectedProfile(m_keyboard), 2);
    }

    void languageFilePathIsTheFolderAndTheFileName_data()
    {
        QTest::addColumn<int>("language");
        // Index 1 maps to English.xml. Index 0 has no file, 8 is not in the list file, 9 is past
        // the list and -1 is negative, and all four give an empty path.
        QTest::addColumn<QString>("file"); // under the test's data folder; empty: no file
        QTest::newRow("with a file") << 1 << "data/language/English.xml";
        QTest::newRow("without a file") << 0 << "";
        QTest::newRow("not in the list file") << 8 << "";
        QTest::newRow("past the list") << 9 << "";
        QTest::newRow("negative") << -1 << "";
    }

    void languageFilePathIsTheFolderAndTheFileName()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        // An empty file column expects an empty path rather than a bare folder.
        const QString expected = file.isEmpty() ? QString() : m_fixture->folder().filePath(file);
        QCOMPARE(QString::fromStdString(m_control->getLanguageFilePath(language)), expected);
    }

    void settingsAreKeptByTheStore()
    {
        settingInfo wanted;
        wanted.theme = 2;
        wanted.autoStart = 1;
        wanted.closeWay = 1;
        wanted.language = 1;
        m_control->setSettingInfo(wanted);
        const settingInfo kept = m_control->getSettingInfo();
        QCOMPARE(kept.theme, 2);
        QCOMPARE(int(kept.autoStart), 1);
        QCOMPARE(kept.closeWay, 1);
        QCOMPARE(kept.language, 1);
        // rfind with position 0 tests a prefix, so the profile folder must lie under the fixture's
        // user folder.
        QVERIFY(m_control->getProfileFolder().rfind(m_fixture->folder().filePath("user").toStdString(), 0) == 0);
    }

    // Without the store every call that needs it does nothing; the settings are the defaults.
    void withoutTheStoreNothingThatNeedsItHappens()
    {
        // With the store dropped, setSettingInfo is ignored and getSettingInfo gives theme 0.
        m_control->dropStore();
        settingInfo wanted;
        wanted.theme = 2;
        m_control->setSettingInfo(wanted);
        QCOMPARE(m_control->getSettingInfo().theme, 0);

        QSignalSpy read(m_control.get(), &CSystemControl::sgnNeedGetDeviceReadData);
        QSignalSpy shown(m_control.get(), &CSystemControl::sgnDeviceFileData);
        QSignalSpy synced(m_control.get(), &CSystemControl::sgnConsumerDeviceSync);
        m_control->OnDeviceSelectChange(m_keyboard);
        m_control->onDefaultDeviceModeInfo(m_keyboard, DeviceModeInfo(), 0);
        emit m_control->hidLink()->sgnConsumerDeviceDefaultSync(m_keyboard);
        emit m_control->hidLink()->sgnConsumerDeviceSync(m_keyboard, HID_SYNC_INFO(), LIGHT_INFO(), SYSTEM_DATA_INFO());
        // None of these calls or signals produces a read request, a record or a sync.
        QCOMPARE(read.count() + shown.count() + synced.count(), 0);

        // The keyboard still gets what is meant for it.
        emulator().clearReportLog();
        // Writes to the device do not depend on the store.
        m_control->onSendDataToDevice(m_keyboard, dataInfo(7), encodeSettingsJson(lighting(5, 1)));
        QVERIFY(commandsOf(m_fixture->keyboardId(), FunctionWrite) > 0);
    }

    void lcdCommandsReachTheKeyboard_data()
    {
        // The emulator's LCD event texts, followed by any results from sgnGetSendGIFDataState. The
        // row's tag chooses which commands are sent.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("page") << QStringList { "page 13" };
        QTest::newRow("clock") << QStringList { "time 12 34 56", "date 20 26 5 6" };
        QTest::newRow("picture") << QStringList { "picture" };
        QTest::newRow("delete all") << QStringList { "delete all" };
        QTest::newRow("frame rate") << QStringList { "frame rate target 1 value 10" };
        QTest::newRow("animation") << QStringList { "animation head", "frame 3 target 1", "animation end", "result 1" };
    }

    void lcdCommandsReachTheKeyboard()
    {
        QFETCH(QStringList, expected);
        const QByteArray row = QTest::currentDataTag();
        // A 128 by 128 picture with every pixel set to one value, shared by the picture and
        // animation rows.
        std::vector<uint16_t> pixels(128 * 128, 0x1234);
        QStringList results;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_control.get(), &CSystemControl::sgnGetSendGIFDataState, &scope,
                [&](int result) { results << QString("result %1").arg(result); });
        if (row == "page") {
            m_control->onScreenSwitchInfoToDevice(m_keyboard, 13);
        } else if (row == "clock") {
            LCD_TIME time;
            time.byHour = 12;
            time.byMinute = 34;
            time.bySecond = 56;
            LCD_DATE date;
            date.byYearHigh = 20;
            date.byYearLow = 26;
            date.byMonth = 5;
            date.byDay = 6;
            m_control->onScreenTimeAndDateDataToDevice(m_keyboard, time, date);
        } else if (row == "picture") {
            m_control->onScreenDataToDevice(m_keyboard, pixels.data());
        } else if (row == "delete all") {
            m_control->onScreenDelAllPicInfoToDevice(m_keyboard);
        } else if (row == "frame rate") {
            // With arguments 19, 10 and 1, the expected event is "frame rate target 1 value 10";
            // 19 does not appear in the event text.
            m_control->onScreenSetFrameRateDataToDevice(m_keyboard, 19, 10, 1);
        } else if (row == "animation") {
            m_control->onScreenGifHeadInfoToDevice(m_keyboard);
            m_control->onScreenGifDataToDevice(m_keyboard, pixels.data(), 3, 1);
            m_control->onScreenGifEndInfoToDevice(m_keyboard);
        }
        QStringList events;
        for (const std::string& event : emulator().lcd(m_fixture->keyboardId()).events)
            events << QString::fromStdString(event);
        // LCD events come first, then results. Only the animation row gets a result, 1.
        QCOMPARE(events + results, expected);
    }

    void travelSwitchesReachTheKeyboard()
    {
        // Each switch sets the matching flag in the emulated memory: 1 for true, 0 for false.
        m_control->onAxisSetStartOrStopToDevice(m_keyboard, true);
        QCOMPARE(emulator().memory(m_fixture->keyboardId()).axisTest, 1);
        m_control->onAxisCalibrationToDevice(m_keyboard, true);
        QCOMPARE(emulator().memory(m_fixture->keyboardId()).calibration, 1);
        m_control->onAxisSetStartOrStopToDevice(m_keyboard, false);
        m_control->onAxisCalibrationToDevice(m_keyboard, false);
        QCOMPARE(emulator().memory(m_fixture->keyboardId()).axisTest, 0);
        QCOMPARE(emulator().memory(m_fixture->keyboardId()).calibration, 0);
    }

    // The keyboard's readers and an audio capture thread keep sending while the controller ends.
    void shutdownWhileReportsAndSpectraKeepComing()
    {
        // Counts travel reports that reach the UI signal while the reporter thread floods the
        // keyboard with events.
        QSignalSpy travel(m_control.get(), &CSystemControl::sgnAxisKeyInfoToUI);
        std::atomic<bool> stop { false };
        // In a tight loop until stop, sends events with keys i % 100 and TravelBit combined with i
        // % 63.
        std::thread reporter([&] {
            for (int i = 0; !stop; ++i)
                emulator().sendKeyboardEvent(m_fixture->keyboardId(), uint8_t(i % 100),
                                             uint8_t(emu::event::TravelBit | (i % 63)));
        });
        QThread captureThread;
        SpectrumSource capture;
        capture.moveToThread(&captureThread);
        // A string-based connect across threads, which relies on FrequencySpectrum being
        // registered by name in initTestCase.
        QVERIFY(connect(&capture, SIGNAL(calculationComplete(FrequencySpectrum)), m_control.get(),
                        SLOT(onSpectrumChanged(FrequencySpectrum))));
        connect(&captureThread, &QThread::started, &capture, &SpectrumSource::run);
        captureThread.start();

        // Both streams must be flowing before the controller is reset.
        QTRY_VERIFY(travel.count() > 10);
        QTRY_VERIFY(capture.sent > 10);
        // Every emulator handle must be closed as soon as the controller is destroyed.
        m_control.reset(); // while reports and spectra keep coming
        QCOMPARE(emulator().openHandles(), 0);
        // Qt drops posted events whose receiver was destroyed, so the spectra queued for the
        // controller are never delivered.
        QCoreApplication::processEvents(); // what was queued before the end finds nobody

        // The senders stop only after the controller is gone. run then returns, so the thread's
        // event loop can act on quit, and wait allows 10000 ms.
        stop = true;
        capture.stop = true;
        reporter.join();
        captureThread.quit();
        QVERIFY(captureThread.wait(10000));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSystemControl)
#include "tst_csystemcontrol.moc"
