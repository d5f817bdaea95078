// The shared records: the equality of a keyboard identity, fields that start at zero even where the
// memory held something else, and the meta-type names that signal and slot signatures use.

#include "common/corvane_types.h"
#include "common/json/settingsjsonfields.h"
#include "common/metatypes.h"

#include "keyboardidentity.h"

#include <QtTest>

#include <cstring>
#include <new>
#include <type_traits>

namespace {

// Default-constructs the record in memory that held a pattern, as a stack or heap slot may.
template <class Record, class Check>
void inDirtyMemory(Check&& check)
{
    // Raw aligned bytes are filled with A5, so any field the constructor leaves unset reads as
    // nonzero.
    alignas(Record) unsigned char storage[sizeof(Record)];
    std::memset(storage, 0xA5, sizeof storage);
    // new Record without parentheses default-initializes, so any zero the check sees comes from
    // the record's own constructor or member initializers, not from value-initialization.
    Record* record = new (storage) Record;
    check(*record);
    // Placement new is paired with a manual destructor call and no delete, because the bytes live
    // on this function's stack.
    record->~Record();
}

// Matches std::vector only; any other type goes to the record branch of allZero.
template <class T>
struct IsList : std::false_type
{
};
template <class T>
struct IsList<std::vector<T>> : std::true_type
{
};

// True when every scalar of a settings record (nested records included) is zero and every list empty.
template <class T>
bool allZero(const T& value)
{
    // Integers must be 0 and vectors must be empty; any other type is walked through the fields
    // forEachField lists for it, recursing into nested records.
    if constexpr (std::is_integral_v<T>) {
        return value == 0;
    } else if constexpr (IsList<T>::value) {
        return value.empty();
    } else {
        bool zero = true;
        // The recursive call comes before && zero, so every field is still visited after a nonzero
        // one is found.
        corvane::json::forEachField<T>([&](const auto& field) { zero = allZero(value.*(field.member)) && zero; });
        return zero;
    }
}

template <class Record>
bool settingsRecordStartsAtZero()
{
    // Starts false, so the result is true only if the check actually ran.
    bool zero = false;
    inDirtyMemory<Record>([&zero](const Record& record) { zero = allZero(record); });
    return zero;
}

template <class Record>
bool bytesStartAtZero()
{
    bool zero = false;
    // For these records only the Data byte array is checked.
    inDirtyMemory<Record>([&zero](const Record& record) {
        zero = true;
        for (unsigned char byte : record.Data)
            zero = zero && byte == 0;
    });
    return zero;
}

} // namespace

// QtTest runs slots in the order declared, so registrationNamesEveryRecord runs before
// metaTypesUnderTheirExactNames_data, whose qMetaTypeId calls register each type.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    // Runs first, before any use of a record type in this test could register it on the side.
    void registrationNamesEveryRecord();
    void keyboardEquality_data();
    void keyboardEquality();
    void settingsRecordsStartAtZero();
    void deviceRecordsStartAtZero();
    void metaTypesUnderTheirExactNames_data();
    void metaTypesUnderTheirExactNames();
};

void TestRecords::keyboardEquality_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("otherCollections");
    QTest::addColumn<bool>("equal");

    // Compared with 0x3151/0x4015 "VORTANE ZUR 87".
    QTest::newRow("same") << 0x3151 << 0x4015 << "VORTANE ZUR 87" << false << true;
    // Equality ignores the collection list and the device nature: dropping a collection, setting
    // Present and a path, and changing the device type still compare equal.
    QTest::newRow("same ids, other collections and nature") << 0x3151 << 0x4015 << "VORTANE ZUR 87" << true << true;
    QTest::newRow("same ids, other identity text") << 0x3151 << 0x4015 << "VORTANE ZUR 98" << false << false;
    // The identity text is compared case-sensitively, so lower case counts as another keyboard.
    QTest::newRow("identity text differs in case") << 0x3151 << 0x4015 << "vortane zur 87" << false << false;
    QTest::newRow("other vendor") << 0x3152 << 0x4015 << "VORTANE ZUR 87" << false << false;
    QTest::newRow("other product") << 0x3151 << 0x4016 << "VORTANE ZUR 87" << false << false;
}

void TestRecords::keyboardEquality()
{
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(QString, id);
    QFETCH(bool, otherCollections);
    QFETCH(bool, equal);

    // Two collections give the other side one to drop.
    HID_DEVICE_LNFO known = keyboardIdentity(0x3151, 0x4015, "VORTANE ZUR 87");
    known.ColumList.resize(2);
    known.ColumList[0].Colum = 2;
    known.ColumList[1].Colum = 3;

    HID_DEVICE_LNFO other = keyboardIdentity(uint16_t(vendor), uint16_t(product), id.toUtf8().constData());
    // Copying the collections leaves the ids and the text as the only difference in rows that keep
    // the same collections.
    other.ColumList = known.ColumList;
    if (otherCollections) {
        other.ColumList.pop_back();
        other.ColumList[0].Present = 1;
        other.ColumList[0].Path = "/dev/hidraw3";
        other.DeviceNature.DeviceType = 1;
    }
    // Equality is checked in both directions and against !=, so the two operators can't disagree.
    QCOMPARE(known == other, equal);
    QCOMPARE(other == known, equal);
    QCOMPARE(known != other, !equal);
}

void TestRecords::settingsRecordsStartAtZero()
{
    // Each record is built in dirty memory and must read as all zero through its described fields,
    // with nested records and lists included.
    QVERIFY(settingsRecordStartsAtZero<DEVICE_HEAD_INFO>());
    QVERIFY(settingsRecordStartsAtZero<LIGHT_INFO>());
    QVERIFY(settingsRecordStartsAtZero<SYSTEM_DATA_INFO>());
    QVERIFY(settingsRecordStartsAtZero<DEVICE_DPI_INFO>());
    QVERIFY(settingsRecordStartsAtZero<DEVICE_DPI_SET_INFO>());
    QVERIFY(settingsRecordStartsAtZero<CUSTOM_KEY_COLOR>());
    QVERIFY(settingsRecordStartsAtZero<CUSTOM_MODE_COLOR_DATA>());
    QVERIFY(settingsRecordStartsAtZero<KEY_INFO>());
    QVERIFY(settingsRecordStartsAtZero<DEVICE_KEY_INFO>());
    QVERIFY(settingsRecordStartsAtZero<DEVICE_KEY_DATA>());
    QVERIFY(settingsRecordStartsAtZero<VN_MACRO_ACTION_INFO>());
    QVERIFY(settingsRecordStartsAtZero<VN_MACRO_DEVICE_DATA_INFO>());
    QVERIFY(settingsRecordStartsAtZero<DEVICE_DATA_INFO>());
}

void TestRecords::deviceRecordsStartAtZero()
{
    // These records are checked field by field, reserved fields included, and the path string must
    // be empty.
    inDirtyMemory<HID_COLUM_INFO>([](const HID_COLUM_INFO& c) {
        QVERIFY(c.VendorId == 0 && c.ProductId == 0 && c.Reserved1 == 0 && c.Colum == 0 && c.LinkType == 0);
        QVERIFY(c.Reserved2 == 0 && c.Present == 0 && c.UsagePage == 0 && c.Usage == 0 && c.ReleaseNumber == 0);
        QVERIFY(c.Path.empty());
    });
    // The file record must start with no config items and with a nested identity that has zero ids
    // and type and an empty id text and collection list.
    inDirtyMemory<HID_DEVICE_FIlE_LNFO>([](const HID_DEVICE_FIlE_LNFO& f) {
        QVERIFY(f.ConfigHead.ItemList.empty());
        QVERIFY(f.DeviceInfo.VendorId == 0 && f.DeviceInfo.ProductId == 0);
        QVERIFY(f.DeviceInfo.DeviceNature.DeviceType == 0 && f.DeviceInfo.DeviceNature.DeviceSubType == 0);
        QVERIFY(f.DeviceInfo.DeviceId.empty() && f.DeviceInfo.ColumList.empty());
    });
    inDirtyMemory<HID_CONFIG_ITEM>([](const HID_CONFIG_ITEM& i) {
        QVERIFY(i.Name.empty() && i.Value1 == 0 && i.Value2 == 0 && i.Value3 == 0);
    });
    inDirtyMemory<HID_SYNC_INFO>([](const HID_SYNC_INFO& s) { QVERIFY(s.CodeL == 0 && s.CodeH == 0); });
    inDirtyMemory<HID_24G_POWER_INFO>([](const HID_24G_POWER_INFO& p) {
        QVERIFY(p.PowerLevel == 0 && p.PowerState == 0);
    });
    inDirtyMemory<DEVICE_KEY_SYNC_INFO>([](const DEVICE_KEY_SYNC_INFO& k) {
        QVERIFY(k.KeyPosition == 0 && k.Pressed == 0 && k.KeyKind == 0);
    });
    inDirtyMemory<DEVICE_AXISKEY_SYNC_INFO>([](const DEVICE_AXISKEY_SYNC_INFO& a) {
        QVERIFY(a.KeyPosition == 0 && a.Travel == 0);
    });
    inDirtyMemory<deviceDataInfo>([](const deviceDataInfo& d) { QVERIFY(d.DataType == 0 && d.DataValue == 0); });
    inDirtyMemory<LIGHT_COLOR>([](const LIGHT_COLOR& l) {
        QVERIFY(l.byColorR == 0 && l.byColorG == 0 && l.byColorB == 0 && l.byAlpha == 0);
    });
    inDirtyMemory<LCD_TIME>([](const LCD_TIME& t) { QVERIFY(t.byHour == 0 && t.byMinute == 0 && t.bySecond == 0); });
    inDirtyMemory<LCD_DATE>([](const LCD_DATE& d) {
        QVERIFY(d.byYearHigh == 0 && d.byYearLow == 0 && d.byMonth == 0 && d.byDay == 0);
    });
    inDirtyMemory<RedioInfo>([](const RedioInfo& r) { QVERIFY(r.byStart == 0 && r.byFlag == 0); });
    QVERIFY(bytesStartAtZero<HID_BASIC_INFO>());
    QVERIFY(bytesStartAtZero<DEVICE_SET_INFO>());
    // Pins the payload array lengths, so a resized array fails here and not only in the zero
    // check.
    QCOMPARE(int(sizeof(HID_BASIC_INFO::Data)), 57);
    QCOMPARE(int(sizeof(DEVICE_SET_INFO::Data)), 56);
}

void TestRecords::registrationNamesEveryRecord()
{
    // The names are matched exactly as written here, letter case included, and the frame type
    // under its spelled-out template name.
    const char* const names[] = {"HID_DEVICE_LNFO", "HID_DEVICE_FIlE_LNFO", "HID_SYNC_INFO", "HID_24G_POWER_INFO",
                                 "DEVICE_CONNECTION_STATUS", "DEVICE_KEY_SYNC_INFO", "DEVICE_AXISKEY_SYNC_INFO",
                                 "deviceDataInfo", "LIGHT_INFO", "SYSTEM_DATA_INFO", "CUSTOM_MODE_COLOR_DATA",
                                 "DEVICE_KEY_DATA", "DEVICE_DATA_INFO", "VN_MACRO_ACTION_INFO",
                                 "VN_MACRO_DEVICE_DATA_INFO", "QVector<LIGHT_COLOR>", "LCD_TIME", "LCD_DATE",
                                 "RedioInfo", "showChildWindow", "selectView"};
    for (const char* name : names)
        QVERIFY2(QMetaType::type(name) == QMetaType::UnknownType, name);
    corvane::registerRecordMetaTypes();
    // After a single call every name must resolve.
    for (const char* name : names)
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
}

void TestRecords::metaTypesUnderTheirExactNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("HID_DEVICE_LNFO") << QByteArray("HID_DEVICE_LNFO") << qMetaTypeId<HID_DEVICE_LNFO>();
    QTest::newRow("HID_DEVICE_FIlE_LNFO") << QByteArray("HID_DEVICE_FIlE_LNFO") << qMetaTypeId<HID_DEVICE_FIlE_LNFO>();
    QTest::newRow("HID_SYNC_INFO") << QByteArray("HID_SYNC_INFO") << qMetaTypeId<HID_SYNC_INFO>();
    QTest::newRow("HID_24G_POWER_INFO") << QByteArray("HID_24G_POWER_INFO") << qMetaTypeId<HID_24G_POWER_INFO>();
    QTest::newRow("DEVICE_CONNECTION_STATUS")
        << QByteArray("DEVICE_CONNECTION_STATUS") << qMetaTypeId<DEVICE_CONNECTION_STATUS>();
    QTest::newRow("DEVICE_KEY_SYNC_INFO") << QByteArray("DEVICE_KEY_SYNC_INFO") << qMetaTypeId<DEVICE_KEY_SYNC_INFO>();
    QTest::newRow("DEVICE_AXISKEY_SYNC_INFO")
        << QByteArray("DEVICE_AXISKEY_SYNC_INFO") << qMetaTypeId<DEVICE_AXISKEY_SYNC_INFO>();
    QTest::newRow("deviceDataInfo") << QByteArray("deviceDataInfo") << qMetaTypeId<deviceDataInfo>();
    QTest::newRow("LIGHT_INFO") << QByteArray("LIGHT_INFO") << qMetaTypeId<LIGHT_INFO>();
    QTest::newRow("SYSTEM_DATA_INFO") << QByteArray("SYSTEM_DATA_INFO") << qMetaTypeId<SYSTEM_DATA_INFO>();
    QTest::newRow("CUSTOM_MODE_COLOR_DATA")
        << QByteArray("CUSTOM_MODE_COLOR_DATA") << qMetaTypeId<CUSTOM_MODE_COLOR_DATA>();
    QTest::newRow("DEVICE_KEY_DATA") << QByteArray("DEVICE_KEY_DATA") << qMetaTypeId<DEVICE_KEY_DATA>();
    QTest::newRow("DEVICE_DATA_INFO") << QByteArray("DEVICE_DATA_INFO") << qMetaTypeId<DEVICE_DATA_INFO>();
    QTest::newRow("VN_MACRO_ACTION_INFO") << QByteArray("VN_MACRO_ACTION_INFO") << qMetaTypeId<VN_MACRO_ACTION_INFO>();
    QTest::newRow("VN_MACRO_DEVICE_DATA_INFO")
        << QByteArray("VN_MACRO_DEVICE_DATA_INFO") << qMetaTypeId<VN_MACRO_DEVICE_DATA_INFO>();
    QTest::newRow("lighting frame") << QByteArray("QVector<LIGHT_COLOR>") << qMetaTypeId<QVector<LIGHT_COLOR>>();
    QTest::newRow("LCD_TIME") << QByteArray("LCD_TIME") << qMetaTypeId<LCD_TIME>();
    QTest::newRow("LCD_DATE") << QByteArray("LCD_DATE") << qMetaTypeId<LCD_DATE>();
    QTest::newRow("RedioInfo") << QByteArray("RedioInfo") << qMetaTypeId<RedioInfo>();
    QTest::newRow("showChildWindow") << QByteArray("showChildWindow") << qMetaTypeId<showChildWindow>();
    QTest::newRow("selectView") << QByteArray("selectView") << qMetaTypeId<selectView>();
}

void TestRecords::metaTypesUnderTheirExactNames()
{
    QFETCH(QByteArray, name);
    QFETCH(int, id);
    // A second call must change nothing, the ids included.
    corvane::registerRecordMetaTypes();
    corvane::registerRecordMetaTypes(); // twice is harmless
    // The id found by name must be the same id the template gives.
    QCOMPARE(QMetaType::type(name.constData()), id);
    QVERIFY(QMetaType::isRegistered(id));
    // A queued signal carries it by value: the type can be created and copied by id.
    void* made = QMetaType::create(id);
    QVERIFY(made);
    // Frees the instance created above through the same id.
    QMetaType::destroy(id, made);
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
