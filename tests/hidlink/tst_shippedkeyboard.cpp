// The emulated keyboard that stands for the shipped one is the keyboard the shipped data
// describes: the ids and collections of the device list, the keys of the layout file (found by
// the device library at their positions, none more), its macro memory and the lighting it starts
// with.

#include "emulatedkeyboard.h"

#include "common/metatypes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

using namespace hidtest;

namespace {

const QString DataFolder = QStringLiteral(CORVANE_SOURCE_DIR "/data/");

// The key positions the shipped layout draws.
QSet<int> layoutPositions()
{
    QSet<int> positions;
    QFile file(DataFolder + "xml/RGB-87K-Keyboard-LCD.xml");
    if (!file.open(QIODevice::ReadOnly))
        return positions;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("key"))
            positions << xml.attributes().value("key_index").toInt();
    }
    return positions;
}

int hexValue(const QJsonValue& value)
{
    return value.toString().toInt(nullptr, 16);
}

} // namespace

class TestShippedKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
    }

    void idsAndCollectionsAreThoseOfTheDeviceList()
    {
        QFile file(DataFolder + "config/DeviceList.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject keyboard = QJsonDocument::fromJson(file.readAll()).object().value("DeviceList").toArray().at(0).toObject();
        QCOMPARE(hexValue(keyboard.value("VendorId")), int(emu::shipped::VendorId));
        QCOMPARE(hexValue(keyboard.value("ProductId")), int(emu::shipped::ProductId));
        QCOMPARE(int(emu::shipped::keyboard().vendorId), int(emu::shipped::VendorId));
        QCOMPARE(int(emu::shipped::receiver().productId), int(emu::shipped::ReceiverProductId));
        const std::vector<emu::CollectionConfig> collections = emu::defaultCollections();
        int compared = 0;
        for (const QJsonValue& entry : keyboard.value("ColumList").toArray()) {
            const QJsonObject c = entry.toObject();
            QCOMPARE(hexValue(c.value("ProductId")), int(c.value("LinkType").toInt() == 1 ? emu::shipped::ProductId
                                                                                          : emu::shipped::ReceiverProductId));
            for (const emu::CollectionConfig& known : collections) {
                if (known.colum != c.value("Colum").toInt())
                    continue;
                QCOMPARE(hexValue(c.value("UsagePage")), int(known.usagePage));
                QCOMPARE(hexValue(c.value("Usage")), int(known.usage));
                ++compared;
            }
        }
        QCOMPARE(compared, 6);
    }

    // Read by the device library, the keyboard has exactly the keys its layout draws, at their
    // positions, and reports its macro memory.
    void keysAreThoseOfTheLayout()
    {
        const QSet<int> drawn = layoutPositions();
        QCOMPARE(drawn.size(), emu::shipped::KeyCount);
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::Hidraw, false, emu::shipped::memory());
        TestDevice device;
        openDevice(device, deviceInfoFor(k.keyboardId, 0));
        QCOMPARE(int(device.GetDeviceBasicInfo().KeyCount()), emu::shipped::KeyCount);
        QCOMPARE(int(device.GetDeviceBasicInfo().MacroPages()), emu::shipped::MacroPages);
        QSet<int> found;
        QSet<int> indices;
        for (int position = 0; position < VnHidDevice::KeyPositionCount; ++position) {
            const int index = device.keyIndexOf(position);
            if (index == VnHidDevice::NoKey)
                continue;
            found << position;
            indices << index;
        }
        QCOMPARE(found, drawn);
        QCOMPARE(indices.size(), emu::shipped::KeyCount); // every key of the keyboard stands somewhere
    }

    void startsWithTheWaveAtFullBrightness()
    {
        const emu::KeyboardMemory memory = emu::shipped::memory();
        const emu::Lighting lighting = emu::lightingOf(memory);
        QCOMPARE(lighting.mode, 0);
        QCOMPARE(lighting.brightness, 4);
        QCOMPARE(lighting.speed, 2);
        QCOMPARE(int(memory.function[emu::function::SpeedDown]), 2);
        QCOMPARE(int(memory.macro.size()), emu::shipped::MacroPages * 256);
        QVERIFY(memory.keys(9) == memory.defaultKeys());
    }
};

QTEST_GUILESS_MAIN(TestShippedKeyboard)
#include "tst_shippedkeyboard.moc"
