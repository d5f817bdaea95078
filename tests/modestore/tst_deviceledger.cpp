// What the program owes a keyboard: entries marked owed by a change made here and cleared by the
// write's success, the keyboard's read merged with the owed entries, owed entries changed
// elsewhere, the file text; and the store keeping the ledger with the settings it covers in one
// change (a kill or a full disk keeps both or neither) across restarts.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/deviceledger.h"
#include "modestore/storechange.h"
#include "modestore/storejson.h"

#include "blockedrename.h"
#include "immutablefile.h"
#include "keyboardidentity.h"
#include "refusedread.h"
#include "storetestsupport.h"
#include "tempfolder.h"
#include "unwritablefolder.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cerrno>

using modestore::DeviceLedger;
using namespace storetest;

namespace {

const HID_DEVICE_LNFO kKeyboard = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");

// A key table of 170 keys, each on the row the seed gives it.
DEVICE_KEY_DATA keyTable(int seed)
{
    DEVICE_KEY_DATA keys;
    for (int p = 0; p < 170; ++p) {
        DEVICE_KEY_INFO key;
        key.KeyData.KeyIndex = p;
        key.KeyData.KeyType = 16;
        key.KeyData.KeyCodeh = (p + seed) % 200;
        key.DefaultKeyData = key.KeyData;
        keys.DeviceKeyDataInfo.push_back(key);
    }
    return keys;
}

void setKey(DEVICE_KEY_DATA& keys, int position, int type, int low, int high)
{
    KEY_INFO& key = keys.DeviceKeyDataInfo[size_t(position)].KeyData;
    key.KeyType = type;
    key.KeyCodel = low;
    key.KeyCodeh = high;
}

QString keyOf(const DEVICE_KEY_DATA& keys, int position)
{
    const KEY_INFO& key = keys.DeviceKeyDataInfo.at(size_t(position)).KeyData;
    return QStringLiteral("%1/%2/%3").arg(key.KeyType).arg(key.KeyCodel).arg(key.KeyCodeh);
}

// A macro memory image as the ledger knows it; the seed makes its digest.
corvane::MacroImage image(int used, int count, char seed)
{
    corvane::MacroImage made;
    made.usedSize = used;
    made.count = count;
    made.digest = std::string(64, seed);
    return made;
}

LIGHT_INFO light(int mode, int brightness, int red)
{
    LIGHT_INFO info;
    info.byLedmode = uint8_t(mode);
    info.bylight = uint8_t(brightness);
    info.bycolorR = uint8_t(red);
    return info;
}

} // namespace

class TestDeviceLedger : public QObject
{
    Q_OBJECT

    TempFolder m_temp;

    std::string profileFolder() const { return m_temp.filePath("Profile/").toStdString(); }

    void open(CDeviceProfileManage& store) const
    {
        store.setProfilefolder(profileFolder());
        store.setDeviceDataConfigfolder(m_temp.filePath("DeviceData/").toStdString());
        QVERIFY(store.addDeviceInfo(kKeyboard));
    }

private slots:
    void initTestCase() { modestore::files::setReportSink([](const std::string&) {}); }
    void cleanupTestCase() { modestore::files::setReportSink(nullptr); }
    void init() { emptyFolder(m_temp.path()); }

    // Only the entries a change alters are owed: those that differ from what the keyboard holds,
    // or, while that is not known (the keyboard was never read), from the settings before.
    void aChangeOwesTheEntriesItAlters()
    {
        DeviceLedger ledger;
        DEVICE_KEY_DATA keys = keyTable(0);
        const DeviceLedger::Values before = DeviceLedger::valuesOf(keys);
        QVERIFY(!ledger.owe(DeviceLedger::Keys, DeviceLedger::valuesOf(keys), before));
        setKey(keys, 4, 16, 0, 9);
        QVERIFY(ledger.owe(DeviceLedger::Keys, DeviceLedger::valuesOf(keys), before)); // never read
        QVERIFY(ledger.isOwed(DeviceLedger::Keys, 4));
        QVERIFY(!ledger.isOwed(DeviceLedger::Keys, 3));
        QVERIFY(!ledger.isKnown(DeviceLedger::Keys));
        QCOMPARE(keyOf(ledger.merged(keyTable(0), keys), 4), QStringLiteral("16/0/9"));
        ledger.delivered(DeviceLedger::Keys, DeviceLedger::valuesOf(keys));
        QVERIFY(!ledger.anyOwed());

        keys = keyTable(0);
        ledger.read(DeviceLedger::Keys, DeviceLedger::valuesOf(keys));
        QVERIFY(!ledger.owe(DeviceLedger::Keys, DeviceLedger::valuesOf(keys), before));
        setKey(keys, 1, 80, 2, 0);
        // Against what the keyboard holds, whatever the settings were before.
        QVERIFY(ledger.owe(DeviceLedger::Keys, DeviceLedger::valuesOf(keys), DeviceLedger::valuesOf(keys)));
        QVERIFY(ledger.isOwed(DeviceLedger::Keys, 1));
        QVERIFY(!ledger.isOwed(DeviceLedger::Keys, 2));
        QVERIFY(!ledger.anyOwed(DeviceLedger::Lighting));

        // A second change keeps the first owed, also when it puts other keys back.
        DEVICE_KEY_DATA next = keyTable(0);
        setKey(next, 5, 16, 2, 4);
        QVERIFY(ledger.owe(DeviceLedger::Keys, DeviceLedger::valuesOf(next), before));
        QVERIFY(ledger.isOwed(DeviceLedger::Keys, 1));
        QVERIFY(ledger.isOwed(DeviceLedger::Keys, 5));

        ledger.delivered(DeviceLedger::Keys, DeviceLedger::valuesOf(next));
        QVERIFY(!ledger.anyOwed());
        QVERIFY(!ledger.owe(DeviceLedger::Keys, DeviceLedger::valuesOf(next), before));
    }

    // The keyboard's read wins but for the owed entries: keys set elsewhere in the same block stay.
    void theReadIsMergedWithTheOwedEntries()
    {
        DeviceLedger ledger;
        const DEVICE_KEY_DATA held = keyTable(0);
        ledger.read(DeviceLedger::Keys, DeviceLedger::valuesOf(held));
        DEVICE_KEY_DATA stored = held;
        setKey(stored, 1, 16, 0, 9); // changed here while the keyboard was away
        ledger.owe(DeviceLedger::Keys, DeviceLedger::valuesOf(stored), DeviceLedger::valuesOf(held));

        DEVICE_KEY_DATA fresh = held;
        setKey(fresh, 2, 16, 0, 4); // set on another computer
        const DEVICE_KEY_DATA merged = ledger.merged(fresh, stored);
        QCOMPARE(keyOf(merged, 1), QStringLiteral("16/0/9"));
        QCOMPARE(keyOf(merged, 2), QStringLiteral("16/0/4"));
        QCOMPARE(keyOf(merged, 3), keyOf(held, 3));
        QVERIFY(ledger.changedElsewhere(DeviceLedger::Keys, DeviceLedger::valuesOf(fresh)).empty());

        // The owed key changed elsewhere too: still owed, and reported.
        setKey(fresh, 1, 16, 0, 30);
        QCOMPARE(ledger.changedElsewhere(DeviceLedger::Keys, DeviceLedger::valuesOf(fresh)), std::vector<int>{ 1 });
        QCOMPARE(keyOf(ledger.merged(fresh, stored), 1), QStringLiteral("16/0/9"));
    }

    // Lighting is owed per field: the keyboard's own brightness stays when the mode is owed.
    void lightingIsOwedPerField()
    {
        DeviceLedger ledger;
        ledger.read(DeviceLedger::Lighting, DeviceLedger::valuesOf(light(1, 2, 10)));
        const LIGHT_INFO stored = light(5, 2, 10);
        QVERIFY(ledger.owe(DeviceLedger::Lighting, DeviceLedger::valuesOf(stored),
                           DeviceLedger::valuesOf(light(1, 2, 10))));
        const LIGHT_INFO merged = ledger.merged(light(1, 4, 10), stored);
        QCOMPARE(int(merged.byLedmode), 5);
        QCOMPARE(int(merged.bylight), 4);
    }

    void aChangeOfAnotherSizeOwesNothing_data()
    {
        // The lighting block has 10 entries; -1: the block's size.
        QTest::addColumn<int>("wantedSize");
        QTest::addColumn<int>("beforeSize");
        QTest::newRow("change of 9") << 9 << -1;
        QTest::newRow("change of 11") << 11 << -1;
        QTest::newRow("settings before of 9") << -1 << 9;
        QTest::newRow("no settings before") << -1 << 0;
    }

    // A change, or settings before it, not of the block's size are no change of the block, whose
    // keyboard was never read: nothing more is owed, and what was owed stays.
    void aChangeOfAnotherSizeOwesNothing()
    {
        QFETCH(int, wantedSize);
        QFETCH(int, beforeSize);
        // The values at the size asked for, in a vector of exactly that size.
        const auto sized = [](const DeviceLedger::Values& values, int size) {
            DeviceLedger::Values out(size < 0 ? values.size() : size_t(size), 7);
            std::copy_n(values.begin(), std::min(out.size(), values.size()), out.begin());
            out.shrink_to_fit();
            return out;
        };
        DeviceLedger ledger;
        const DeviceLedger::Values before = DeviceLedger::valuesOf(light(3, 2, 10));
        QVERIFY(ledger.owe(DeviceLedger::Lighting, DeviceLedger::valuesOf(light(3, 4, 10)), before));
        const DeviceLedger::Values changed = DeviceLedger::valuesOf(light(9, 4, 99));
        QVERIFY(ledger.owe(DeviceLedger::Lighting, sized(changed, wantedSize), sized(before, beforeSize)));
        QVERIFY(ledger.isOwed(DeviceLedger::Lighting, 1));
        for (int entry : { 0, 2, 5, 9 })
            QVERIFY2(!ledger.isOwed(DeviceLedger::Lighting, entry), qPrintable(QString::number(entry)));
        QVERIFY(!ledger.isKnown(DeviceLedger::Lighting));
    }

    // A reset the keyboard reports leaves nothing owed and nothing known.
    void aResetClearsTheLedger()
    {
        DeviceLedger ledger;
        ledger.read(DeviceLedger::Lighting, DeviceLedger::valuesOf(light(1, 2, 10)));
        ledger.owe(DeviceLedger::Lighting, DeviceLedger::valuesOf(light(3, 2, 10)),
                   DeviceLedger::valuesOf(light(1, 2, 10)));
        ledger.oweMacros("abc");
        ledger.clear();
        QVERIFY(!ledger.anyOwed());
        QVERIFY(!ledger.isKnown(DeviceLedger::Lighting));
        QVERIFY(ledger.macrosDelivered().empty());
    }

    void macrosAreOwedUntilTheirDigestWasDelivered()
    {
        DeviceLedger ledger;
        QVERIFY(ledger.oweMacros("one"));
        ledger.macrosDeliveredAs("one", 1);
        QVERIFY(!ledger.macrosOwed());
        QVERIFY(!ledger.oweMacros("one"));
        QVERIFY(ledger.oweMacros("two"));
    }

    void theTextReadsBack()
    {
        DeviceLedger ledger;
        DEVICE_KEY_DATA keys = keyTable(3);
        ledger.read(DeviceLedger::Keys, DeviceLedger::valuesOf(keys));
        const DeviceLedger::Values before = DeviceLedger::valuesOf(keys);
        setKey(keys, 131, 80, 1, 0);
        ledger.owe(DeviceLedger::Keys, DeviceLedger::valuesOf(keys), before);
        ledger.read(DeviceLedger::System, DeviceLedger::valuesOf(SYSTEM_DATA_INFO()));
        // A block never read keeps its owed entries too.
        LIGHT_INFO changed;
        changed.bylight = 3;
        ledger.owe(DeviceLedger::Lighting, DeviceLedger::valuesOf(changed), DeviceLedger::valuesOf(LIGHT_INFO()));
        ledger.macrosDeliveredAs("d1", 3);
        ledger.oweMacros("d2");
        ledger.macroImageWritten(image(1024, 3, 'a'));
        ledger.keepMacroImage(image(22, 1, 'b'));
        ledger.keepMacroImage(image(65280, 9, 'c'));
        ledger.replaceMacroImage(image(8, 0, 'd'));
        ledger.macroWriteStoppedHalfway();
        DeviceLedger back;
        std::string reason;
        QVERIFY2(back.readText(ledger.text(), reason), reason.c_str());
        QVERIFY(back == ledger);
        QVERIFY(back.isOwed(DeviceLedger::Keys, 131));
        QVERIFY(back.macroImage() == image(1024, 3, 'a'));
        QCOMPARE(int(back.keptMacroImages().size()), 2);
        QVERIFY(back.isKeptMacroImage(image(65280, 9, 'c')));
        QVERIFY(back.macroImageToReplace() == image(8, 0, 'd'));
        QVERIFY(back.macroWriteBroken());
        QVERIFY(back.isOwed(DeviceLedger::Lighting, 1));
        QVERIFY(!back.isKnown(DeviceLedger::Lighting));
    }

    // A ledger of the last version knows the macro data delivered, not the memory's image.
    void aLedgerOfTheLastVersionKnowsNoImage()
    {
        DeviceLedger ledger;
        std::string reason;
        QVERIFY2(ledger.readText(R"({"kind":"Corvane keyboard ledger","version":1,"blocks":[],)"
                                 R"("macrosDelivered":"1a2b","macrosDeliveredCount":2,"macrosOwed":0})",
                                 reason),
                 reason.c_str());
        QCOMPARE(ledger.macrosDelivered(), std::string("1a2b"));
        QVERIFY(!ledger.macroImage().known());
        QVERIFY(ledger.keptMacroImages().empty());
        QVERIFY(!ledger.macroImageToReplace().known());
        QVERIFY(!ledger.macroWriteBroken());
    }

    void ledgersDifferByEachOfTheirMacroFields_data()
    {
        QTest::addColumn<QString>("field");
        for (const char* field : { "owed mark", "macro data delivered", "its count", "image written",
                                   "image kept", "image to write over", "write stopped halfway" })
            QTest::newRow(field) << QString(field);
    }

    // Two ledgers that differ in one macro field are not equal, so that a change of it alone is
    // written to the store.
    void ledgersDifferByEachOfTheirMacroFields()
    {
        QFETCH(QString, field);
        DeviceLedger one;
        one.macrosDeliveredAs("d1", 2);
        DeviceLedger other = one;
        QVERIFY(one == other);
        if (field == "owed mark")
            other.oweMacros("d2");
        else if (field == "macro data delivered")
            other.macrosDeliveredAs("d2", 2);
        else if (field == "its count")
            other.macrosDeliveredAs("d1", 3);
        else if (field == "image written")
            other.macroImageWritten(image(14, 1, 'e'));
        else if (field == "image kept")
            other.keepMacroImage(image(14, 1, 'e'));
        else if (field == "image to write over")
            other.replaceMacroImage(image(14, 1, 'e'));
        else
            other.macroWriteStoppedHalfway();
        QVERIFY(!(one == other));
        QVERIFY(one != other);
    }

    // The user's last answer about a memory holds: kept after it was to be written over, it is no
    // longer to be written over; keeping another memory leaves that word as it was.
    void theLastAnswerAboutAMemoryHolds()
    {
        DeviceLedger ledger;
        ledger.replaceMacroImage(image(40, 2, 'a'));
        ledger.keepMacroImage(image(44, 2, 'b'));
        QVERIFY(ledger.macroImageToReplace() == image(40, 2, 'a'));
        QVERIFY(!ledger.isKeptMacroImage(image(40, 2, 'a')));
        QVERIFY(ledger.isKeptMacroImage(image(44, 2, 'b')));
        ledger.keepMacroImage(image(40, 2, 'a'));
        QVERIFY(!ledger.macroImageToReplace().known());
        QVERIFY(ledger.isKeptMacroImage(image(40, 2, 'a')));
        QVERIFY(ledger.isKeptMacroImage(image(44, 2, 'b')));
    }

    // The images the user chose to keep: each once, the most recent last, at most 16.
    void keptImagesAreBounded()
    {
        DeviceLedger ledger;
        for (int i = 0; i < 17; ++i)
            ledger.keepMacroImage(image(14 + 4 * i, 1, char('a' + i)));
        QCOMPARE(int(ledger.keptMacroImages().size()), 16);
        QVERIFY(!ledger.isKeptMacroImage(image(14, 1, 'a')));
        QVERIFY(ledger.isKeptMacroImage(image(18, 1, 'b')));
        ledger.keepMacroImage(image(18, 1, 'b'));
        QCOMPARE(int(ledger.keptMacroImages().size()), 16);
        QVERIFY(ledger.keptMacroImages().back() == image(18, 1, 'b'));
        // Written over at the user's word: no longer kept.
        ledger.replaceMacroImage(image(18, 1, 'b'));
        QVERIFY(!ledger.isKeptMacroImage(image(18, 1, 'b')));
        // A write that completes ends the word and a broken write.
        ledger.macroWriteStoppedHalfway();
        ledger.macroImageWritten(image(30, 2, 'z'));
        QVERIFY(!ledger.macroImageToReplace().known());
        QVERIFY(!ledger.macroWriteBroken());
        // A reset on the keyboard leaves the images: a memory is told by its content.
        ledger.macroWriteStoppedHalfway();
        ledger.clear();
        QVERIFY(!ledger.macroWriteBroken());
        QVERIFY(ledger.macroImage() == image(30, 2, 'z'));
        QCOMPARE(int(ledger.keptMacroImages().size()), 15);
    }

    void aDamagedTextIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << "{";
        QTest::newRow("another kind") << R"({"kind":"Corvane store change","version":1})";
        QTest::newRow("no such block")
            << R"({"kind":"Corvane keyboard ledger","version":1,"blocks":[{"block":4,"held":[],"owed":[]}]})";
        QTest::newRow("a block of the wrong size")
            << R"({"kind":"Corvane keyboard ledger","version":1,"blocks":[{"block":2,"held":[1,2,3],"owed":[]}]})";
        QTest::newRow("an owed entry past the block")
            << R"({"kind":"Corvane keyboard ledger","version":1,"blocks":[{"block":2,"held":[0,0,0,0,0,0,0,0,0,0],"owed":[10]}]})";
        QTest::newRow("a negative macro count")
            << R"({"kind":"Corvane keyboard ledger","version":1,"blocks":[],"macrosDeliveredCount":-1})";
        QTest::newRow("an owed entry below the block")
            << R"({"kind":"Corvane keyboard ledger","version":1,"blocks":[{"block":2,"held":[0,0,0,0,0,0,0,0,0,0],"owed":[-1]}]})";
        const QString digest(64, QLatin1Char('a'));
        const auto withImage = [](const char* member, int used, int count, const QString& itsDigest) {
            return QStringLiteral(R"({"kind":"Corvane keyboard ledger","version":1,"blocks":[],"%1":{"usedSize":%2,"count":%3,"digest":"%4"}})")
                .arg(member)
                .arg(used)
                .arg(count)
                .arg(itsDigest);
        };
        QTest::newRow("an image of 65281 bytes") << withImage("macroImage", 65281, 1, digest);
        QTest::newRow("an image of 7 bytes") << withImage("macroImage", 7, 0, digest);
        QTest::newRow("an image with a negative count") << withImage("macroImageToReplace", 14, -1, digest);
        QTest::newRow("a digest that is not one") << withImage("macroImage", 14, 1, QString(64, QLatin1Char('g')));
        QTest::newRow("a digest too short") << withImage("macroImage", 14, 1, QString(63, QLatin1Char('a')));
        QString kept;
        for (int i = 0; i < 17; ++i)
            kept += QStringLiteral(R"(%1{"usedSize":14,"count":1,"digest":"%2"})").arg(i ? "," : "").arg(digest);
        QTest::newRow("17 kept images")
            << QStringLiteral(R"({"kind":"Corvane keyboard ledger","version":1,"blocks":[],"keptMacroImages":[%1]})").arg(kept);
    }

    void aDamagedTextIsRefused()
    {
        QFETCH(QString, text);
        DeviceLedger ledger;
        ledger.oweMacros("x");
        std::string reason;
        QVERIFY(!ledger.readText(text.toStdString(), reason));
        QVERIFY(!reason.empty());
        QVERIFY(ledger == DeviceLedger());
    }

    // The store keeps the ledger beside the profiles: a restart finds what is owed.
    void aRestartKeepsTheLedger()
    {
        DeviceLedger ledger;
        ledger.read(DeviceLedger::Lighting, DeviceLedger::valuesOf(light(1, 2, 10)));
        const LIGHT_INFO wanted = light(7, 2, 10);
        ledger.owe(DeviceLedger::Lighting, DeviceLedger::valuesOf(wanted), DeviceLedger::valuesOf(LIGHT_INFO()));
        {
            CDeviceProfileManage store;
            open(store);
            QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(7), textOf(wanted), ledger));
        }
        CDeviceProfileManage store;
        open(store);
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        QVERIFY(mode->ledger() == ledger);
        QVERIFY(mode->ledger().isOwed(DeviceLedger::Lighting, 0));
        QCOMPARE(int(mode->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode), 7);
    }

    void anAnswerGivenWhileTheKeyboardIsAwayIsKeptWithItsLedger_data()
    {
        QTest::addColumn<QString>("ledger"); // its ledger's file when the answer is given
        QTest::addColumn<int>("refusal");    // the StoreError kind when it is not kept (None: kept)
        using modestore::StoreError;
        QTest::newRow("it reads") << "reads" << int(StoreError::None);
        QTest::newRow("the keyboard is linked") << "linked" << int(StoreError::Refused);
        QTest::newRow("missing") << "missing" << int(StoreError::Refused);
        QTest::newRow("damaged") << "damaged" << int(StoreError::Refused);
        QTest::newRow("an out-of-range field") << "out of range" << int(StoreError::Refused);
        QTest::newRow("EIO on read") << "EIO" << int(StoreError::FileUnreadable);
        QTest::newRow("EACCES on open") << "EACCES" << int(StoreError::FileUnreadable);
        QTest::newRow("refused at its arrival in this session") << "refused at arrival" << int(StoreError::FileUnreadable);
        QTest::newRow("a change not complete, its record unreadable") << "change record" << int(StoreError::ChangeBlocked);
        QTest::newRow("no profile folder (its folder in the working folder)") << "no profile folder" << int(StoreError::Refused);
        QTest::newRow("a full disk") << "full disk" << int(StoreError::Unwritable);
        QTest::newRow("a read-only folder") << "read-only" << int(StoreError::Unwritable);
        QTest::newRow("the rename refused") << "rename refused" << int(StoreError::Unwritable);
        QTest::newRow("an immutable ledger") << "immutable" << int(StoreError::Unwritable);
    }

    // The user chose, while the keyboard was away, to have the macros it holds written over: the
    // choice goes into the ledger its folder keeps, beside what it is owed, and the next start
    // finds it; nothing else in the folder changes and no temporary file stays. Only a ledger that
    // reads takes it: a missing, damaged or unreadable one (also one refused at the keyboard's
    // arrival in this session), and one that cannot be written, are left byte for byte as they were
    // (what the keyboard is owed is not known without them, and no ledger is made in their place);
    // the error names the ledger and why.
    void anAnswerGivenWhileTheKeyboardIsAwayIsKeptWithItsLedger()
    {
        QFETCH(QString, ledger);
        QFETCH(int, refusal);
        using modestore::StoreError;
        const bool kept = refusal == int(StoreError::None);
        const QString path = m_temp.filePath("Profile/3151-0920-RGB-87K-LCD/deviceLedger.json");
        DeviceLedger owed;
        owed.read(DeviceLedger::Lighting, DeviceLedger::valuesOf(light(1, 2, 10)));
        owed.owe(DeviceLedger::Lighting, DeviceLedger::valuesOf(light(7, 2, 10)), DeviceLedger::valuesOf(light(1, 2, 10)));
        owed.keepMacroImage(image(28, 2, 'b'));
        CDeviceProfileManage store;
        open(store);
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(7), textOf(light(7, 2, 10)), owed));
        if (ledger == "refused at arrival") {
            // Gone and back while the disk refused its ledger: its set is not used in this session.
            store.deleteDeviceInfo(kKeyboard);
            RefusedRead disk(path, RefusedRead::Step::Read, EIO);
            QVERIFY(store.addDeviceInfo(kKeyboard));
            QVERIFY(store.getDeviceMode(kKeyboard)->isReadOnly());
        }
        if (ledger != "linked")
            store.deleteDeviceInfo(kKeyboard);
        if (ledger == "missing")
            QVERIFY(QFile::remove(path));
        if (ledger == "damaged" || ledger == "out of range") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QString text = QString::fromUtf8(file.readAll());
            if (ledger == "damaged")
                text.chop(text.size() / 2);
            else
                text.replace(QRegularExpression(QStringLiteral("\"macrosDeliveredCount\"\\s*:\\s*0")),
                             QStringLiteral("\"macrosDeliveredCount\": 70000"));
            QVERIFY(text.contains(QStringLiteral("70000")) == (ledger != "damaged"));
            QVERIFY(file.resize(0));
            QVERIFY(file.write(text.toUtf8()) > 0);
        }
        QMap<QString, QByteArray> before = snapshot(m_temp.path());
        const corvane::MacroImage foreign = image(38, 3, 'e');
        const auto answer = [&foreign](DeviceLedger& away) { away.replaceMacroImage(foreign); };
        bool changed = false;
        if (ledger == "EIO" || ledger == "EACCES") {
            RefusedRead disk(path, ledger == "EIO" ? RefusedRead::Step::Read : RefusedRead::Step::Open,
                             ledger == "EIO" ? EIO : EACCES);
            changed = store.changeUnlinkedLedger(kKeyboard, answer);
            QVERIFY(disk.refused() > 0);
        } else if (ledger == "change record") {
            // A change of the store recorded and not complete, whose record the disk refuses.
            const QString record = m_temp.filePath(QStringLiteral("Profile/") + modestore::files::CHANGE_RECORD_NAME);
            QFile file(record);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(QByteArray::fromStdString(modestore::json::encode(modestore::json::ChangeFile()))) > 0);
            file.close();
            before = snapshot(m_temp.path());
            RefusedRead disk(record, RefusedRead::Step::Open, EIO);
            changed = store.changeUnlinkedLedger(kKeyboard, answer);
            QVERIFY(disk.refused() > 0);
        } else if (ledger == "no profile folder") {
            // A store whose profile folder is not known never takes the working folder for it.
            const QString working = QDir::currentPath();
            QVERIFY(QDir::setCurrent(m_temp.filePath("Profile")));
            QVERIFY(QFile::exists(QStringLiteral("3151-0920-RGB-87K-LCD/deviceLedger.json")));
            CDeviceProfileManage unset;
            changed = unset.changeUnlinkedLedger(kKeyboard, answer);
            QVERIFY(QDir::setCurrent(working));
            QVERIFY(!changed);
            QCOMPARE(int(unset.lastError().kind), refusal);
            QCOMPARE(snapshot(m_temp.path()), before);
            return;
        } else if (ledger == "full disk" || ledger == "read-only") {
            UnwritableStore full(ledger == "full disk" ? UnwritableStore::FullDisk : UnwritableStore::ReadOnly,
                                 m_temp.filePath("Profile"), m_temp.path());
            if (!full.isEffective())
                QSKIP("the folder cannot be made read-only here");
            changed = store.changeUnlinkedLedger(kKeyboard, answer);
        } else if (ledger == "rename refused") {
            BlockedRename blocked([&path](const QString& target) { return target == path; });
            changed = store.changeUnlinkedLedger(kKeyboard, answer);
            QCOMPARE(blocked.path(), path);
            QVERIFY(blocked.free());
            // The folder took the ledger's place: what stood there is put back as it was.
            QFile restored(path);
            QVERIFY(restored.open(QIODevice::WriteOnly));
            QVERIFY(restored.write(before.value(QDir(m_temp.path()).relativeFilePath(path))) > 0);
        } else if (ledger == "immutable") {
            ImmutableFile file(path);
            if (!file.isEffective())
                QSKIP("files cannot be made immutable here");
            changed = store.changeUnlinkedLedger(kKeyboard, answer);
        } else {
            changed = store.changeUnlinkedLedger(kKeyboard, answer);
        }
        QVERIFY2(changed == kept, store.lastError().reason.c_str());
        QCOMPARE(int(store.lastError().kind), refusal);
        if (refusal == int(StoreError::ChangeBlocked)) {
            QCOMPARE(QString::fromStdString(store.lastError().path),
                     m_temp.filePath(QStringLiteral("Profile/") + modestore::files::CHANGE_RECORD_NAME));
        } else if (refusal == int(StoreError::FileUnreadable) || refusal == int(StoreError::Unwritable)) {
            QCOMPARE(QString::fromStdString(store.lastError().path), path);
            QVERIFY(!store.lastError().reason.empty());
        }
        QMap<QString, QByteArray> after = snapshot(m_temp.path());
        if (!kept) {
            QCOMPARE(after, before);
            return;
        }
        const QString ledgerName = QDir(m_temp.path()).relativeFilePath(path);
        QVERIFY(after.value(ledgerName) != before.value(ledgerName));
        after.insert(ledgerName, before.value(ledgerName));
        QCOMPARE(after, before); // nothing else, and no temporary file
        CDeviceProfileManage again;
        open(again);
        const DeviceLedger read = again.getDeviceMode(kKeyboard)->ledger();
        QVERIFY(read.macroImageToReplace() == foreign);
        QVERIFY(read.isKeptMacroImage(image(28, 2, 'b')));
        QVERIFY(read.isOwed(DeviceLedger::Lighting, 0));
    }

    // An answer that changes nothing of the ledger writes nothing; the refusal of the call before
    // (the keyboard was linked then) is not this call's.
    void anAnswerTheLedgerHoldsAlreadyWritesNothing()
    {
        DeviceLedger owed;
        owed.keepMacroImage(image(28, 2, 'b'));
        CDeviceProfileManage store;
        open(store);
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(7), textOf(light(7, 2, 10)), owed));
        QVERIFY(!store.changeUnlinkedLedger(kKeyboard, [](DeviceLedger& away) { away.keepMacroImage(image(28, 2, 'b')); }));
        QVERIFY(store.lastError().failed());
        store.deleteDeviceInfo(kKeyboard);
        const QString path = m_temp.filePath("Profile/3151-0920-RGB-87K-LCD/deviceLedger.json");
        int renames = 0;
        modestore::files::setBeforeRenameHook([&renames](const std::string&, const std::string&) { ++renames; });
        const bool kept = store.changeUnlinkedLedger(kKeyboard, [](DeviceLedger& away) { away.keepMacroImage(image(28, 2, 'b')); });
        modestore::files::setBeforeRenameHook(nullptr);
        QVERIFY(kept);
        QCOMPARE(renames, 0);
        QVERIFY(!store.lastError().failed());
    }

    void anAnswerKeptWhileTheKeyboardIsAwayOutlivesAKill_data()
    {
        QTest::addColumn<bool>("killed"); // at the rename of the ledger's new text, or after it
        QTest::newRow("killed before the rename") << true;
        QTest::newRow("done") << false;
    }

    // The program killed while the answer goes into the ledger: the next start finds the earlier
    // ledger whole, or the new one; no temporary file stays in the keyboard's folder.
    void anAnswerKeptWhileTheKeyboardIsAwayOutlivesAKill()
    {
        QFETCH(bool, killed);
        DeviceLedger owed;
        owed.read(DeviceLedger::Lighting, DeviceLedger::valuesOf(light(1, 2, 10)));
        owed.owe(DeviceLedger::Lighting, DeviceLedger::valuesOf(light(7, 2, 10)), DeviceLedger::valuesOf(light(1, 2, 10)));
        {
            CDeviceProfileManage store;
            open(store);
            QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(7), textOf(light(7, 2, 10)), owed));
        }
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        const corvane::MacroImage foreign = image(38, 3, 'e');
        const bool ended = killedAtRename(killed ? 1 : 2, [&foreign, this] {
            CDeviceProfileManage store;
            store.setProfilefolder(profileFolder());
            store.changeUnlinkedLedger(kKeyboard, [&foreign](DeviceLedger& away) { away.replaceMacroImage(foreign); });
        });
        QCOMPARE(ended, killed);
        CDeviceProfileManage store;
        open(store);
        const DeviceLedger read = store.getDeviceMode(kKeyboard)->ledger();
        QCOMPARE(read.macroImageToReplace() == foreign, !killed);
        QVERIFY(read.isOwed(DeviceLedger::Lighting, 0));
        const QStringList files = snapshot(m_temp.path()).keys();
        QCOMPARE(files, before.keys());
    }

    void aKillKeepsTheSettingsAndTheMarkTogether_data()
    {
        QTest::addColumn<int>("rename");
        for (int n = 1; n <= 3; ++n)
            QTest::newRow(qPrintable(QStringLiteral("killed before rename %1").arg(n))) << n;
    }

    // Killed at any rename of the change: the next start holds the new lighting with its owed mark,
    // or the earlier one without it, never one without the other.
    void aKillKeepsTheSettingsAndTheMarkTogether()
    {
        QFETCH(int, rename);
        {
            CDeviceProfileManage store;
            open(store);
        }
        DeviceLedger ledger;
        ledger.read(DeviceLedger::Lighting, DeviceLedger::valuesOf(LIGHT_INFO()));
        const LIGHT_INFO wanted = light(7, 2, 10);
        ledger.owe(DeviceLedger::Lighting, DeviceLedger::valuesOf(wanted), DeviceLedger::valuesOf(LIGHT_INFO()));
        const bool killed = killedAtRename(rename, [&] {
            CDeviceProfileManage store;
            open(store);
            store.setSendDataToDevice(kKeyboard, ofType(7), textOf(wanted), ledger);
        });
        QVERIFY(killed);
        CDeviceProfileManage store;
        open(store);
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        const bool stored = mode->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode == 7;
        QCOMPARE(mode->ledger().isOwed(DeviceLedger::Lighting, 0), stored);
    }

    // A full disk: neither the settings nor the mark, on disk or in memory.
    void aFullDiskKeepsNeither()
    {
        CDeviceProfileManage store;
        open(store);
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        DeviceLedger ledger;
        ledger.read(DeviceLedger::Lighting, DeviceLedger::valuesOf(LIGHT_INFO()));
        ledger.owe(DeviceLedger::Lighting, DeviceLedger::valuesOf(light(7, 2, 10)),
                   DeviceLedger::valuesOf(LIGHT_INFO()));
        {
            UnwritableStore full(UnwritableStore::FullDisk, m_temp.filePath("Profile"), m_temp.path());
            QVERIFY(!store.setSendDataToDevice(kKeyboard, ofType(7), textOf(light(7, 2, 10)), ledger));
        }
        QVERIFY(store.lastError().failed());
        QVERIFY(mode->ledger() == DeviceLedger());
        QCOMPARE(int(mode->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode), 0);
        QCOMPARE(snapshot(m_temp.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestDeviceLedger)
#include "tst_deviceledger.moc"
