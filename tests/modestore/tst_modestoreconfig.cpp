// The store's folders, the device list and the language list.

#include "common/regularfile.h"
#include "modestore/cconfigfilepath.h"
#include "modestore/cdeviceconfigdata.h"
#include "modestore/clanguageconfigfile.h"

#include "tempfolder.h"

#include <QtTest>

#include <memory>

// Registers std::string with Qt's meta-type system so that values of it can be held in a QVariant.
Q_DECLARE_METATYPE(std::string)

namespace {

// What CConfigFilePath gave before the QCoreApplication existed (filled by main).
struct EarlyPaths
{
    // Each field holds one getter's result from the CConfigFilePath that main builds before
    // QCoreApplication exists; foldersWithoutTheApplication compares them with a fresh object
    // built later.
    std::string data;
    std::string uiResources;
    std::string profile;
    std::string deviceData;
    std::string userConfig;
    std::string languageFile;
    // The result of getDeviceConfigFilePath; the test expects two paths: the shipped list under
    // the data folder first, then the user's list under the user config folder.
    std::vector<std::string> deviceLists;
};
// Filled once in main by aggregate initialization, so the order of the fields above must match the
// order of the getters there. Swapping two fields would assign the wrong paths without any error.
EarlyPaths g_early;
// Created in main before any path is read, and reset only after every test has run, because the
// tests compare against paths inside it.
std::unique_ptr<TempFolder> g_home;

// Opens the top-level object and its DeviceList array; callers append entries and close the text
// with "]}".
const QByteArray kHead = R"({"DeviceList": [)";

// One keyboard entry of a device list with a field replaced or removed ("-" removes it).
QByteArray keyboardEntry(const QString& field = QString(), const QString& value = QString())
{
    // The defaults make one usable keyboard with one collection. Values are raw JSON text, so
    // strings carry their own quotes. QMap keeps its keys sorted, so members come out as
    // ColumList, DeviceId, DeviceType, ProductId, VendorId, whatever the order here.
    QMap<QString, QString> fields{
        { "DeviceId", "\"KB-1\"" }, { "VendorId", "\"0x3151\"" }, { "ProductId", "\"0x0920\"" }, { "DeviceType", "0" },
        { "ColumList", R"([{"VendorId": "0x3151", "ProductId": "0x0920", "Colum": 2, "LinkType": 1, "UsagePage": "0xFF02", "Usage": 2}])" },
    };
    // An empty field name keeps the defaults. A value of "-" drops the member; any other value
    // replaces or adds it verbatim, so keyboardEntry("ProductId", "-1") gives "ProductId": -1 as a
    // bare number.
    if (!field.isEmpty()) {
        if (value == "-")
            fields.remove(field);
        else
            fields[field] = value;
    }
    // Builds "\"key\": value" pairs, joins them with ", " and wraps them in braces, giving one
    // object such as {"ColumList": [...], "DeviceId": "KB-1", ...}.
    QStringList members;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        members << QString("\"%1\": %2").arg(it.key(), it.value());
    return "{" + members.join(", ").toUtf8() + "}";
}

// One collection object with fixed ids and Usage 2. colum, link and usagePage go in as raw JSON,
// so a string usage page needs its own quotes, as the default "\"0xFF02\"" has, while "70000"
// gives a bare number.
QByteArray collection(const QString& colum, const QString& link, const QString& usagePage = "\"0xFF02\"")
{
    return QString(R"({"VendorId": "0x3151", "ProductId": "0x0920", "Colum": %1, "LinkType": %2, "UsagePage": %3, "Usage": 2})")
        .arg(colum, link, usagePage)
        .toUtf8();
}

} // namespace

// QTest runs each private slot as a test, calling init before each one. Slots ending in _data
// supply the rows for the slot of the same name.
class TestModeStoreConfig : public QObject
{
    Q_OBJECT

private:
    // One folder shared by every test in this object, so files written by one test remain for the
    // tests that follow.
    TempFolder m_temp;

private slots:
    // Clears the three overrides before each test, so the values that foldersFromTheEnvironment
    // sets do not leak into later tests.
    void init()
    {
        qunsetenv("CORVANE_DATA_DIR");
        qunsetenv("CORVANE_USER_DATA_DIR");
        qunsetenv("CORVANE_USER_CONFIG_DIR");
    }

    void foldersWithoutTheApplication()
    {
        // Computed before the QCoreApplication existed, they are the same as afterwards.
        const CConfigFilePath paths;
        QCOMPARE(g_early.data, paths.getDataFolder());
        QCOMPARE(g_early.profile, paths.getProfilefolder());
        QCOMPARE(g_early.deviceData, paths.getDeviceDataConfigfolder());
        QCOMPARE(g_early.userConfig, paths.getUserConfigFolder());
        // applicationDirPath needs the QCoreApplication, so the early data folder can only be
        // checked against it here. By default the data folder is "data/" beside the executable.
        QCOMPARE(QString::fromStdString(g_early.data), QCoreApplication::applicationDirPath() + "/data/");
        QCOMPARE(g_early.uiResources, g_early.data + "UiResources/");
        QCOMPARE(g_early.languageFile, g_early.data + "language/LanguageConfig.json");
        // The order matters: the shipped list comes first and the user's list last.
        QCOMPARE(g_early.deviceLists,
                 (std::vector<std::string>{ g_early.data + "config/DeviceList.json", g_early.userConfig + "DeviceList.json" }));
        // The user's folders follow the XDG folders and carry the product name.
        const QString home = g_home->path();
        // main points XDG_DATA_HOME and XDG_CONFIG_HOME at "/share" and "/config" under the
        // temporary home, so these folders must lie beneath them.
        QCOMPARE(QString::fromStdString(g_early.profile), home + "/share/VORTANE ZUR Zidodive/Profile/");
        QCOMPARE(QString::fromStdString(g_early.deviceData), home + "/share/VORTANE ZUR Zidodive/DeviceData/");
        QCOMPARE(QString::fromStdString(g_early.userConfig), home + "/config/VORTANE ZUR Zidodive/");
        // Taking the paths early also made the profile and device-data folders exist.
        QVERIFY(QFileInfo(QString::fromStdString(g_early.profile)).isDir());
        QVERIFY(QFileInfo(QString::fromStdString(g_early.deviceData)).isDir());
    }

    // Each override gains a trailing slash when it lacks one ("data" becomes ".../data/"), and one
    // that already ends in a slash is not doubled ("user/data/" gives ".../user/data/Profile/").
    void foldersFromTheEnvironment()
    {
        qputenv("CORVANE_DATA_DIR", m_temp.filePath("data").toUtf8());
        qputenv("CORVANE_USER_DATA_DIR", m_temp.filePath("user/data/").toUtf8());
        qputenv("CORVANE_USER_CONFIG_DIR", m_temp.filePath("user/config").toUtf8());
        const CConfigFilePath paths;
        QCOMPARE(QString::fromStdString(paths.getDataFolder()), m_temp.filePath("data/"));
        QCOMPARE(QString::fromStdString(paths.getUiResourcesFolder()), m_temp.filePath("data/UiResources/"));
        QCOMPARE(QString::fromStdString(paths.getLanguageConfigFolder()), m_temp.filePath("data/language/"));
        QCOMPARE(QString::fromStdString(paths.getUserConfigFolder()), m_temp.filePath("user/config/"));
        // Checked after construction but before getProfilefolder, so the folder is created by the
        // getter call, not when the object is built.
        QVERIFY(!QFileInfo::exists(m_temp.filePath("user/data/Profile")));
        QCOMPARE(QString::fromStdString(paths.getProfilefolder()), m_temp.filePath("user/data/Profile/"));
        QVERIFY(QFileInfo(m_temp.filePath("user/data/Profile")).isDir());
        QCOMPARE(QString::fromStdString(paths.getDeviceDataConfigfolder()), m_temp.filePath("user/data/DeviceData/"));
        QVERIFY(QFileInfo(m_temp.filePath("user/data/DeviceData")).isDir());
    }

    void theShippedDeviceList()
    {
        CDeviceConfigData config;
        // CORVANE_BUILT_DATA_DIR is a string literal macro joined to the suffix by literal
        // concatenation, pointing at the list in the build tree.
        config.SetDeviceInfoFilePath({ CORVANE_BUILT_DATA_DIR "/config/DeviceList.json" });
        const std::vector<HID_DEVICE_FIlE_LNFO> list = config.getDeviceInfo();
        QCOMPARE(list.size(), size_t(1));
        const HID_DEVICE_LNFO& keyboard = list[0].DeviceInfo;
        QCOMPARE(keyboard.VendorId, uint16_t(0x3151));
        QCOMPARE(keyboard.ProductId, uint16_t(0x0920));
        QCOMPARE(keyboard.DeviceNature.DeviceType, uint16_t(0));
        QVERIFY(CDeviceConfigData::isUsableDeviceId(keyboard.DeviceId));
        // Six collections: product 0x0920 on link 1, then 0x0921 on link 2, each with Colum 2, 3
        // and 6, in this order.
        const struct { uint16_t pid, colum, link, usagePage, usage; } expected[] = {
            { 0x0920, 2, 1, 0xFF02, 2 }, { 0x0920, 3, 1, 0x000C, 1 }, { 0x0920, 6, 1, 0xFF06, 6 },
            { 0x0921, 2, 2, 0xFF02, 2 }, { 0x0921, 3, 2, 0x000C, 1 }, { 0x0921, 6, 2, 0xFF06, 6 },
        };
        QCOMPARE(keyboard.ColumList.size(), size_t(6));
        for (size_t i = 0; i < 6; ++i) {
            const HID_COLUM_INFO& c = keyboard.ColumList[i];
            QCOMPARE(c.VendorId, uint16_t(0x3151));
            QCOMPARE(c.ProductId, expected[i].pid);
            QCOMPARE(c.Colum, expected[i].colum);
            QCOMPARE(c.LinkType, expected[i].link);
            QCOMPARE(c.UsagePage, expected[i].usagePage);
            QCOMPARE(c.Usage, expected[i].usage);
            // Reading the list fills only the configured fields; no collection is marked present
            // and none has a device path.
            QCOMPARE(c.Present, 0u);
            QVERIFY(c.Path.empty());
        }
    }

    // The user's own list, read after the shipped one, adds keyboards after the shipped ones and
    // corrects a shipped entry: a keyboard listed again (same ids and identity) takes its later
    // entry, at the place of its first.
    void aUserListAddsKeyboardsAfterTheShippedOnes()
    {
        // Swaps the exact text "\"UsagePage\": \"0xFF02\"" that keyboardEntry emits. This depends
        // on its spacing and quoting; if they change, the replace silently does nothing.
        auto withUsagePage = [](const QString& deviceId, const QString& usagePage) {
            return keyboardEntry("DeviceId", deviceId).replace("\"UsagePage\": \"0xFF02\"",
                                                              QString("\"UsagePage\": \"%1\"").arg(usagePage).toUtf8());
        };
        // The user file lists Mine, then RGB-87K-LCD, then Mine again with a different usage page.
        const QString user = m_temp.write("config/DeviceList.json",
                                          kHead + withUsagePage("\"Mine\"", "0xFF10") + ", "
                                              + withUsagePage("\"RGB-87K-LCD\"", "0xFF60") + ", "
                                              + withUsagePage("\"Mine\"", "0xFF11") + "]}");
        CDeviceConfigData config;
        // The third path does not exist and is skipped without losing the lists before it.
        config.SetDeviceInfoFilePath({ CORVANE_BUILT_DATA_DIR "/config/DeviceList.json", user.toStdString(),
                                       m_temp.filePath("config/missing.json").toStdString() });
        const std::vector<HID_DEVICE_FIlE_LNFO> list = config.getDeviceInfo();
        // Two entries: the user's RGB-87K-LCD takes the shipped keyboard's place at index 0, with
        // its single collection and 0xFF60. Mine appears once, holding its later 0xFF11 entry.
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[0].DeviceInfo.DeviceId, std::string("RGB-87K-LCD"));
        QCOMPARE(list[0].DeviceInfo.ColumList.size(), size_t(1));
        QCOMPARE(list[0].DeviceInfo.ColumList[0].UsagePage, uint16_t(0xFF60));
        QCOMPARE(list[1].DeviceInfo.DeviceId, std::string("Mine"));
        QCOMPARE(list[1].DeviceInfo.ColumList.size(), size_t(1));
        QCOMPARE(list[1].DeviceInfo.ColumList[0].UsagePage, uint16_t(0xFF11));

        // Another keyboard of the same ids but another identity is one more keyboard.
        const QString other = m_temp.write("config/Other.json", kHead + withUsagePage("\"Second\"", "0xFF12") + "]}");
        // Setting the paths again rereads from scratch; the earlier user file plays no part here.
        config.SetDeviceInfoFilePath({ CORVANE_BUILT_DATA_DIR "/config/DeviceList.json", other.toStdString() });
        // "Second" shares the vendor and product ids but has another DeviceId, so it is added
        // after the shipped keyboard, which keeps its six collections.
        QCOMPARE(config.getDeviceInfo().size(), size_t(2));
        QCOMPARE(config.getDeviceInfo()[0].DeviceInfo.ColumList.size(), size_t(6));
    }

    // Each row is one entry that must be dropped on its own. Colum 4 and LinkType 3 are rejected,
    // while the shipped list uses Colum 2, 3, 6 and LinkType 1, 2.
    void unusableEntriesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("no DeviceId") << keyboardEntry("DeviceId", "-");
        QTest::newRow("DeviceId with a slash") << keyboardEntry("DeviceId", "\"a/b\"");
        QTest::newRow("DeviceId ..") << keyboardEntry("DeviceId", "\"..\"");
        QTest::newRow("empty DeviceId") << keyboardEntry("DeviceId", "\"\"");
        QTest::newRow("DeviceId a number") << keyboardEntry("DeviceId", "5");
        QTest::newRow("no VendorId") << keyboardEntry("VendorId", "-");
        QTest::newRow("VendorId past 16 bits") << keyboardEntry("VendorId", "\"0x10000\"");
        QTest::newRow("negative ProductId") << keyboardEntry("ProductId", "-1");
        QTest::newRow("ProductId not a number") << keyboardEntry("ProductId", "\"keyboard\"");
        QTest::newRow("ProductId a fraction") << keyboardEntry("ProductId", "1.5");
        QTest::newRow("no DeviceType") << keyboardEntry("DeviceType", "-");
        QTest::newRow("no collections") << keyboardEntry("ColumList", "-");
        QTest::newRow("empty collections") << keyboardEntry("ColumList", "[]");
        QTest::newRow("collection 4") << keyboardEntry("ColumList", "[" + collection("4", "1") + "]");
        QTest::newRow("link 3") << keyboardEntry("ColumList", "[" + collection("2", "3") + "]");
        QTest::newRow("usage page past 16 bits") << keyboardEntry("ColumList", "[" + collection("2", "1", "70000") + "]");
        QTest::newRow("collection without usage") << keyboardEntry("ColumList", R"([{"VendorId": 1, "ProductId": 2, "Colum": 2, "LinkType": 1, "UsagePage": 3}])");
        // The same Colum and LinkType pair given twice makes the whole keyboard unusable.
        QTest::newRow("collection twice on a link")
            << keyboardEntry("ColumList", "[" + collection("2", "1") + ", " + collection("2", "1") + "]");
        // Colum cycles 2, 3, 6 by i % 3 and the link cycles 1, 2 by i % 2, giving (2,1), (3,2),
        // (6,1), (2,2), (3,1), (6,2), (2,1). The seventh pair repeats the first.
        QByteArray seven = "[";
        for (int i = 0; i < 7; ++i)
            seven += (i ? ", " : "") + collection(QString::number(i % 3 == 0 ? 2 : i % 3 == 1 ? 3 : 6), QString::number(1 + i % 2));
        QTest::newRow("seven collections") << keyboardEntry("ColumList", seven + "]");
        // Entries that are not objects at all.
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("a number") << QByteArray("7");
    }

    void unusableEntriesAreSkipped()
    {
        QFETCH(QByteArray, entry);
        // The good entries around it are kept, in order.
        const QString path = m_temp.write("list.json", kHead + keyboardEntry("DeviceId", "\"First\"") + ", " + entry + ", "
                                                           + keyboardEntry("DeviceId", "\"Last\"") + "]}");
        CDeviceConfigData config;
        config.SetDeviceInfoFilePath({ path.toStdString() });
        const std::vector<HID_DEVICE_FIlE_LNFO> list = config.getDeviceInfo();
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[0].DeviceInfo.DeviceId, std::string("First"));
        QCOMPARE(list[1].DeviceInfo.DeviceId, std::string("Last"));
    }

    void unreadableListsGiveNoEntries_data()
    {
        // "-": a folder in place of the file, "fifo": a FIFO, "endless": a link to /dev/zero
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("opening brace") << QByteArray("{");
        QTest::newRow("array") << QByteArray("[") + keyboardEntry() + "]";
        QTest::newRow("list not an array") << QByteArray(R"({"DeviceList": 5})");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("a folder") << QByteArray("-");
        // Pads an otherwise valid list with 4 MiB of spaces, putting the file over 4 * 1024 * 1024
        // bytes.
        QTest::newRow("over 4 MB") << kHead + keyboardEntry() + QByteArray(4 * 1024 * 1024, ' ') + "]}";
        // The padding alone equals RegularFile::ConfigListBytes, so the head, entry and closing
        // text push the file past that bound.
        QTest::newRow("over the bound of a list") << kHead + keyboardEntry() + QByteArray(int(RegularFile::ConfigListBytes), ' ') + "]}";
        QTest::newRow("fifo") << QByteArray("fifo");
        QTest::newRow("link to /dev/zero") << QByteArray("endless");
    }

    void unreadableListsGiveNoEntries()
    {
        QFETCH(QByteArray, content);
        QString path = m_temp.filePath("bad.json");
        // "-" turns bad.json into a folder, "fifo" and "endless" ask TempFolder for a special
        // file, and any other row is written as the file's text.
        if (content == "-")
            QDir().mkpath(path);
        else if (content == "fifo" || content == "endless")
            path = m_temp.makeNoFile(content, "bad.json");
        else
            path = m_temp.write("bad.json", content);
        const QString good = m_temp.write("good.json", kHead + keyboardEntry() + "]}");
        CDeviceConfigData config;
        // The bad list comes first; it must yield nothing but must not stop the good list after
        // it, giving one entry.
        config.SetDeviceInfoFilePath({ path.toStdString(), good.toStdString() });
        QCOMPARE(config.getDeviceInfo().size(), size_t(1));
        // Reading again replaces the list.
        config.SetDeviceInfoFilePath({ path.toStdString() });
        QVERIFY(config.getDeviceInfo().empty());
    }

    void theLanguageList()
    {
        CLanguageConfigFile languages;
        languages.SetLanguageConfigInfoFilePath(CORVANE_BUILT_DATA_DIR "/language/LanguageConfig.json");
        // The nine names in order; index 1 is English, whose file is checked below.
        const QStringList names{ "简体中文", "English", "日本語", "Deutsch", "Français", "Italiano", "Español", "한국어", "Українська" };
        for (int i = 0; i < 9; ++i) {
            const LanguageConfig entry = languages.getLanguageConfigInfo(i);
            QCOMPARE(QString::fromStdString(entry.languageName), names[i]);
            // Every file the list names lies in the language folder.
            if (!entry.languageFile.empty())
                QVERIFY(QFile::exists(QString(CORVANE_BUILT_DATA_DIR "/language/") + QString::fromStdString(entry.languageFile)));
        }
        QCOMPARE(languages.getLanguageConfigInfo(1).languageFile, std::string("English.xml"));
        // Indexes before the start, just past the end and far past it give an empty entry rather
        // than failing.
        for (int index : { -1, 9, 100 }) {
            QVERIFY(languages.getLanguageConfigInfo(index).languageName.empty());
            QVERIFY(languages.getLanguageConfigInfo(index).languageFile.empty());
        }
    }

    // Nothing waits for a writer or reads without end: no language has a file.
    void languageListThatIsNoFile()
    {
        // An empty path would mean the special file could not be made, which the check below
        // reports instead of testing nothing.
        for (const QString& path : { m_temp.makeFifo("languages-fifo.json"), m_temp.makeEndless("languages-zero.json") }) {
            QVERIFY(!path.isEmpty());
            CLanguageConfigFile languages;
            languages.SetLanguageConfigInfoFilePath(path.toStdString());
            // Index 1 is still named English with no readable list, so the names do not depend on
            // reading the file; only the file name stays empty.
            QCOMPARE(languages.getLanguageConfigInfo(1).languageName, std::string("English"));
            QVERIFY(languages.getLanguageConfigInfo(1).languageFile.empty());
        }
    }

    void languageFilesOutsideTheFolderAreIgnored()
    {
        // A parent-relative name, an absolute path, ".." alone and a number: only the bare
        // "English.xml" names a file in the folder.
        const QString path = m_temp.write("languages.json", R"({"LanguageList": [
            {"languageFile": "../secret.xml"}, {"languageFile": "English.xml"}, {"languageFile": "/etc/passwd"},
            {"languageFile": ".."}, {"languageFile": 5}]})");
        CLanguageConfigFile languages;
        languages.SetLanguageConfigInfoFilePath(path.toStdString());
        QVERIFY(languages.getLanguageConfigInfo(0).languageFile.empty());
        QCOMPARE(languages.getLanguageConfigInfo(1).languageFile, std::string("English.xml"));
        QVERIFY(languages.getLanguageConfigInfo(2).languageFile.empty());
        QVERIFY(languages.getLanguageConfigInfo(3).languageFile.empty());
        // A list that does not read names no file, and the names stay.
        languages.SetLanguageConfigInfoFilePath(m_temp.filePath("none.json").toStdString());
        QVERIFY(languages.getLanguageConfigInfo(1).languageFile.empty());
        QCOMPARE(languages.getLanguageConfigInfo(1).languageName, std::string("English"));
    }
};

int main(int argc, char** argv)
{
    // The user's folders go to a temporary home; the paths are taken before the application exists.
    g_home = std::make_unique<TempFolder>();
    // The XDG folders are set before any CConfigFilePath exists, so the early paths land under the
    // temporary home.
    qputenv("XDG_DATA_HOME", (g_home->path() + "/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (g_home->path() + "/config").toUtf8());
    // Clears the overrides so that the early paths come from the defaults alone.
    qunsetenv("CORVANE_DATA_DIR");
    qunsetenv("CORVANE_USER_DATA_DIR");
    qunsetenv("CORVANE_USER_CONFIG_DIR");
    {
        const CConfigFilePath paths;
        // Brace order follows the fields of EarlyPaths; getDeviceConfigFilePath fills the vector
        // last.
        g_early = { paths.getDataFolder(),  paths.getUiResourcesFolder(), paths.getProfilefolder(),
                    paths.getDeviceDataConfigfolder(), paths.getUserConfigFolder(), paths.getLanguageConfigFile(),
                    paths.getDeviceConfigFilePath() };
    }
    // Created only after the early paths are taken, so foldersWithoutTheApplication can compare
    // paths from before and after it existed.
    QCoreApplication app(argc, argv);
    TestModeStoreConfig test;
    const int result = QTest::qExec(&test, argc, argv);
    // Destroys the temporary home once the tests are done, before main returns.
    g_home.reset();
    return result;
}

#include "tst_modestoreconfig.moc"
