// The data the device pages ship with: the keyboard layout, the lighting mode list, their pictures,
// the style sheets of the three themes and the English texts of every id the pages show.

#include "paneldeck/pages/devicemodule.h"
#include "paneldeck/pages/keyfunctiontables.h"

#include "common/keytables.h"
#include "common/metatypes.h"
#include "glowforge/lighteffecttab.h"
#include "glowforge/vnlight.h"
#include "tempfolder.h"
#include "uitestenvironment.h"
#include "vnlanguagemanager.h"
#include "vnstyleqssui.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>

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

// The families of language text ids (the part before the first "_" or the whole first word): a
// literal of the program's sources that starts so is a text id the code may look up.
const QRegularExpression& textIdPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(kb_key|ms_key|light|keyset|othersetting|AxisSet|Advance|function_widget|macro|msg|rename_widget|"
        "test_widget|ScreenSet|menu_widget|profile_widget|set_widget|upgrade_widget|About|Quit|Default|Current|FN)"
        "_[^\\s\"]+$"));
    return pattern;
}

// Every text id written as a string literal in the program's own sources (not the tests, the
// benchmarks or the build trees), with the first file that holds it.
QMap<QString, QString> textIdsInSources()
{
    QMap<QString, QString> ids;
    const QDir root(QString::fromUtf8(CORVANE_SOURCE_DIR));
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        const QString top = relative.section(QLatin1Char('/'), 0, 0);
        if (top == QLatin1String("tests") || top == QLatin1String("bench") || top.startsWith(QLatin1String("build"))
            || top.startsWith(QLatin1Char('.')))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(file.readAll());
        // Character literals such as '"' would otherwise start a string.
        static const QRegularExpression character(QStringLiteral("'(?:[^'\\\\]|\\\\.)'"));
        text.remove(character);
        // An object name ("macro_name_label") is no text id, whatever family it looks like.
        static const QRegularExpression objectName(
            QStringLiteral("\\bsetObjectName\\(\\s*(?:QStringLiteral\\(|QLatin1String\\()?\"[^\"]*\""));
        text.remove(objectName);
        auto match = literal.globalMatch(text);
        while (match.hasNext()) {
            const QString value = match.next().captured(1);
            if (textIdPattern().match(value).hasMatch() && !ids.contains(value))
                ids.insert(value, relative);
        }
        // Whatever its family, a literal handed straight to a text lookup is a text id.
        static const QRegularExpression lookup(QStringLiteral(
            "\\b(?:uiText|getText)\\(\\s*(?:QStringLiteral\\(|QLatin1String\\(|QString::fromLatin1\\()?\"([^\"]+)\""));
        auto call = lookup.globalMatch(text);
        while (call.hasNext()) {
            const QString value = call.next().captured(1);
            if (!ids.contains(value))
                ids.insert(value, relative);
        }
    }
    return ids;
}

// The key positions of the shipped keyboard layout.
QList<int> layoutPositions()
{
    QList<int> positions;
    const QDomNodeList keys = readRoot(QStringLiteral("xml/RGB-87K-Keyboard-LCD.xml")).elementsByTagName(QStringLiteral("key"));
    for (int i = 0; i < keys.count(); ++i)
        positions << keys.at(i).toElement().attribute(QStringLiteral("key_index")).toInt();
    return positions;
}

// The ids and texts of a language file of the data folder, in file order; `duplicates` gets the ids
// named more than once.
QList<QPair<QString, QString>> languageTexts(const QString& file, QStringList* duplicates = nullptr)
{
    QList<QPair<QString, QString>> texts;
    QSet<QString> seen;
    const QDomElement root = readRoot(QStringLiteral("language/") + file);
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString id = e.attribute(QStringLiteral("id"));
        if (seen.contains(id) && duplicates)
            *duplicates << id;
        seen.insert(id);
        texts << qMakePair(id, e.attribute(QStringLiteral("value")));
    }
    return texts;
}

// The language list of the settings window: each entry's name and file.
QList<QPair<QString, QString>> languageList()
{
    QFile file(QDir(UiTestEnvironment::dataFolder()).filePath(QStringLiteral("language/LanguageConfig.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<QString, QString>> list;
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).object().value("LanguageList").toArray())
        list << qMakePair(entry.toObject().value("languageName").toString(), entry.toObject().value("languageFile").toString());
    return list;
}

bool holds(const std::vector<int32_t>& list, int position)
{
    return std::find(list.begin(), list.end(), position) != list.end();
}

bool holds(const std::vector<std::vector<int32_t>>& lists, int position)
{
    for (const auto& list : lists) {
        if (holds(list, position))
            return true;
    }
    return false;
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

    // Every key of the keyboard is walked by each default effect table, so no key of the picture
    // (or of the keyboard, in music mode) stays dark in the effects that walk that table.
    void everyLayoutKeyIsInTheDefaultEffectTables()
    {
        const LIGHT_EFFECT_TAB tab = glowforge::defaultLightEffectTab();
        const QList<int> positions = layoutPositions();
        QCOMPARE(positions.size(), 87);
        QList<int> notRotated, notInRings, notInColumns;
        for (int position : positions) {
            if (!holds(tab.rotateIndexTab, position))
                notRotated << position;
            if (!holds(tab.ringIndexTab, position))
                notInRings << position;
            if (!holds(tab.matrixIndexTab, position))
                notInColumns << position;
        }
        QCOMPARE(notRotated, QList<int>());
        QCOMPARE(notInRings, QList<int>());
        QCOMPARE(notInColumns, QList<int>());
    }

    // The same seen through the engine: one effect of each table lights every key.
    void everyLayoutKeyLightsUp_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("wave (columns)") << 0;
        QTest::newRow("vortex (rotation)") << 3;
        QTest::newRow("light (rings)") << 10;
    }

    void everyLayoutKeyLightsUp()
    {
        QFETCH(int, mode);
        corvane::registerRecordMetaTypes();
        VnLight light;
        light.onEffectTab(glowforge::defaultLightEffectTab());
        LIGHT_INFO info;
        info.byLedmode = static_cast<uint8_t>(mode);
        info.bylight = 4;
        info.by7color = 1;
        info.byfx = 1;
        light.onLightInfoChange(info);
        light.onUpdateLightColor();
        light.onUpdateLightAlpha();
        QSignalSpy frames(&light, SIGNAL(sgnLightData(QVector<LIGHT_COLOR>)));
        light.OnUpdateLightData();
        QCOMPARE(frames.count(), 1);
        const auto frame = frames.at(0).at(0).value<QVector<LIGHT_COLOR>>();
        QList<int> dark;
        for (int position : layoutPositions()) {
            const LIGHT_COLOR& c = frame.at(position);
            if (c.byAlpha == 0 || (c.byColorR | c.byColorG | c.byColorB) == 0)
                dark << position;
        }
        QCOMPARE(dark, QList<int>());

        // The picture of the keyboard lit by the effect, in each theme.
        const QDomElement root = readRoot(QStringLiteral("xml/RGB-87K-Keyboard-LCD.xml"));
        const QDomElement board = root.elementsByTagName(QStringLiteral("Keyboard")).at(0).toElement();
        const QSize size(board.attribute(QStringLiteral("rect_width")).toInt(), board.attribute(QStringLiteral("rect_height")).toInt());
        for (const QString& theme : UiTestEnvironment::themes()) {
            UiTestEnvironment env;
            env.setTheme(theme);
            DeviceModule picture;
            picture.resize(size);
            picture.setKeyLedUI(board.attribute(QStringLiteral("DevicePath")), size, root.elementsByTagName(QStringLiteral("key")));
            picture.setSelectView(SELECT_VIEW_LIGHT);
            picture.setLightColorData(frame);
            QVERIFY(UiTestEnvironment::showAndSave(&picture, QStringLiteral("effect-%1-%2").arg(mode).arg(theme)));
        }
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
                                      "deviceaxisset", "deviceadvance", "Vndeviceui", "settingwindow",
                                      "aboutwindow", "upgradewindow", "NoDeviceWidget", "selectdevice"})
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

    // Every style sheet is what its generator writes (scripts/make-*-styles.py): the three themes
    // stay alike, and a change made to one file by hand is caught.
    void styleSheetsAreThoseTheScriptsWrite()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        TempFolder copy;
        const QDir source(UiTestEnvironment::dataFolder() + QStringLiteral("/../scripts"));
        QDir target(copy.path());
        QVERIFY(target.mkpath(QStringLiteral("scripts")));
        for (const QString& name : source.entryList({QStringLiteral("*.py")}, QDir::Files))
            QVERIFY(QFile::copy(source.filePath(name), target.filePath(QStringLiteral("scripts/") + name)));
        for (const char* folder : {"data/images/setting", "data/images/control"})
            QVERIFY(target.mkpath(QString::fromLatin1(folder)));
        const QStringList generators{QStringLiteral("make-widget-styles.py"), QStringLiteral("make-window-styles.py"),
                                     QStringLiteral("make-settings-page-styles.py"),
                                     QStringLiteral("make-page-styles.py")};
        for (const QString& generator : generators) {
            QProcess run;
            run.setWorkingDirectory(target.filePath(QStringLiteral("scripts")));
            run.start(python, {generator});
            QVERIFY(run.waitForFinished(60000));
            QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                     qPrintable(generator + QLatin1Char(' ') + QString::fromLocal8Bit(run.readAllStandardError())));
        }
        for (const QString& theme : UiTestEnvironment::themes()) {
            const QDir shipped(UiTestEnvironment::dataFolder() + QStringLiteral("/UiResources/") + theme);
            const QDir written(target.filePath(QStringLiteral("data/UiResources/") + theme));
            const QStringList names = shipped.entryList({QStringLiteral("*.qss")}, QDir::Files);
            QCOMPARE(written.entryList({QStringLiteral("*.qss")}, QDir::Files), names);
            for (const QString& name : names) {
                QFile a(shipped.filePath(name));
                QFile b(written.filePath(name));
                QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
                QVERIFY2(a.readAll() == b.readAll(), qPrintable(theme + QLatin1Char('/') + name));
            }
        }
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

    // The texts the code looks up by a written id, wherever it does so: found in the sources, so a
    // message or a label built in code cannot go without its English text.
    void englishTextsOfTheSources()
    {
        const QMap<QString, QString> ids = textIdsInSources();
        // The scan sees the pages' own ids (a check that it reads the sources at all).
        QVERIFY(ids.contains(QStringLiteral("rename_widget_input_new_name")));
        QVERIFY(ids.contains(QStringLiteral("light_widget_speed")));
        QStringList missing;
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
            const QString text = english(it.key());
            if (text.trimmed().isEmpty() || text == it.key())
                missing << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
        }
        QCOMPARE(missing, QStringList());
    }

    // The nine languages of the settings window each have a file that names every id of the English
    // one (and no other), each with a text, and so every id the program looks up.
    void everyLanguageFile_data()
    {
        QTest::addColumn<QString>("file");
        const QList<QPair<QString, QString>> list = languageList();
        QStringList names;
        for (const auto& entry : list)
            names << entry.first;
        QCOMPARE(names, QString::fromUtf8("简体中文,English,日本語,Deutsch,Français,Italiano,Español,한국어,Українська").split(','));
        for (const auto& entry : list)
            QTest::newRow(qPrintable(entry.first)) << entry.second;
    }

    void everyLanguageFile()
    {
        QFETCH(QString, file);
        QVERIFY(!file.isEmpty());
        QVERIFY2(existsExactly(QStringLiteral("language/") + file), qPrintable(file));
        QStringList englishIds;
        for (const auto& text : languageTexts(QStringLiteral("English.xml")))
            englishIds << text.first;
        QStringList duplicates, ids, empty;
        QMap<QString, QString> texts;
        for (const auto& text : languageTexts(file, &duplicates)) {
            ids << text.first;
            texts.insert(text.first, text.second);
            if (text.second.trimmed().isEmpty())
                empty << text.first;
        }
        QCOMPARE(duplicates, QStringList());
        QCOMPARE(empty, QStringList());
        QCOMPARE(ids, englishIds);
        QStringList missing;
        const QMap<QString, QString> sourceIds = textIdsInSources();
        for (auto it = sourceIds.cbegin(); it != sourceIds.cend(); ++it) {
            if (!texts.contains(it.key()))
                missing << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
        }
        QCOMPARE(missing, QStringList());
        // The lighting page tells its mode buttons apart by their texts.
        QSet<QString> modes;
        const QDomNodeList infos = readRoot(QStringLiteral("xml/LedInfo.xml")).elementsByTagName(QStringLiteral("info"));
        for (int i = 0; i < infos.count(); ++i)
            modes.insert(texts.value(infos.at(i).toElement().attribute(QStringLiteral("name"))));
        QCOMPARE(modes.size(), infos.count());
        // The about window's version line names where the version goes.
        QVERIFY(texts.value(QStringLiteral("AP_version")).contains(QLatin1String("%1")));
    }

    // A file other than the English one is written in its own language: most of its texts that
    // are words differ from the English ones.
    void languageFilesAreTranslated_data()
    {
        QTest::addColumn<QString>("file");
        for (const auto& entry : languageList()) {
            if (entry.second != QLatin1String("English.xml"))
                QTest::newRow(qPrintable(entry.first)) << entry.second;
        }
    }

    void languageFilesAreTranslated()
    {
        QFETCH(QString, file);
        QMap<QString, QString> english;
        for (const auto& text : languageTexts(QStringLiteral("English.xml")))
            english.insert(text.first, text.second);
        int words = 0, same = 0;
        for (const auto& text : languageTexts(file)) {
            if (text.first.startsWith(QLatin1String("kb_key_")) || english.value(text.first).size() < 12)
                continue;
            ++words;
            if (text.second == english.value(text.first))
                ++same;
        }
        QVERIFY(words > 50);
        QVERIFY2(same * 10 < words, qPrintable(QStringLiteral("%1 of %2 left in English").arg(same).arg(words)));
        QCOMPARE(english.value(QStringLiteral("light_widget_music_grooves")), QString("Music rhythm"));
    }

    void musicRowIsChineseInTheChineseFile()
    {
        QMap<QString, QString> chinese;
        for (const auto& text : languageTexts(QStringLiteral("Chinese.xml")))
            chinese.insert(text.first, text.second);
        QCOMPARE(chinese.value(QStringLiteral("light_widget_music_grooves")), QString::fromUtf8("音乐律动"));
    }

    // The page host asks before it deletes a macro that keys still play.
    void englishTextsOfTheMacroWarning()
    {
        for (const char* id : {"msg_warning", "msg_haveKeySetMacro", "msg_ok", "msg_cancel"}) {
            const QString text = english(QString::fromLatin1(id));
            QVERIFY2(!text.trimmed().isEmpty() && text != QLatin1String(id), id);
        }
    }
};

QTEST_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
