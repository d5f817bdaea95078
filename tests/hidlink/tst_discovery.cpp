// Discovery of the configured keyboards among the HID collections: arrivals, changes, removals
// and the count of usable keyboards, in both path models.

#include "emulatedkeyboard.h"

#include "common/metatypes.h"
#include "fakeclock.h"
#include "tempfolder.h"

#include <QtTest>

using namespace hidtest;

namespace {

// The statuses and link counts HidLink reports, one line each, in order. A removal also tells
// whether the keyboard's object was still there when it was reported.
class DiscoveryLog : public QObject
{
    Q_OBJECT
public:
    QStringList lines;

    explicit DiscoveryLog(TestHidLink& link)
    {
        connect(&link, &HidLink::sgnDeviceConnectStatus, this,
                [this, &link](HID_DEVICE_LNFO info, DEVICE_CONNECTION_STATUS status) {
                    QString line = QString("status %1").arg(int(status));
                    if (status == DEVICE_REMOVED)
                        line += link.GetHidDevice(info) ? " while present" : " after it went";
                    lines << line;
                });
        connect(&link, &HidLink::sgnLinkDeviceNum, this, [this](int count) { lines << QString("count %1").arg(count); });
    }
};

enum class Config { Standard, UsagePageDiffers, UsageDiffers, CommandPathLeftOver, FoundBefore };

HID_DEVICE_FIlE_LNFO configuration(Config config)
{
    HID_DEVICE_FIlE_LNFO configured = configuredKeyboard();
    for (HID_COLUM_INFO& c : configured.DeviceInfo.ColumList) {
        if (config == Config::UsagePageDiffers)
            c.UsagePage = uint16_t(c.UsagePage + 1);
        else if (config == Config::UsageDiffers)
            c.Usage = uint16_t(c.Usage + 1);
        else if (config == Config::CommandPathLeftOver && c.Colum == 2 && c.LinkType == HID_LINK_WIRED)
            c.Path = "left over";
        else if (config == Config::FoundBefore && c.Colum == 2 && c.LinkType == HID_LINK_WIRED) {
            c.Path = "gone";
            c.Present = 1;
        }
    }
    return configured;
}

} // namespace

Q_DECLARE_METATYPE(emu::PathModel)
Q_DECLARE_METATYPE(Config)

class TestDiscovery : public QObject
{
    Q_OBJECT

    emu::Emulator& emulator() { return emu::Emulator::instance(); }

    // The link looks for the configured keyboard while the machine's devices are watched, timed by
    // the clock (set 5000 ms on).
    static void watchWithClock(TestHidLink& link, FakeClock& clock)
    {
        clock.advance(5000);
        link.SetClock([&clock] { return clock.now(); });
        link.SetHidChangeWatched(true);
        link.setDeviceInfo({ configuredKeyboard() });
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
    }

    // Each step is one of: "pass" (a discovery pass), "plug/unplug keyboard|receiver",
    // "keyboard off|on" (behind the receiver), "poll" (the keyboard's link poll), "deny|allow
    // command collection" (of the wired keyboard), "clear" (the emulator's report log),
    // "reopened" (checks that the wired links were opened anew and the receiver's links are open),
    // "moved" (checks that the keyboard's wired collections are known by their present paths, the
    // old links are closed and the keyboard answers a command on its new command path).
    void discovery_data()
    {
        QTest::addColumn<emu::PathModel>("model");
        QTest::addColumn<Config>("config");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        for (emu::PathModel model : { emu::PathModel::PerCollection, emu::PathModel::Hidraw }) {
            const bool hidraw = model == emu::PathModel::Hidraw;
            const char* m = hidraw ? "hidraw" : "per collection";
            QTest::addRow("%s: present at start", m)
                << model << Config::Standard << QStringList{ "pass", "pass" } << QStringList{ "status 2", "count 1" };
            QTest::addRow("%s: plugged in later", m)
                << model << Config::Standard << QStringList{ "unplug keyboard", "pass", "plug keyboard", "pass" }
                << QStringList{ "status 2", "count 1" };
            // Pulled out and plugged back in between two passes: it comes back on new paths while
            // the old ones are still held open, and the one pass that sees it sees both.
            QTest::addRow("%s: plugged back in before the next pass", m)
                << model << Config::Standard
                << QStringList{ "pass", "unplug keyboard", "plug keyboard", "pass", "moved", "pass" }
                << QStringList{ "status 2", "count 1", "status 0 while present", "count 0", "status 2", "count 1" };
            QTest::addRow("%s: cable plugged back in with the receiver in", m)
                << model << Config::Standard
                << QStringList{ "plug receiver", "pass", "unplug keyboard", "plug keyboard", "clear", "pass", "moved",
                                "reopened" }
                << QStringList{ "status 2", "count 1", "status 3", "count 1" };
            QTest::addRow("%s: unplugged", m)
                << model << Config::Standard << QStringList{ "pass", "unplug keyboard", "pass", "pass" }
                << QStringList{ "status 2", "count 1", "status 0 while present", "count 0" };
            QTest::addRow("%s: usage page differs", m)
                << model << Config::UsagePageDiffers << QStringList{ "pass", "pass" } << QStringList{};
            QTest::addRow("%s: usage differs", m)
                << model << Config::UsageDiffers << QStringList{ "pass", "pass" } << QStringList{};
            // The command collection is configured with a path while absent: it is not taken from
            // the enumeration, so the keyboard is there without a command link.
            QTest::addRow("%s: absent collection with a path", m)
                << model << Config::CommandPathLeftOver << QStringList{ "pass", "pass" }
                << QStringList{ "status 2", "count 0" };
            // A collection marked present whose path no longer opens, with no keyboard object for
            // it: its loss is still reported, and the link count follows.
            QTest::addRow("%s: present collection lost before any keyboard object", m)
                << model << Config::FoundBefore << QStringList{ "unplug keyboard", "pass", "pass" }
                << QStringList{ "status 0 after it went", "count 0" };
            QTest::addRow("%s: receiver added while wired", m)
                << model << Config::Standard << QStringList{ "pass", "plug receiver", "clear", "pass", "reopened" }
                << QStringList{ "status 2", "count 1", "status 3", "count 1" };
            QTest::addRow("%s: cable pulled with the receiver in", m)
                << model << Config::Standard << QStringList{ "plug receiver", "pass", "unplug keyboard", "pass" }
                << QStringList{ "status 2", "count 1", "status 3", "count 1" };
            QTest::addRow("%s: receiver and cable pulled", m)
                << model << Config::Standard
                << QStringList{ "plug receiver", "pass", "unplug keyboard", "unplug receiver", "pass" }
                << QStringList{ "status 2", "count 1", "status 0 while present", "count 0" };
            QTest::addRow("%s: receiver with the keyboard off, then on", m)
                << model << Config::Standard
                << QStringList{ "unplug keyboard", "plug receiver", "keyboard off", "pass", "keyboard on", "poll" }
                << QStringList{ "status 2", "count 0", "status 4", "count 1" };
            // A collection that enumerates but cannot be opened is not found, so it is not lost
            // again at the next pass either. In the hidraw model the collections share its node.
            QTest::addRow("%s: command collection cannot be opened", m)
                << model << Config::Standard
                << QStringList{ "deny command collection", "pass", "pass", "pass", "allow command collection", "pass" }
                << (hidraw ? QStringList{ "status 2", "count 1" }
                           : QStringList{ "status 2", "count 0", "status 3", "count 1" });
        }
    }

    void discovery()
    {
        QFETCH(emu::PathModel, model);
        QFETCH(Config, config);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);

        const EmulatedKeyboard k = setUpKeyboard(model, true, keyboardWithKeys(scrambledPositions({})));
        emulator().unplug(k.receiverId);
        TestHidLink link;
        link.setDeviceInfo({ configuration(config) });
        DiscoveryLog log(link);

        for (const QString& step : steps) {
            if (step == "pass") {
                link.OnDeviceChanged();
            } else if (step.startsWith("plug ") || step.startsWith("unplug ")) {
                const int id = step.endsWith("keyboard") ? k.keyboardId : k.receiverId;
                if (step.startsWith("plug"))
                    emulator().plug(id);
                else
                    emulator().unplug(id);
            } else if (step.startsWith("keyboard ")) {
                emulator().setKeyboardOn(k.receiverId, step.endsWith("on"));
            } else if (step == "poll") {
                VnHidDevice* device = link.GetHidDevice(link.configured(0));
                QVERIFY(device);
                device->On24GDeviceLinkStatusTime();
            } else if (step.endsWith("command collection")) {
                emulator().setOpenDenied(k.keyboardId, 2, step.startsWith("deny"));
            } else if (step == "clear") {
                emulator().clearReportLog();
            } else if (step == "moved") {
                int present = 0;
                for (const HID_COLUM_INFO& c : link.configured(0).ColumList) {
                    present += c.Present != 0 ? 1 : 0;
                    if (c.LinkType == HID_LINK_WIRED)
                        QCOMPARE(QString::fromStdString(c.Path),
                                 QString::fromStdString(emulator().pathOf(k.keyboardId, c.Colum)));
                }
                QCOMPARE(emulator().openHandles(), present); // the old handles were closed
                VnHidDevice* device = link.GetHidDevice(link.configured(0));
                QVERIFY(device);
                QCOMPARE(int(device->DeviceConnectStatus()), int(DEVICE_ADDED));
                // Its first-connection read went out on the new command path and was answered.
                const std::string commandPath = emulator().pathOf(k.keyboardId, 2);
                bool asked = false;
                bool answered = false;
                for (const emu::ReportRecord& r : emulator().reportLog()) {
                    if (r.path != commandPath || r.bytes.size() < 2 || r.bytes[1] != 0x12)
                        continue;
                    asked = asked || r.direction == emu::Direction::ToDevice;
                    answered = answered || (asked && r.direction == emu::Direction::FromDevice);
                }
                QVERIFY(asked && answered);
            } else if (step == "reopened") {
                // The wired command link was opened anew (its first-connection reads ran again)
                // and all six links are open.
                QVERIFY(!sent(k.keyboardId, 0x12).empty());
                QCOMPARE(emulator().openHandles(), 6);
            } else {
                QFAIL(qPrintable("unknown step " + step));
            }
        }
        QCOMPARE(log.lines, expected);
        QVERIFY(emulator().protocolErrors().empty());
    }

    void removalDestroysTheKeyboardObject()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::Hidraw, false, keyboardWithKeys(scrambledPositions({})));
        TestHidLink link;
        link.setDeviceInfo({ configuredKeyboard() });
        link.OnDeviceChanged();
        QCOMPARE(link.deviceCount(), 1);
        QVERIFY(link.GetHidDevice(link.configured(0)));
        emulator().unplug(k.keyboardId);
        link.OnDeviceChanged();
        QCOMPARE(link.deviceCount(), 0);
        QCOMPARE(emulator().openHandles(), 0);
    }

    // Two configured keyboards of different models: each has its own object, the count is that of
    // the usable ones, and pulling one out removes that one only.
    void twoKeyboards()
    {
        const EmulatedKeyboard first = setUpKeyboard(emu::PathModel::PerCollection, false,
                                                     keyboardWithKeys(scrambledPositions({})));
        emu::DeviceConfig otherModel;
        otherModel.vendorId = KeyboardVid;
        otherModel.productId = uint16_t(KeyboardPid + 0x10);
        const int second = emulator().addKeyboard(otherModel, keyboardWithKeys(scrambledPositions({})));
        HID_DEVICE_FIlE_LNFO other = configuredKeyboard();
        other.DeviceInfo.ProductId = otherModel.productId;
        other.DeviceInfo.DeviceId = "other-keyboard";
        for (HID_COLUM_INFO& c : other.DeviceInfo.ColumList) {
            if (c.LinkType == HID_LINK_WIRED)
                c.ProductId = otherModel.productId;
            else
                c.ProductId = uint16_t(ReceiverPid + 0x10);
        }
        TestHidLink link;
        link.setDeviceInfo({ configuredKeyboard(), other });
        DiscoveryLog log(link);
        link.OnDeviceChanged();
        QCOMPARE(log.lines, (QStringList{ "status 2", "count 1", "status 2", "count 2" }));
        QCOMPARE(link.deviceCount(), 2);
        VnHidDevice* firstDevice = link.GetHidDevice(link.configured(0));
        VnHidDevice* secondDevice = link.GetHidDevice(link.configured(1));
        QVERIFY(firstDevice && secondDevice && firstDevice != secondDevice);

        log.lines.clear();
        emulator().unplug(first.keyboardId);
        link.OnDeviceChanged();
        QCOMPARE(log.lines, (QStringList{ "status 0 while present", "count 1" }));
        QCOMPARE(link.deviceCount(), 1);
        QVERIFY(!link.GetHidDevice(link.configured(0)));
        QCOMPARE(link.GetHidDevice(link.configured(1)), secondDevice);
        QVERIFY(emulator().isPlugged(second));

        // The first comes back; the second is pulled out and plugged back in (on new paths)
        // before the same pass: each keyboard is told apart, the second seen gone and back.
        log.lines.clear();
        emulator().plug(first.keyboardId);
        emulator().unplug(second);
        emulator().plug(second);
        link.OnDeviceChanged();
        QCOMPARE(log.lines, (QStringList{ "status 2", "count 2", "status 0 while present", "count 1", "status 2",
                                          "count 2" }));
        for (size_t i = 0; i < 2; ++i) {
            const int id = i == 0 ? first.keyboardId : second;
            VnHidDevice* device = link.GetHidDevice(link.configured(i));
            QVERIFY(device);
            QCOMPARE(int(device->DeviceConnectStatus()), int(DEVICE_ADDED));
            QCOMPARE(QString::fromStdString(link.configured(i).ColumList.at(0).Path),
                     QString::fromStdString(emulator().pathOf(id, 2)));
        }
        QCOMPARE(emulator().openHandles(), 6);
        QVERIFY(emulator().protocolErrors().empty());
    }

    // Discovery keeps the collections it found in the configured list.
    void foundCollectionsCarryPathAndRelease()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        TestHidLink link;
        link.setDeviceInfo({ configuredKeyboard() });
        link.OnDeviceChanged();
        for (const HID_COLUM_INFO& c : link.configured(0).ColumList) {
            const bool wired = c.LinkType == HID_LINK_WIRED;
            QCOMPARE(int(c.Present), wired ? 1 : 0);
            QCOMPARE(QString::fromStdString(c.Path),
                     wired ? QString::fromStdString(emulator().pathOf(k.keyboardId, c.Colum)) : QString());
            QCOMPARE(int(c.ReleaseNumber), wired ? 0x0100 : 0);
        }
        emulator().unplug(k.keyboardId);
        link.OnDeviceChanged();
        for (const HID_COLUM_INFO& c : link.configured(0).ColumList) {
            QCOMPARE(int(c.Present), 0);
            QVERIFY(c.Path.empty());
            QCOMPARE(int(c.ReleaseNumber), 0);
        }
    }

    // A pass enumerates only the configured vendor, once for the keyboard and its receiver (all
    // its products in one list), and opens each present collection once to probe it.
    void passEnumeratesOnlyTheConfiguredIds()
    {
        emulator().reset(emu::PathModel::PerCollection);
        emu::DeviceConfig stranger;
        stranger.vendorId = 0x046D;
        stranger.productId = 0xC52B;
        emulator().addKeyboard(stranger);
        TestHidLink link;
        link.setDeviceInfo({ configuredKeyboard() });
        link.OnDeviceChanged();
        using Ids = std::pair<uint16_t, uint16_t>;
        static_assert(KeyboardVid == ReceiverVid, "the receiver shares the keyboard's vendor id");
        const std::vector<Ids> expected = { { KeyboardVid, 0 } };
        QVERIFY(emulator().enumerations() == expected);
        QCOMPARE(emulator().openCalls(), 0);
        QCOMPARE(link.deviceCount(), 0);
    }

    void presentKeyboardIsProbedOncePerCollection()
    {
        setUpKeyboard(emu::PathModel::PerCollection, false);
        TestHidLink link;
        link.setDeviceInfo({ configuredKeyboard() });
        link.OnDeviceChanged();
        const int opensBefore = emulator().openCalls();
        const size_t enumerationsBefore = emulator().enumerations().size();
        link.OnDeviceChanged();
        QCOMPARE(emulator().openCalls() - opensBefore, 3);
        // Only the receiver's collections are still looked for.
        const auto enumerations = emulator().enumerations();
        QCOMPARE(enumerations.size() - enumerationsBefore, size_t(1));
        QVERIFY(enumerations.back() == std::make_pair(ReceiverVid, uint16_t(0)));
    }

    // The vendor's list holds its other products too; their collections are never taken, even
    // with the configured usages.
    void otherProductOfTheVendorIsNotTaken()
    {
        emulator().reset(emu::PathModel::PerCollection);
        emu::DeviceConfig otherProduct;
        otherProduct.vendorId = KeyboardVid;
        otherProduct.productId = uint16_t(KeyboardPid + 0x10);
        emulator().addKeyboard(otherProduct);
        TestHidLink link;
        link.setDeviceInfo({ configuredKeyboard() });
        DiscoveryLog log(link);
        link.OnDeviceChanged();
        link.OnDeviceChanged();
        QCOMPARE(log.lines, QStringList{});
        QCOMPARE(emulator().openCalls(), 0);
        for (const HID_COLUM_INFO& c : link.configured(0).ColumList)
            QCOMPARE(int(c.Present), 0);
    }

    // While a watcher reports the devices' changes, a pass looks for absent collections and probes
    // present ones only after a reported change; between changes it asks hidapi nothing at all.
    void watchedDevicesAreLookedForAfterAChange()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        emulator().unplug(k.keyboardId);
        TestHidLink link;
        link.SetHidChangeWatched(true);
        link.setDeviceInfo({ configuredKeyboard() });
        DiscoveryLog log(link);
        auto enumerated = [this] { return emulator().enumerations().size(); };

        QVERIFY(link.HidPassPending());
        link.OnDeviceChanged(); // the start of the watch counts as a change
        QCOMPARE(enumerated(), size_t(1));
        QVERIFY(!link.HidPassPending());
        int calls = emulator().apiCalls();
        link.OnDeviceChanged();
        QCOMPARE(emulator().apiCalls(), calls);

        emulator().plug(k.keyboardId);
        link.OnDeviceChanged(); // not reported yet: not looked for
        QCOMPARE(emulator().apiCalls(), calls);
        QCOMPARE(log.lines, QStringList{});

        link.OnHidDevicesChanged();
        QVERIFY(link.HidPassPending());
        link.OnDeviceChanged();
        QCOMPARE(enumerated(), size_t(2));
        QCOMPARE(log.lines, (QStringList{ "status 2", "count 1" }));
        QVERIFY(!link.HidPassPending());

        // Found and linked: its collections are not opened again and again.
        calls = emulator().apiCalls();
        const int opens = emulator().openCalls();
        for (int i = 0; i < 20; ++i)
            link.OnDeviceChanged();
        QCOMPARE(emulator().openCalls(), opens);
        QCOMPARE(emulator().apiCalls(), calls);

        emulator().unplug(k.keyboardId);
        link.OnHidDevicesChanged();
        link.OnDeviceChanged(); // the reported removal: the probes find it gone
        QCOMPARE(log.lines, (QStringList{ "status 2", "count 1", "status 0 while present", "count 0" }));

        // A new list of keyboards is looked for at once; so is everything when the watch ends.
        link.setDeviceInfo({ configuredKeyboard() });
        link.OnDeviceChanged();
        QCOMPARE(enumerated(), size_t(4));
        link.SetHidChangeWatched(false);
        link.OnDeviceChanged();
        QVERIFY(link.HidPassPending()); // unwatched, every pass looks
        link.OnDeviceChanged();
        QCOMPARE(enumerated(), size_t(6));
    }

    // With the devices watched, a keyboard pulled out and plugged back in before the pass that the
    // reported change brings is seen gone and back by that one pass (the change was reported once,
    // for both nodes): no later pass is coming to find it.
    void watchedKeyboardPluggedBackInIsFoundByThePassOfTheChange_data()
    {
        QTest::addColumn<emu::PathModel>("model");
        QTest::newRow("hidraw") << emu::PathModel::Hidraw;
        QTest::newRow("per collection") << emu::PathModel::PerCollection;
    }

    void watchedKeyboardPluggedBackInIsFoundByThePassOfTheChange()
    {
        QFETCH(emu::PathModel, model);
        const EmulatedKeyboard k = setUpKeyboard(model, false);
        TestHidLink link;
        link.SetHidChangeWatched(true);
        link.setDeviceInfo({ configuredKeyboard() });
        DiscoveryLog log(link);
        link.OnDeviceChanged();
        QCOMPARE(log.lines, (QStringList{ "status 2", "count 1" }));
        const std::string oldPath = emulator().pathOf(k.keyboardId, 2);

        emulator().unplug(k.keyboardId);
        emulator().plug(k.keyboardId);
        QVERIFY(emulator().pathOf(k.keyboardId, 2) != oldPath);
        link.OnHidDevicesChanged();
        link.OnDeviceChanged();
        QCOMPARE(log.lines, (QStringList{ "status 2", "count 1", "status 0 while present", "count 0", "status 2",
                                          "count 1" }));
        QVERIFY(!link.HidPassPending());
        QCOMPARE(link.HidPassDueInMs(), -1);
        VnHidDevice* device = link.GetHidDevice(link.configured(0));
        QVERIFY(device);
        QCOMPARE(int(device->DeviceConnectStatus()), int(DEVICE_ADDED));
        QCOMPARE(QString::fromStdString(link.configured(0).ColumList.at(0).Path),
                 QString::fromStdString(emulator().pathOf(k.keyboardId, 2)));
        QCOMPARE(emulator().openHandles(), 3);
        QVERIFY(emulator().protocolErrors().empty());
    }

    // A collection that enumerates but does not open (no permission on its node: the usual first
    // start, before a udev rule sets it) is tried again at the next reported change of the
    // devices, and otherwise once a second: never at every pass. The keyboard is found at the
    // first try after its node opens.
    void watchedCollectionThatDoesNotOpenIsTriedOnceASecond_data()
    {
        QTest::addColumn<emu::PathModel>("model");
        QTest::addColumn<bool>("reported"); // the node's opening is reported as a change
        QTest::addColumn<QStringList>("denied");  // the log while the command collection is denied
        QTest::addColumn<QStringList>("allowed"); // what its opening adds
        // Per collection only the command collection is denied; on hidraw its node holds them all.
        const QStringList perCollectionDenied{ "status 2", "count 0" };
        const QStringList perCollectionAllowed{ "status 3", "count 1" };
        const QStringList hidrawAllowed{ "status 2", "count 1" };
        QTest::newRow("per collection, found at the next try")
            << emu::PathModel::PerCollection << false << perCollectionDenied << perCollectionAllowed;
        QTest::newRow("per collection, found at the reported change")
            << emu::PathModel::PerCollection << true << perCollectionDenied << perCollectionAllowed;
        QTest::newRow("hidraw, found at the next try") << emu::PathModel::Hidraw << false << QStringList{} << hidrawAllowed;
        QTest::newRow("hidraw, found at the reported change")
            << emu::PathModel::Hidraw << true << QStringList{} << hidrawAllowed;
    }

    void watchedCollectionThatDoesNotOpenIsTriedOnceASecond()
    {
        QFETCH(emu::PathModel, model);
        QFETCH(bool, reported);
        QFETCH(QStringList, denied);
        QFETCH(QStringList, allowed);
        const EmulatedKeyboard k = setUpKeyboard(model, false);
        emulator().setOpenDenied(k.keyboardId, 2, true);
        FakeClock clock;
        TestHidLink link;
        watchWithClock(link, clock);
        DiscoveryLog log(link);
        auto enumerated = [this] { return int(emulator().enumerations().size()); };

        link.OnDeviceChanged();
        QCOMPARE(log.lines, denied);
        QCOMPARE(enumerated(), 1);
        QVERIFY(!link.HidPassPending());
        QCOMPARE(link.HidPassDueInMs(), 1000);
        // The poll's passes until the try is due ask hidapi nothing.
        const int calls = emulator().apiCalls();
        for (int t = 50; t < 1000; t += 50) {
            clock.advance(50);
            link.OnDeviceChanged();
        }
        clock.advance(49);
        QCOMPARE(link.HidPassDueInMs(), 1);
        QVERIFY(!link.HidPassPending());
        link.OnDeviceChanged();
        QCOMPARE(emulator().apiCalls(), calls);
        // 1000 ms after the last try: its node is tried again alone (nothing is enumerated), still
        // denied, and the next try a second later.
        clock.advance(1);
        QVERIFY(link.HidPassPending());
        QCOMPARE(link.HidPassDueInMs(), 0);
        const int opens = emulator().openCalls();
        link.OnDeviceChanged();
        QCOMPARE(emulator().openCalls(), opens + 1);
        QCOMPARE(enumerated(), 1);
        QCOMPARE(log.lines, denied);
        QCOMPARE(link.HidPassDueInMs(), 1000);

        // The node's permissions are set.
        clock.advance(300);
        emulator().setOpenDenied(k.keyboardId, 2, false);
        if (reported) {
            link.OnHidDevicesChanged(); // the node's attributes changed in the device folder
            QVERIFY(link.HidPassPending());
        } else {
            clock.advance(699);
            link.OnDeviceChanged();
            QCOMPARE(emulator().openCalls(), opens + 1);
            clock.advance(1);
        }
        link.OnDeviceChanged();
        QCOMPARE(enumerated(), 2);
        QCOMPARE(log.lines, denied + allowed);
        QVERIFY(!link.HidPassPending());
        QCOMPARE(link.HidPassDueInMs(), -1);
        clock.advance(5000);
        link.OnDeviceChanged();
        QCOMPARE(enumerated(), 2);
    }

    // Two collections do not open; after a reported change one of them does. The tries that fall
    // due after that open only the node that still does not, and enumerate nothing.
    void collectionThatOpenedIsNoLongerTriedAlone()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        emulator().setOpenDenied(k.keyboardId, 2, true);
        emulator().setOpenDenied(k.keyboardId, 6, true);
        FakeClock clock;
        TestHidLink link;
        watchWithClock(link, clock);
        auto enumerated = [this] { return int(emulator().enumerations().size()); };
        link.OnDeviceChanged();
        QCOMPARE(enumerated(), 1);

        emulator().setOpenDenied(k.keyboardId, 6, false);
        link.OnHidDevicesChanged();
        link.OnDeviceChanged();
        QCOMPARE(enumerated(), 2);
        QCOMPARE(link.HidPassDueInMs(), 1000);
        for (int retry = 0; retry < 3; ++retry) {
            clock.advance(1000);
            QVERIFY(link.HidPassPending());
            const int opens = emulator().openCalls();
            link.OnDeviceChanged();
            QCOMPARE(emulator().openCalls(), opens + 1);
            QCOMPARE(enumerated(), 2);
        }
    }

    // Two keyboards of one model told apart by their identity text: each slot finds its own.
    void lookupUsesIdsAndIdentity()
    {
        setUpKeyboard(emu::PathModel::PerCollection, false);
        TestHidLink link;
        link.setDeviceInfo({ configuredKeyboard() });
        link.OnDeviceChanged();
        HID_DEVICE_LNFO info = link.configured(0);
        QVERIFY(link.GetHidDevice(info));
        info.ColumList.clear();
        info.DeviceNature.DeviceType = 1;
        QVERIFY(link.GetHidDevice(info)); // collections and nature do not count
        info.DeviceId = "another-keyboard";
        QVERIFY(!link.GetHidDevice(info));
    }

    // Given a device folder, the emulator makes a device's node there while the device is plugged
    // in, as the kernel makes one in /dev: what watches that folder sees keyboards come and go,
    // also when a test pulls one out.
    void pluggedDevicesHaveTheirNodes()
    {
        TempFolder folder;
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::Hidraw, true);
        const QString keyboardNode = folder.filePath(QStringLiteral("hidraw%1").arg(k.keyboardId));
        const QString receiverNode = folder.filePath(QStringLiteral("hidraw%1").arg(k.receiverId));
        emulator().unplug(k.receiverId);
        emulator().setDeviceFolder(QFile::encodeName(folder.path()).toStdString());
        QVERIFY(QFile::exists(keyboardNode));
        QVERIFY(!QFile::exists(receiverNode));
        emulator().unplug(k.keyboardId);
        emulator().plug(k.receiverId);
        QVERIFY(!QFile::exists(keyboardNode));
        QVERIFY(QFile::exists(receiverNode));
        const int added = emulator().addKeyboard(emu::DeviceConfig());
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("hidraw%1").arg(added))));
        emulator().reset();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
        emulator().addKeyboard(emu::DeviceConfig());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList()); // the reset forgot the folder
    }
};

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
