// The effect manager: one controller per keyboard, routing by keyboard, the frame relay, the
// spectrum fan-out and the keyboard's tables file.

#include "lightprobe.h"

#include "glowforge/glowforge.h"
#include "glowforge/vnlightctrl.h"

#include "common/metatypes.h"

#include "tempfolder.h"
#include "keyboardidentity.h"

#include <QPointer>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The vendor and product numbers have defaults, so most tests vary only the identity text.
HID_DEVICE_LNFO keyboard(const std::string& id, uint16_t vendor = 0x3151, uint16_t product = 0x4015)
{
    return keyboardIdentity(vendor, product, id);
}

} // namespace

class TestGlowForge : public QObject
{
    Q_OBJECT

private slots:
    // Registering the record meta-types lets the QSignalSpy arguments below be read back with
    // value<T>() for the record types.
    void initTestCase() { corvane::registerRecordMetaTypes(); }
    // Each test function gets a fresh TempFolder, which cleanup drops, so useTempFolder never sees
    // a tables file left by an earlier test.
    void init() { m_folder.reset(new TempFolder); }
    void cleanup() { m_folder.reset(); }
    void linkingTwiceGivesOneController();
    void sameIdsOtherIdentityGetTheirOwnController();
    void lostKeyboardKeepsItsController();
    void disconnectDeletesTheController();
    void unknownKeyboardIsIgnored();
    void barsAreClampedBeforeTheControllers();
    void spectrumReachesEveryController();
    void framesTravelWithTheKeyboard();
    void frameRequestReachesTheKeyboardsController();
    void identityThatLeavesTheDataFolderIsRefused_data();
    void identityThatLeavesTheDataFolderIsRefused();

private:
    // Every keyboard's tables file lands in a fresh folder of its own test.
    void useTempFolder(GlowForge& forge) const { forge.setDeviceDataConfigfolder(m_folder->path().toStdString() + "/"); }

    std::unique_ptr<TempFolder> m_folder;
};

void TestGlowForge::linkingTwiceGivesOneController()
{
    TempFolder folder;
    GlowForge forge;
    forge.setDeviceDataConfigfolder(folder.path().toStdString() + "/");
    // The tables file is written only when the keyboard's folder already exists (see
    // missingFolderWritesNothing), so writing the placeholder creates "kb" first.
    QVERIFY(!folder.write("kb/placeholder", "").isEmpty()); // the keyboard's folder exists
    forge.deviceLink(keyboard("kb"));
    QCOMPARE(forge.findChildren<VnLightCtrl*>().size(), 1);
    const QByteArray written = folder.read("kb/LightEffectData.json");
    QVERIFY(written.contains("\"KB_ESC_INDEX\""));

    // With the file overwritten to "{}", a second link must make no second controller and must not
    // write the defaults over the file again.
    folder.write("kb/LightEffectData.json", "{}");
    forge.deviceLink(keyboard("kb"));
    QCOMPARE(forge.findChildren<VnLightCtrl*>().size(), 1);
    QCOMPARE(folder.read("kb/LightEffectData.json"), QByteArray("{}"));
}

void TestGlowForge::sameIdsOtherIdentityGetTheirOwnController()
{
    TempFolder folder;
    folder.write("one/placeholder", "");
    folder.write("two/placeholder", "");
    GlowForge forge;
    forge.setDeviceDataConfigfolder(folder.path().toStdString() + "/");
    forge.deviceLink(keyboard("one"));
    forge.deviceLink(keyboard("two"));
    // The identity text is the same but the product number differs, and this gives a third
    // controller. So a controller belongs to vendor, product and id together, not to the id text
    // alone.
    forge.deviceLink(keyboard("one", 0x3151, 0x4016)); // another model with the same identity text
    QCOMPARE(forge.findChildren<VnLightCtrl*>().size(), 3);
    QVERIFY(!folder.read("one/LightEffectData.json").isEmpty());
    QVERIFY(!folder.read("two/LightEffectData.json").isEmpty());
}

void TestGlowForge::lostKeyboardKeepsItsController()
{
    GlowForge forge;
    useTempFolder(forge);
    forge.deviceLink(keyboard("kb"));
    // A QPointer becomes null if the controller is deleted, which is what the checks after the
    // lost, edit and relink steps rely on.
    const QPointer<VnLightCtrl> ctrl = forge.findChildren<VnLightCtrl*>().value(0);
    forge.onLightInfo(keyboard("kb"), lightInfo(3));
    forge.deviceLost(keyboard("kb"));
    forge.deviceEdit(keyboard("kb"));
    forge.deviceLink(keyboard("kb")); // link restored
    QVERIFY(!ctrl.isNull());
    QCOMPARE(forge.findChildren<VnLightCtrl*>().size(), 1);
    // The mode-3 record set before the keyboard was lost survives lost, edit and a new link,
    // because the same controller is kept.
    QCOMPARE(int(ctrl->getLightInfo().byLedmode), 3);
}

void TestGlowForge::disconnectDeletesTheController()
{
    GlowForge forge;
    useTempFolder(forge);
    forge.deviceLink(keyboard("a"));
    forge.deviceLink(keyboard("b"));
    const QPointer<VnLightCtrl> first = forge.findChildren<VnLightCtrl*>().value(0);
    forge.deviceDisconnect(keyboard("zzz")); // nothing to remove
    // The keyboard is removed by the first controller's own id, since the test does not assume
    // findChildren lists "a" first.
    forge.deviceDisconnect(keyboard(first->getDeviceInfo().DeviceId));
    QVERIFY(first.isNull());
    QCOMPARE(forge.findChildren<VnLightCtrl*>().size(), 1);
}

void TestGlowForge::unknownKeyboardIsIgnored()
{
    GlowForge forge;
    useTempFolder(forge);
    forge.deviceLink(keyboard("kb"));
    VnLightCtrl* ctrl = forge.findChildren<VnLightCtrl*>().value(0);
    QSignalSpy records(ctrl, &VnLightCtrl::sgnLightInfoChange);
    QSignalSpy colours(ctrl, &VnLightCtrl::sgnCustomLightInfoChange);
    // Records for an id with no controller are dropped: kb's controller emits nothing and no
    // controller is made for "other".
    forge.onLightInfo(keyboard("other"), lightInfo(13));
    forge.onLightKeyInfo(keyboard("other"), DEVICE_KEY_SYNC_INFO{3, 1, 1});
    forge.onCustomLightInfo(keyboard("other"), CUSTOM_MODE_COLOR_DATA());
    QCOMPARE(records.count(), 0);
    QCOMPARE(colours.count(), 0);
    QCOMPARE(forge.findChildren<VnLightCtrl*>().size(), 1);

    // The same calls with kb's identity emit once each, which shows the spies were able to see a
    // delivery.
    forge.onLightInfo(keyboard("kb"), lightInfo(13));
    forge.onCustomLightInfo(keyboard("kb"), CUSTOM_MODE_COLOR_DATA());
    QCOMPARE(records.count(), 1);
    QCOMPARE(colours.count(), 1);
}

void TestGlowForge::barsAreClampedBeforeTheControllers()
{
    GlowForge forge;
    useTempFolder(forge);
    forge.deviceLink(keyboard("a"));
    forge.deviceLink(keyboard("b"));
    QList<QSignalSpy*> spies;
    for (VnLightCtrl* ctrl : forge.findChildren<VnLightCtrl*>())
        spies << new QSignalSpy(ctrl, &VnLightCtrl::sgnLightSpectrographData);
    // Each bar is clamped into 0 to 1, with NaN becoming 0: 1.7 becomes 1.0, -0.2 becomes 0.0, NaN
    // becomes 0.0, and 0.35, 1.0 and 0.0 are kept. The Bar flags do not appear in the vector.
    forge.onSpectrographData({Bar{1.7, false}, Bar{-0.2, true}, Bar{std::nan(""), false}, Bar{0.35, true},
        Bar{1.0, false}, Bar{0.0, false}});
    for (QSignalSpy* spy : spies) {
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->at(0).at(0).value<QVector<qreal>>(), (QVector<qreal>{1.0, 0.0, 0.0, 0.35, 1.0, 0.0}));
    }
    qDeleteAll(spies);
}

void TestGlowForge::spectrumReachesEveryController()
{
    GlowForge forge;
    useTempFolder(forge);
    FrequencySpectrum spectrum(2);
    spectrum[0].frequency = 12.0;
    spectrum[0].amplitude = 0.5;
    spectrum[1].frequency = 7000.0;
    spectrum[1].amplitude = 0.9;
    forge.getSpectrographCtrl()->OnSpectrumChanged(spectrum); // no keyboard: reduced and dropped

    forge.deviceLink(keyboard("kb"));
    QSignalSpy bars(forge.findChildren<VnLightCtrl*>().value(0), &VnLightCtrl::sgnLightSpectrographData);
    forge.getSpectrographCtrl()->OnSpectrumChanged(spectrum);
    QCOMPARE(bars.count(), 1);
    const auto values = bars.at(0).at(0).value<QVector<qreal>>();
    // The spectrum reaches each controller as 46 bars. The 0.9 at 7000 Hz does not land in the
    // last bar, which stays 0.
    QCOMPARE(values.size(), 46);
    QCOMPARE(values[1], 0.5); // 12 Hz lies in bar 1
    QCOMPARE(values[45], 0.0);
}

void TestGlowForge::framesTravelWithTheKeyboard()
{
    GlowForge forge;
    useTempFolder(forge);
    forge.deviceLink(keyboard("kb"));
    VnLightCtrl* ctrl = forge.findChildren<VnLightCtrl*>().value(0);
    QSignalSpy frames(&forge, &GlowForge::sgnLightColorData);
    forge.onLightInfo(keyboard("kb"), lightInfo(0, 0)); // wave in the fixed colour (10, 20, 30)
    // Calling both timer slots by hand runs one colour step and one frame send without waiting for
    // real timers. QTRY_COMPARE then spins the event loop until the frame arrives.
    ctrl->onLightColorTimer();
    ctrl->onLightDataTimer();
    QTRY_COMPARE(frames.count(), 1);
    // The signal carries the keyboard identity, then the frame, then a flag, which is false for
    // this frame.
    QCOMPARE(frames.at(0).at(0).value<HID_DEVICE_LNFO>().DeviceId, std::string("kb"));
    const auto frame = frames.at(0).at(1).value<QVector<LIGHT_COLOR>>();
    QVERIFY(sameColor(frame[0], 10, 20, 30)); // Esc, in the default tables' second column
    QVERIFY(sameColor(frame[16], 0, 0, 0));   // no LED
    QVERIFY(!frames.at(0).at(2).toBool());
}

// An unchanged frame is delivered again only when the keyboard's picture asked for it.
void TestGlowForge::frameRequestReachesTheKeyboardsController()
{
    GlowForge forge;
    useTempFolder(forge);
    forge.deviceLink(keyboard("kb"));
    VnLightCtrl* ctrl = forge.findChildren<VnLightCtrl*>().value(0);
    QSignalSpy frames(&forge, &GlowForge::sgnLightColorData);
    // One frame send followed by three event-loop rounds, enough for a frame to come back if one
    // is due.
    auto frameAsked = [ctrl] {
        ctrl->onLightDataTimer();
        for (int i = 0; i < 3; ++i) // the engine's step, then its frame back to the controller
            QCoreApplication::processEvents();
    };
    frameAsked();
    QCOMPARE(frames.count(), 1);
    frameAsked();
    // The second frame is unchanged, so nothing is delivered.
    QCOMPARE(frames.count(), 1);
    forge.onLightFrameRequest(keyboard("other"));
    frameAsked();
    // A request naming another keyboard does not release kb's unchanged frame; only kb's own
    // request does, as the next step shows.
    QCOMPARE(frames.count(), 1);
    forge.onLightFrameRequest(keyboard("kb"));
    frameAsked();
    QCOMPARE(frames.count(), 2);
    QCOMPARE(frames.at(1).at(0).value<HID_DEVICE_LNFO>().DeviceId, std::string("kb"));
}

void TestGlowForge::identityThatLeavesTheDataFolderIsRefused_data()
{
    QTest::addColumn<QString>("identity");
    // Every row tries to climb out of "data/". On systems where a backslash is an ordinary
    // character, the backslash row would name a file with a backslash in its name, which is
    // checked below.
    QTest::newRow("parent folder") << "..";
    QTest::newRow("nested path") << "../kb";
    QTest::newRow("backslash") << "..\\kb";
}

void TestGlowForge::identityThatLeavesTheDataFolderIsRefused()
{
    QFETCH(QString, identity);
    TempFolder folder;
    folder.write("data/kb/placeholder", "");
    GlowForge forge;
    forge.setDeviceDataConfigfolder(folder.filePath("data/").toStdString());
    // QTest also fails the test if this expected message never arrives, so the refusal must be
    // logged.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("cannot name a folder"));
    forge.deviceLink(keyboard(identity.toStdString()));
    // No tables file may appear in the folder's root, inside data/kb, or under a name that holds
    // the backslash.
    QVERIFY(!QFile::exists(folder.filePath("LightEffectData.json")));
    QVERIFY(!QFile::exists(folder.filePath("data/kb/LightEffectData.json")));
    QVERIFY(!QFile::exists(folder.filePath("data/kb\\LightEffectData.json")));

    // The keyboard still lights with the default tables.
    VnLightCtrl* ctrl = forge.findChildren<VnLightCtrl*>().value(0);
    QVERIFY(ctrl != nullptr);
    QSignalSpy frames(&forge, &GlowForge::sgnLightColorData);
    forge.onLightInfo(keyboard(identity.toStdString()), lightInfo(0, 0));
    ctrl->onLightColorTimer();
    ctrl->onLightDataTimer();
    QTRY_COMPARE(frames.count(), 1);
    // Position 0 still shows the fixed colour, so the refused keyboard lights with the default
    // tables.
    QVERIFY(sameColor(frames.at(0).at(1).value<QVector<LIGHT_COLOR>>()[0], 10, 20, 30));
}

QTEST_GUILESS_MAIN(TestGlowForge)
#include "tst_glowforge.moc"
