// The data the device pages ship with: the keyboard layout, the lighting mode list, their pictures,
// the style sheets of the three themes and the English texts of every id the pages show.

#include "paneldeck/pages/keyfunctiontables.h"

#include "common/keytables.h"
#include "uitestenvironment.h"
#include "vnlanguagemanager.h"
#include "vnstyleqssui.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// Whether a path below the data folder exists with exactly this spelling, letter case included.
bool existsExactly(QString path)
{
    if (path.startsWith(QLatin1String("./")))
        path = path.mid(2);
    QDir dir(UiTestEnvironment::dataFolder());
    const QStringList parts = path.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (!entries.contains(parts.at(i)))
            return false;
        if (i + 1 < parts.size() && !dir.cd(parts.at(i)))
            return false;
    }
    return true;
}

QDomElement readRoot(const QString& relative)
{
    QFile file(QDir(UiTestEnvironment::dataFolder()).filePath(relative));
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return QDomElement();
    return doc.documentElement();
}

QStringList styleUrls(const QString& sheet)
{
    QStringList urls;
    auto it = QRegularExpression(QStringLiteral("url\\(\\s*\"?([^)\"\\s]+)\"?\\s*\\)")).globalMatch(sheet);
    while (it.hasNext())
        urls << it.next().captured(1);
    return urls;
}

QString english(const QString& id)
{
    return VnLanguageManager::getInstance()->getText(id, QString());
}

// Every id the selector bar, the keyboard picture and the lighting page look up themselves.
QStringList pageTextIds()
{
    QStringList ids{"function_widget_light", "function_widget_key", "function_widget_advance",
                    "function_widget_keyTravel", "function_widget_macro", "function_widget_other",
                    "function_widget_picture", "Default_Text", "Current_Text", "light_widget_mode_text",
                    "light_widget_light", "light_widget_speed", "light_widget_slow", "light_widget_middle",
                    "light_widget_quick", "light_widget_direction", "light_widget_7Color", "light_widget_jianbian",
                    "light_mode_custom", "light_widget_color", "light_widget_right", "light_widget_left",
                    "light_widget_down", "light_widget_up", "light_widget_contrarotate",
                    "light_widget_clockwiserotation", "light_widget_out", "light_widget_inner"};
    // The key assignment, other settings, travel and advanced keys pages and the keyboard's page.
    ids << QStringList{"keyset_widget_redo", "keyset_widget_undo", "keyset_widget_basekey", "keyset_widget_mutimedia",
                       "keyset_widget_system", "keyset_widget_combokey", "keyset_widget_officekey",
                       "keyset_widget_mousekey", "keyset_widget_macro", "keyset_widget_default", "keyset_widget_save",
                       "othersetting_widget_allkey", "othersetting_widget_2_4g_off_light",
                       "othersetting_widget_2_4g_sleep", "othersetting_widget_off_light", "othersetting_widget_winlock",
                       "othersetting_widget_ble_off_light", "othersetting_widget_ble_sleep",
                       "othersetting_widget_key_sensitivity", "othersetting_widget_height", "othersetting_widget_low",
                       "othersetting_widget_costom", "AxisSet_widget_trip", "AxisSet_widget_start_test",
                       "AxisSet_widget_stop_test", "AxisSet_widget_Enter_cali", "AxisSet_widget_Exit_cali",
                       "AxisSet_widget_Global_trigger", "AxisSet_widget_Global_details", "AxisSet_widget_Global_rese",
                       "AxisSet_widget_Rese_details", "AxisSet_widget_Continue_rese", "AxisSet_widget_Continue_explain",
                       "AxisSet_widget_Continue_Trigger", "AxisSet_widget_Continue_details", "Advance_widget_DKS",
                       "Advance_widget_label_DKS", "Advance_widget_MT", "Advance_widget_label_MT", "Advance_widget_TGL",
                       "Advance_widget_label_TGL", "Advance_widget_default", "Advance_widget_save", "Default_key_Text",
                       "FN_key_Text"};
    // The names the keyboard picture gives key functions.
    for (int i = 0; i < KEY_SET_BASE_KEY_COUNT; ++i)
        ids << QString::fromStdString(kbKeyCodeNames[i]);
    for (int i = 0; i < KEY_SET_SYSTEM_KEY_COUNT; ++i)
        ids << QString::fromStdString(kbKeyCodeNames[KEY_SET_SYSTEM_NAME_ROW + i]);
    for (int i = 0; i < KEY_SET_MEDIA_KEY_COUNT; ++i)
        ids << QString::fromStdString(kbMediaKeyNames[i]);
    for (int i = 0; i < KEY_SET_OFFICE_KEY_COUNT; ++i)
        ids << QString::fromStdString(kbOfficeKeyNames[i]);
    for (int i = 0; i < KEY_SET_MOUSE_KEY_COUNT; ++i)
        ids << QString::fromStdString(msKeyNames[i]);
    return ids;
}

} // namespace

class TestShippedData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(VnLanguageManager::getInstance()->loadLanguage(UiTestEnvironment::dataFolder()
                                                               + QStringLiteral("/language/English.xml")));
    }

    void keyboardLayout()
    {
        const QDomElement root = readRoot(QStringLiteral("xml/RGB-87K-Keyboard-LCD.xml"));
        QVERIFY(!root.isNull());
        const QDomNodeList boards = root.elementsByTagName(QStringLiteral("Keyboard"));
        QCOMPARE(boards.count(), 1);
        const QDomElement board = boards.at(0).toElement();
        const int width = board.attribute(QStringLiteral("rect_width")).toInt();
        const int height = board.attribute(QStringLiteral("rect_height")).toInt();
        QVERIFY(width > 0 && width <= 1271);
        QVERIFY(height > 0 && height <= 411);
        QVERIFY2(existsExactly(board.attribute(QStringLiteral("DevicePath"))), qPrintable(board.attribute("DevicePath")));

        const QDomNodeList keys = root.elementsByTagName(QStringLiteral("key"));
        QCOMPARE(keys.count(), 87);
        QSet<int> positions;
        bool hasFn = false;
        for (int i = 0; i < keys.count(); ++i) {
            const QDomElement key = keys.at(i).toElement();
            bool ok = false;
            const int position = key.attribute(QStringLiteral("key_index")).toInt(&ok);
            QVERIFY(ok);
            QVERIFY(position >= 0 && position < 123);
            positions.insert(position);
            const QRect rect(key.attribute("rect_left").toInt(), key.attribute("rect_top").toInt(),
                             key.attribute("rect_width").toInt(), key.attribute("rect_height").toInt());
            QVERIFY(QRect(0, 0, width, height).contains(rect));
            QVERIFY(!key.attribute(QStringLiteral("name")).isEmpty());
            const QString keyName = english(QString::fromStdString(kbKeyPositionNames[position]));
            QVERIFY2(!keyName.startsWith(QLatin1String("kb_key_")), qPrintable(keyName));
            hasFn = hasFn || keyName == QLatin1String("Fn");
        }
        QCOMPARE(positions.size(), 87);
        // The Fn key sits on the bottom row (positions 110..131 and the left Fn at 109).
        QVERIFY(hasFn);
        QVERIFY(positions.contains(109) || positions.contains(115));
    }

    void lightingModeList()
    {
        const QDomElement root = readRoot(QStringLiteral("xml/LedInfo.xml"));
        QVERIFY(!root.isNull());
        const QDomElement light = root.elementsByTagName(QStringLiteral("light")).at(0).toElement();
        QCOMPARE(light.attribute(QStringLiteral("brightness_max")), QString("4"));
        QCOMPARE(light.attribute(QStringLiteral("speed_max")), QString("4"));
        QCOMPARE(light.attribute(QStringLiteral("fx_max")), QString("1"));

        const QDomNodeList infos = root.elementsByTagName(QStringLiteral("info"));
        QCOMPARE(infos.count(), 20); // modes 0..18, then music
        QStringList texts;
        for (int i = 0; i < infos.count(); ++i) {
            const QDomElement info = infos.at(i).toElement();
            QVERIFY2(existsExactly(info.attribute(QStringLiteral("iconPath"))), qPrintable(info.attribute("iconPath")));
            const QString id = info.attribute(QStringLiteral("name"));
            const QString text = english(id);
            QVERIFY2(!id.isEmpty() && text != id && !text.isEmpty(), qPrintable(id));
            texts << text;
        }
        QCOMPARE(infos.at(17).toElement().attribute("name"), QString("light_mode_custom"));
        QCOMPARE(infos.at(18).toElement().attribute("name"), QString("light_mode_off"));
        QCOMPARE(infos.at(19).toElement().attribute("name"), QString("light_mode_music"));
        // The page tells the mode buttons apart by their texts.
        QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), texts.size());
    }

    void styleSheets_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("style");
        for (const QString& theme : UiTestEnvironment::themes()) {
            for (const char* style : {"devicefuncbut", "devicemodule", "devicelight", "devicekeyset", "deviceother",
                                      "deviceaxisset", "deviceadvance", "Vndeviceui"})
                QTest::newRow(qPrintable(theme + "/" + style)) << theme << QString::fromLatin1(style);
        }
    }

    void styleSheets()
    {
        QFETCH(QString, theme);
        QFETCH(QString, style);
        const QString relative = QStringLiteral("UiResources/%1/%2.qss").arg(theme, style);
        QVERIFY(existsExactly(relative));
        QFile file(QDir(UiTestEnvironment::dataFolder()).filePath(relative));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString sheet = QString::fromLatin1(file.readAll());
        QVERIFY(!sheet.trimmed().isEmpty());
        for (const QString& url : styleUrls(sheet))
            QVERIFY2(existsExactly(url), qPrintable(url));
    }

    void picturesNamedByThePages()
    {
        QVERIFY(existsExactly(QStringLiteral("./images/control/fx.png")));
        QVERIFY(!QImage(QDir(UiTestEnvironment::dataFolder()).filePath("images/control/fx.png")).isNull());
        QVERIFY(!QImage(QDir(UiTestEnvironment::dataFolder()).filePath("images/control/palette.svg")).isNull());
        QVERIFY(!QImage(QDir(UiTestEnvironment::dataFolder()).filePath("images/keyboard/RGB-87K-Keyboard-LCD.svg")).isNull());
        // The battery indicator of a keyboard on the receiver.
        for (const char* picture : {"charged_25", "charged_50", "charged_75", "charged_100", "charging"}) {
            const QString path = QStringLiteral("./images/battery/%1.png").arg(QLatin1String(picture));
            QVERIFY2(existsExactly(path), qPrintable(path));
            QVERIFY(!QImage(QDir(UiTestEnvironment::dataFolder()).filePath(path)).isNull());
        }
    }

    void englishTexts()
    {
        QStringList missing;
        for (const QString& id : pageTextIds()) {
            const QString text = english(id);
            if (text.trimmed().isEmpty() || text == id)
                missing << id;
        }
        QCOMPARE(missing, QStringList());
    }
};

QTEST_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
