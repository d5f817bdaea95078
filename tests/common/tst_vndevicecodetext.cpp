// Display texts of input codes: keyboard usages, modifier bits, mouse buttons and movements.

#include "common/corvane_types.h"
#include "vndevicecodetext.h"
#include "vnlanguagemanager.h"

#include <QtTest>

// Qt Test runs these slots in declaration order. The first slot relies on no language being
// loaded. codeText loads the English file on its first row, so every later slot sees English
// texts.
class TestVnDeviceCodeText : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing loaded yet, so every text is its id.
    void withoutLanguageTheIdComesBack();
    void everyDefaultKeyHasItsPositionName();
    void codeText_data();
    void codeText();
    void otherTextsAreEmpty();

private:
    // Every check goes through the one shared instance. The data rows call type 1 a key usage,
    // type 2 modifier bits, type 3 a mouse button, and types 4 and 5 the X and Y movements.
    std::string text(int type, int code) { return VnDeviceCodeText::getInstance()->getActionCodeText(type, code); }
};

void TestVnDeviceCodeText::withoutLanguageTheIdComesBack()
{
    // getInstance hands out a single object: two calls give the same pointer.
    QCOMPARE(VnDeviceCodeText::getInstance(), VnDeviceCodeText::getInstance());
    QCOMPARE(QString::fromStdString(text(1, 4)), QStringLiteral("kb_key_A"));
}

void TestVnDeviceCodeText::everyDefaultKeyHasItsPositionName()
{
    // The key a position sends by default reads as that position's key name.
    int checked = 0;
    // Walks every key position of the default table and counts each position it checks.
    for (int p = 0; p < KB_KEY_POSITION_COUNT; ++p) {
        const DEFAULT_KEY_ROW& row = DefaultKeyTable[p];
        // Skipped: rows that are not plain keys, and key rows that send neither a modifier nor a
        // usage.
        if (row.keyType != DEFAULT_KEY_TYPE_KEY || (row.modifier == 0 && row.usage == 0))
            continue;
        // With no language loaded a text comes back as its id, so a position's expected text is
        // its own id. The position named kb_key_K42 is the one exception and is expected to give
        // an empty string.
        const std::string expected = kbKeyPositionNames[p] == "kb_key_K42" ? std::string() : kbKeyPositionNames[p];
        // A row with a modifier is looked up as type 2 with its modifier bits, otherwise as type 1
        // with its usage; the modifier is used when both are set.
        const std::string shown = row.modifier ? text(2, row.modifier) : text(1, row.usage);
        QVERIFY2(shown == expected, qPrintable(QStringLiteral("position %1: %2").arg(p).arg(QString::fromStdString(shown))));
        ++checked;
    }
    // A changed table makes this total fail rather than letting skipped rows go unnoticed.
    QCOMPARE(checked, 132 - 11 - 2 - 5); // no key, the two Fn keys, the five macro keys
}

void TestVnDeviceCodeText::codeText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("id"); // empty: no text

    QTest::newRow("A") << 1 << 4 << "kb_key_A";
    QTest::newRow("Esc") << 1 << 41 << "kb_key_Esc";
    QTest::newRow("backslash") << 1 << 49 << "kb_key_|";
    QTest::newRow("semicolon") << 1 << 51 << "kb_key_;";
    QTest::newRow("keypad decimal") << 1 << 99 << "kb_key_Decimal";
    QTest::newRow("K45") << 1 << 100 << "kb_key_K45";
    QTest::newRow("application") << 1 << 101 << "kb_key_App";
    QTest::newRow("K151") << 1 << 144 << "kb_key_K151";
    QTest::newRow("K150") << 1 << 145 << "kb_key_K150";
    QTest::newRow("usage 50") << 1 << 50 << "";
    QTest::newRow("usage 104") << 1 << 104 << "";
    QTest::newRow("usage 0") << 1 << 0 << "";
    QTest::newRow("usage 146") << 1 << 146 << "";
    QTest::newRow("negative usage") << 1 << -4 << "";
    QTest::newRow("left Ctrl") << 2 << 1 << "kb_key_LCtrl";
    QTest::newRow("right Alt") << 2 << 64 << "kb_key_RAlt";
    QTest::newRow("right Win") << 2 << 128 << "kb_key_RWin";
    // Bits 1 and 2 together name no single modifier, so there is no text.
    QTest::newRow("two modifier bits") << 2 << 3 << "";
    // Under type 2 the code is read as a modifier bit even when it is also a key usage, so 4 gives
    // left Alt rather than the A key.
    QTest::newRow("modifier type with a usage") << 2 << 4 << "kb_key_LAlt";
    // The reverse does not hold: usage 128 under type 1 has no text, although 128 is the right Win
    // bit under type 2.
    QTest::newRow("key type with a modifier bit") << 1 << 128 << "";
    QTest::newRow("left button") << 3 << 0 << "ms_key_left";
    QTest::newRow("back button") << 3 << 4 << "ms_key_back";
    QTest::newRow("button 5") << 3 << 5 << "";
    QTest::newRow("button -1") << 3 << -1 << "";
    // For movements the code is not looked at: any value, even a negative one, gives the axis
    // text.
    QTest::newRow("X movement") << 4 << 12345 << "ms_key_x_key";
    QTest::newRow("Y movement") << 5 << -7 << "ms_key_y_key";
    QTest::newRow("type 0") << 0 << 4 << "";
    QTest::newRow("type 6") << 6 << 4 << "";
}

void TestVnDeviceCodeText::codeText()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(QString, id);
    // A function-local static loads the English file on the first data row only. It stays loaded
    // for the remaining rows and for otherTextsAreEmpty.
    static bool loaded = false;
    if (!loaded) {
        QVERIFY(VnLanguageManager::getInstance()->loadLanguage(QStringLiteral(CORVANE_BUILT_DATA_DIR "/language/English.xml")));
        loaded = true;
    }
    // The expected text comes from the language manager rather than being written out. An empty id
    // expects an empty string.
    const QString expected = id.isEmpty() ? QString() : VnLanguageManager::getInstance()->getText(id, QString());
    // A text that differs from its id proves the id exists in the shipped file; otherwise a
    // missing id would pass by echoing itself.
    QVERIFY(id.isEmpty() || expected != id);
    QCOMPARE(QString::fromStdString(text(type, code)), expected);
}

void TestVnDeviceCodeText::otherTextsAreEmpty()
{
    // After the English load, action-code texts are the displayed names, while the device-code
    // text of the same key is empty.
    QCOMPARE(QString::fromStdString(text(1, 4)), QStringLiteral("A"));
    QCOMPARE(QString::fromStdString(text(1, 41)), QStringLiteral("Esc"));
    QVERIFY(VnDeviceCodeText::getInstance()->getDeviceCodeText(1, 4).empty());
}

QTEST_GUILESS_MAIN(TestVnDeviceCodeText)
#include "tst_vndevicecodetext.moc"
