// What deleting a macro does to a key table: keys that played it get their default function back,
// keys playing a later macro follow it down one index, every other key stays as it is.

#include "common/macrokeys.h"

#include <QtTest>

namespace {

KEY_INFO keyInfo(int index, int type, int low, int high)
{
    KEY_INFO key;
    key.KeyIndex = index;
    key.KeyType = type;
    key.KeyCodel = low;
    key.KeyCodeh = high;
    return key;
}

// "type low high" of a key.
QString describe(const KEY_INFO& key)
{
    return QString("%1 %2 %3").arg(key.KeyType).arg(key.KeyCodel).arg(key.KeyCodeh);
}

} // namespace

class TestMacroKeys : public QObject
{
    Q_OBJECT

private slots:
    void renumberAfterMacroDeletion_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("macro"); // the key's low code: the macro index for a macro key
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("changed");
        // The key's default function is the key with usage 0x2C.
        const QString reset = "16 0 44";
        QTest::newRow("plays a macro below the deleted one") << int(KEY_TYPE_MACRO_MODE) << 2 << 3 << "80 2 1" << false;
        QTest::newRow("plays the deleted macro") << int(KEY_TYPE_MACRO_MODE) << 3 << 3 << reset << true;
        QTest::newRow("plays the macro above it") << int(KEY_TYPE_MACRO_MODE) << 4 << 3 << "80 3 1" << true;
        QTest::newRow("plays a macro far above it") << int(KEY_TYPE_MACRO_MODE) << 200 << 3 << "80 199 1" << true;
        QTest::newRow("plays the deleted macro n times") << int(KEY_TYPE_MACRO_COUNT) << 3 << 3 << reset << true;
        QTest::newRow("plays a later macro n times") << int(KEY_TYPE_MACRO_COUNT) << 7 << 3 << "81 6 1" << true;
        QTest::newRow("plays macro 0, deleted") << int(KEY_TYPE_MACRO_MODE) << 0 << 0 << reset << true;
        QTest::newRow("plays macro 1, macro 0 deleted") << int(KEY_TYPE_MACRO_MODE) << 1 << 0 << "80 0 1" << true;
        QTest::newRow("a key, its code above the index") << int(KEY_TYPE_KEY) << 9 << 3 << "16 9 1" << false;
        QTest::newRow("a key, its code at the index") << int(KEY_TYPE_KEY) << 3 << 3 << "16 3 1" << false;
        QTest::newRow("a combination above the index") << int(KEY_TYPE_COMBINATION) << 5 << 3 << "112 5 1" << false;
        QTest::newRow("a consumer control at the index") << int(KEY_TYPE_CONSUMER) << 3 << 3 << "32 3 1" << false;
    }

    void renumberAfterMacroDeletion()
    {
        QFETCH(int, type);
        QFETCH(int, macro);
        QFETCH(int, deleted);
        QFETCH(QString, after);
        QFETCH(bool, changed);
        DEVICE_KEY_DATA keys;
        DEVICE_KEY_INFO entry;
        entry.KeyData = keyInfo(7, type, macro, 1);
        entry.DefaultKeyData = keyInfo(7, KEY_TYPE_KEY, 0, 0x2C);
        keys.DeviceKeyDataInfo.push_back(entry);
        // A key beside it that plays no macro is never touched.
        DEVICE_KEY_INFO plain;
        plain.KeyData = keyInfo(8, KEY_TYPE_KEY, 0, 0x04);
        plain.DefaultKeyData = keyInfo(8, KEY_TYPE_KEY, 0, 0x05);
        keys.DeviceKeyDataInfo.push_back(plain);

        QCOMPARE(corvane::renumberAfterMacroDeletion(keys, deleted), changed);
        QCOMPARE(describe(keys.DeviceKeyDataInfo.at(0).KeyData), after);
        QCOMPARE(keys.DeviceKeyDataInfo.at(0).KeyData.KeyIndex, 7);
        QCOMPARE(describe(keys.DeviceKeyDataInfo.at(0).DefaultKeyData), QString("16 0 44"));
        QCOMPARE(describe(keys.DeviceKeyDataInfo.at(1).KeyData), QString("16 0 4"));
    }
};

QTEST_GUILESS_MAIN(TestMacroKeys)
#include "tst_macrokeys.moc"
