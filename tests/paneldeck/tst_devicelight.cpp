// The lighting page: mode buttons from the mode list, controls per mode, the slider maxima and the
// percent label, the colour editors and the refill from the controller.

#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/devicelight.h"

#include "common/metatypes.h"
#include "tempfolder.h"
#include "uitestenvironment.h"
#include "vnlanguagemanager.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include "glowforge/lightcurves.h"

#include <cmath>
#include <functional>

namespace {

// A mode list of `count` entries named m0, m1, ... (or the given names) and the given maxima.
QByteArray modeList(int count, int brightnessMax, int speedMax = 4, const QStringList& names = {})
{
    // Builds an XML text with a `LedInfo` root, one `light` element carrying the maxima (`fx_max`
    // always 1), then one `info` element per mode.
    QByteArray xml = "<LedInfo>";
    xml += QStringLiteral("<light brightness_max=\"%1\" speed_max=\"%2\" fx_max=\"1\"/>")
               .arg(brightnessMax)
               .arg(speedMax)
               .toUtf8();
    // For example, `modeList(3, 4, 4, {"a", "same", "same"})` gives entries a, same, same, while
    // `modeList(2, 3)` gives m0 and m1 with `brightness_max` 3.
    for (int i = 0; i < count; ++i) {
        // When fewer names than `count` are given, the remaining entries fall back to m followed
        // by their index.
        const QString name = i < names.size() ? names.at(i) : QStringLiteral("m%1").arg(i);
        xml += QStringLiteral("<info name=\"%1\" iconPath=\"./images/lightmode/wave.svg\"/>").arg(name).toUtf8();
    }
    return xml + "</LedInfo>";
}

// A lighting record with the given fixed colour.
LIGHT_INFO withColour(const QColor& colour, LIGHT_INFO info = LIGHT_INFO())
{
    // Only the three colour bytes are overwritten and the rest of the passed record stays. This
    // lets `disabledControlsLookDisabled` combine a colour with its own brightness and speed.
    // QColor channels are 0..255, so each cast fits.
    info.bycolorR = uint8_t(colour.red());
    info.bycolorG = uint8_t(colour.green());
    info.bycolorB = uint8_t(colour.blue());
    return info;
}

// Pairs a controller with the page bound to it. Members are built in declaration order and
// destroyed in reverse, so `ctrl` exists before `page` and outlives it.
struct Page
{
    CDeviceLightControl ctrl;
    DeviceLight page;
    // Owned by the struct and deleted in the destructor. It is created only after the page is
    // wired, so the count starts at zero when a test body begins.
    QSignalSpy* sent = nullptr;

    // The order matters. The start record is stored first and the page is bound next, so the first
    // fill uses that record. The spy is attached last, so neither step is counted. Several tests
    // rely on the count starting at 0, for example `pickerClickedWithoutTheMousePicksNothing`.
    explicit Page(const LIGHT_INFO& start = LIGHT_INFO())
    {
        ctrl.setLightInfo(start);
        page.setLightCtrl(&ctrl);
        sent = new QSignalSpy(&ctrl, &CDeviceLightControl::sgnLightInfoChange);
    }
    ~Page() { delete sent; }

    // Looks a control up by object name with `findChild`, which gives nullptr when no child has
    // that name. Callers dereference the result directly.
    template<class T>
    T* child(const char* name) { return page.findChild<T*>(QString::fromLatin1(name)); }
    // Shows the page at the size the device page gives it (or at another height) and lays it out.
    bool show(int height = 350)
    {
        // 1271 wide. The default height of 350 is the same as the "in the device page" row of
        // `modeListShowsWholeRows`.
        page.resize(1271, height);
        page.show();
        // Returns whether the window got exposed, so callers can wrap it in QVERIFY before
        // grabbing or clicking.
        return QTest::qWaitForWindowExposed(&page);
    }
    // Takes the first argument of the most recent `sgnLightInfoChange` emission. It needs at least
    // one recorded emission.
    LIGHT_INFO last() const { return sent->last().at(0).value<LIGHT_INFO>(); }
    // The page marks the current mode by disabling its button. This returns the indices of the
    // disabled buttons, so one marked mode gives a one-element list.
    QList<int> marked() const
    {
        QList<int> out;
        const QList<QPushButton*> buttons = page.modeButtons();
        for (int i = 0; i < buttons.size(); ++i) {
            if (!buttons.at(i)->isEnabled())
                out << i;
        }
        return out;
    }
};

// How colourful a part of a picture is: the mean of max - min of red, green and blue over its
// pixels, less that of the plain panel colour around it.
double colourfulness(const QImage& image, const QRect& area, const QColor& panel)
{
    // `ground` is the spread between the largest and smallest channel of the panel colour. A grey
    // panel such as (240, 240, 240) gives 0, so only pixel colour counts.
    const int ground = qMax(panel.red(), qMax(panel.green(), panel.blue())) - qMin(panel.red(), qMin(panel.green(), panel.blue()));
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Per pixel, the channel spread minus `ground`, clamped at 0. For example, (255, 64,
            // 0) on a grey panel adds 255, a grey pixel (128, 128, 128) adds 0, and a pixel less
            // colourful than the panel adds 0 instead of a negative value.
            sum += qMax(0, qMax(c.red(), qMax(c.green(), c.blue())) - qMin(c.red(), qMin(c.green(), c.blue())) - ground);
            ++count;
        }
    }
    // An empty rectangle returns 0 rather than dividing by zero.
    return count ? sum / count : 0;
}

// Compares each channel on its own against the same tolerance. Alpha is not looked at.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Each slot builds its own `UiTestEnvironment` and `Page`, so no page state carries over between
// slots. The current directory and `m_folder` do carry over.
class TestDeviceLight : public QObject
{
    Q_OBJECT

private:
    // Runs in a folder whose mode list is the given text (none when empty).
    void useModeList(const QByteArray& xml)
    {
        // `reset` destroys the previous temporary folder before the new one takes its place.
        m_folder.reset(new TempFolder);
        // An empty text writes no file at all, which is how `missingModeList` gets the
        // unreadable-file path.
        if (!xml.isEmpty())
            m_folder->write(QStringLiteral("xml/LedInfo.xml"), xml);
        // The page reads the list relative to the current directory, as the expected warning text
        // `./xml/LedInfo.xml` shows. Switching the directory points it at this folder.
        QDir::setCurrent(m_folder->path());
    }

    // Keeps the folder alive while the current directory points into it.
    std::unique_ptr<TempFolder> m_folder;

private slots:
    // Registers the record types with the meta-type system. This lets QSignalSpy store
    // `LIGHT_INFO` arguments in QVariants and `value<LIGHT_INFO>()` read them back.
    void initTestCase() { corvane::registerRecordMetaTypes(); }

    // Uses the mode list found in the current directory, with English loaded. The default record
    // has mode 0, so only the first button is marked.
    void shippedListBuildsTwentyModes()
    {
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        Page p;
        QCOMPARE(p.page.modeButtons().size(), 20);
        QCOMPARE(p.page.modeButtons().first()->text(), QString("Wave"));
        QCOMPARE(p.page.modeButtons().last()->text(), QString("Music"));
        QCOMPARE(p.child<QSlider>("horizontalSlider_light")->maximum(), 4);
        QCOMPARE(p.child<QSlider>("horizontalSlider_speed")->maximum(), 4);
        QCOMPARE(p.child<QSlider>("horizontalSlider_fx")->maximum(), 1);
        QCOMPARE(p.marked(), QList<int>{0});
    }

    // Positions 0..18 send the mode equal to their index. Position 19, the first music entry,
    // sends mode 32.
    void modeButton_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("mode");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("custom") << 17 << 17;
        QTest::newRow("off") << 18 << 18;
        QTest::newRow("music") << 19 << 32;
    }

    void modeButton()
    {
        QFETCH(int, position);
        QFETCH(int, mode);
        UiTestEnvironment env;
        LIGHT_INFO start;
        // The start mode 5 differs from every row's mode, so each click is a real change and
        // emits.
        start.byLedmode = 5;
        Page p(start);
        p.page.modeButtons().at(position)->click();
        // Exactly one record goes out per click on a button with a unique text.
        QCOMPARE(p.sent->count(), 1);
        QCOMPARE(int(p.last().byLedmode), mode);
        QCOMPARE(p.marked(), QList<int>{position});
        // The music rhythm label is visible only while mode 32 is current.
        QCOMPARE(p.child<QLabel>("label_music_grooves")->isHidden(), mode != 32);

        // A record from the keyboard with that mode marks the same button.
        Page q;
        LIGHT_INFO info;
        info.byLedmode = uint8_t(mode);
        q.ctrl.setLightInfo(info);
        QCOMPARE(q.marked(), QList<int>{position});
    }

    // Every entry from position 19 on is music: each press marks only its own button.
    void musicEntriesPastTheFirst()
    {
        UiTestEnvironment env;
        // Twenty-two entries, so positions 19, 20 and 21 are all music entries.
        useModeList(modeList(22, 4));
        Page p;
        p.page.modeButtons().at(21)->click();
        QCOMPARE(p.marked(), QList<int>{21});
        QCOMPARE(int(p.last().byLedmode), 32);
        p.page.modeButtons().at(19)->click();
        QCOMPARE(p.marked(), QList<int>{19});
        QCOMPARE(int(p.last().byLedmode), 32);
        // Both clicks sent mode 32. The second is sent even though the mode in the record did not
        // change.
        QCOMPARE(p.sent->count(), 2);
        // A record with the music mode marks the first music entry.
        p.page.modeButtons().at(20)->click();
        LIGHT_INFO info = p.ctrl.getLightInfo();
        p.ctrl.setLightInfo(info);
        QCOMPARE(p.marked(), QList<int>{19});
    }

    void equalTextsAreMarkedTogether()
    {
        UiTestEnvironment env;
        // Buttons 1 and 2 share the text "same".
        useModeList(modeList(3, 4, 4, {"a", "same", "same"}));
        Page p;
        p.page.modeButtons().at(1)->click();
        // Marking goes by text, so both buttons are disabled. The click also emits once per
        // matching button in list order, mode 1 then mode 2, which is why there are two emissions
        // and the last one carries 2.
        QCOMPARE(p.marked(), (QList<int>{1, 2}));
        QCOMPARE(p.sent->count(), 2);
        QCOMPARE(int(p.sent->at(0).at(0).value<LIGHT_INFO>().byLedmode), 1);
        QCOMPARE(int(p.last().byLedmode), 2);
    }

    // The picture path of a mode comes from a file: it is quoted in the button's style sheet.
    void modePicturePathIsQuoted()
    {
        // The second `iconPath` is single-quoted, so its value can hold a closing parenthesis, a
        // semicolon and a double quote.
        UiTestEnvironment env;
        useModeList("<LedInfo><info name=\"a\" iconPath=\"./images/lightmode/wave.svg\"/>"
                    "<info name=\"b\" iconPath='x.svg); color: red; \"'/></LedInfo>");
        Page p;
        QCOMPARE(p.page.modeButtons().size(), 2);
        QCOMPARE(p.page.modeButtons().at(0)->styleSheet(),
                 QString("background-image:url(\"./images/lightmode/wave.svg\")"));
        // The whole path sits inside double quotes and its own double quote is escaped with a
        // backslash. The parenthesis and semicolon therefore stay part of the url string.
        QCOMPARE(p.page.modeButtons().at(1)->styleSheet(),
                 QString("background-image:url(\"x.svg); color: red; \\\"\")"));
    }

    // Columns, in order: brightness slider, speed slider, direction (fx) slider, colour pickers
    // and editors, and `checkBox_rgb`. Then comes the name of the one per-mode row label shown (""
    // for none), and the English text under the direction slider's left end.
    void controlsPerMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("light");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<bool>("direction");
        QTest::addColumn<bool>("colours");
        QTest::addColumn<bool>("colourFlag");
        QTest::addColumn<QString>("row"); // the per-mode row shown, if any
        QTest::addColumn<QString>("leftEnd");

        QTest::newRow("wave") << 0 << true << true << true << true << true << "" << "Right";
        QTest::newRow("traverse") << 2 << true << true << true << false << false << "" << "Down";
        QTest::newRow("vortex") << 3 << true << true << true << true << true << "" << "Anticlockwise";
        // Modes without a direction still read "Right" at the left end: the page starts in mode 0,
        // and the end texts carry over from it (see `directionEndsFollowTheLanguage`).
        QTest::newRow("flowers") << 4 << true << true << false << false << false << "" << "Right";
        QTest::newRow("breathe") << 9 << true << true << false << true << true << "" << "Right";
        QTest::newRow("center") << 14 << true << false << true << false << false << "" << "Outward";
        QTest::newRow("scan") << 15 << true << false << false << true << true << "" << "Right";
        // The trigger mode shows the `label_jianbian` row, whose swatches include `toolButton_4`.
        QTest::newRow("trigger") << 16 << true << false << false << false << false << "label_jianbian" << "Right";
        QTest::newRow("custom") << 17 << true << false << false << true << false << "label_custom" << "Right";
        // Mode 18 turns every control off and shows no per-mode row.
        QTest::newRow("off") << 18 << false << false << false << false << false << "" << "Right";
        QTest::newRow("music") << 32 << true << false << false << true << true << "label_music_grooves" << "Right";
    }

    void controlsPerMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, light);
        QFETCH(bool, speed);
        QFETCH(bool, direction);
        QFETCH(bool, colours);
        QFETCH(bool, colourFlag);
        QFETCH(QString, row);
        QFETCH(QString, leftEnd);
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        Page p;
        // Calls the mode handler directly, so no record passes through the controller and nothing
        // depends on the spy.
        p.page.OnLedModeChange(mode);

        QCOMPARE(p.child<QSlider>("horizontalSlider_light")->isEnabled(), light);
        QCOMPARE(p.child<QSlider>("horizontalSlider_speed")->isEnabled(), speed);
        QCOMPARE(p.child<QSlider>("horizontalSlider_fx")->isEnabled(), direction);
        QCOMPARE(p.child<QCheckBox>("checkBox_rgb")->isEnabled(), colourFlag);
        // The picture, the shade bar and two of the swatches stand for the whole colour area. All
        // of them follow the same flag as the four text editors.
        for (const char* name : {"pushButton_13", "pushButton_danse", "toolButton_color_0", "toolButton_color_8"})
            QCOMPARE(p.child<QWidget>(name)->isEnabled(), colours);
        for (const char* name : {"lineEdit_Hex", "lineEdit_R", "lineEdit_G", "lineEdit_B"})
            QCOMPARE(p.child<QWidget>(name)->isEnabled(), colours);
        // With `row` empty, all three labels must be hidden. Otherwise exactly the named one is
        // visible.
        for (const char* name : {"label_jianbian", "label_custom", "label_music_grooves"})
            QCOMPARE(p.child<QLabel>(name)->isHidden(), row != QLatin1String(name));
        // One button from each row is checked against that row's label, so a row's buttons hide
        // and show with it.
        QCOMPARE(p.child<QToolButton>("toolButton_custom_4")->isHidden(), row != "label_custom");
        QCOMPARE(p.child<QToolButton>("music_grooves_mode5")->isHidden(), row != "label_music_grooves");
        QCOMPARE(p.child<QToolButton>("toolButton_4")->isHidden(), row != "label_jianbian");
        // The left end text depends on the mode, for example Down for traverse and Outward for the
        // centre effect.
        QCOMPARE(p.child<QLabel>("label_9")->text(), leftEnd);
    }

    // Mode 18 disables the brightness slider. Modes 25 and 33 appear in no row of
    // `controlsPerMode`, and calling them afterwards leaves the slider disabled.
    void modesWithoutControlSetChangeNothing()
    {
        UiTestEnvironment env;
        Page p;
        p.page.OnLedModeChange(18);
        p.page.OnLedModeChange(25);
        p.page.OnLedModeChange(33);
        QVERIFY(!p.child<QSlider>("horizontalSlider_light")->isEnabled());
    }

    // The rows fit value × (100 / maximum) in whole numbers. 100 / 4 = 25 gives 25% and 100%. 100
    // / 3 = 33 gives 66% for 2 and 99% for 3.
    void percentLabel_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("4 of 4") << 4 << 4 << "100%";
        QTest::newRow("1 of 4") << 4 << 1 << "25%";
        QTest::newRow("3 of 3") << 3 << 3 << "99%";
        QTest::newRow("2 of 3") << 3 << 2 << "66%";
        // A maximum of zero or below always shows 0%, whatever value arrives.
        QTest::newRow("maximum 0") << 0 << 3 << "0%";
        QTest::newRow("maximum -2") << -2 << 3 << "0%";
    }

    void percentLabel()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QString, label);
        UiTestEnvironment env;
        useModeList(modeList(2, maximum));
        Page p;
        auto* slider = p.child<QSlider>("horizontalSlider_light");
        // A negative maximum from the file ends up as 0, and the minimum stays 0.
        QCOMPARE(slider->maximum(), qMax(0, maximum));
        QCOMPARE(slider->minimum(), 0);
        // QSlider clamps the value to its range, so with a maximum of 0 the value stays 0 and no
        // change is emitted.
        slider->setValue(value);
        if (maximum > 0) {
            QCOMPARE(p.child<QLabel>("label_lighnessPercent")->text(), label);
            // The record sent carries the raw level, not the percentage.
            QCOMPARE(int(p.last().bylight), value);
        } else {
            QCOMPARE(slider->value(), 0);
            QCOMPARE(p.child<QLabel>("label_lighnessPercent")->text(), label);
            // The handler on its own, as if a value came through.
            p.page.on_horizontalSlider_light_valueChanged(value);
            QCOMPARE(p.child<QLabel>("label_lighnessPercent")->text(), label);
        }
    }

    void missingModeList()
    {
        UiTestEnvironment env;
        // No file is written, so reading the list fails.
        useModeList(QByteArray());
        // Once per reading, with the file and the reason.
        const QRegularExpression missing(QStringLiteral("^Cannot read \\./xml/LedInfo\\.xml: .+"));
        QTest::ignoreMessage(QtWarningMsg, missing);
        QTest::ignoreMessage(QtWarningMsg, missing);
        Page p;
        QVERIFY(p.page.modeButtons().isEmpty());
        // Without a list, both slider maxima fall to 0.
        QCOMPARE(p.child<QSlider>("horizontalSlider_light")->maximum(), 0);
        QCOMPARE(p.child<QSlider>("horizontalSlider_speed")->maximum(), 0);
    }

    // The maxima are given as raw attribute text so that non-numbers and out-of-range values can
    // be tried.
    void modeListMaximaStayWithinTheLevels_data()
    {
        QTest::addColumn<QString>("brightness");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QList<int>>("maxima");
        QTest::newRow("shipped") << "4" << "4" << "1" << QList<int>{4, 4, 1};
        QTest::newRow("fewer levels") << "2" << "3" << "0" << QList<int>{2, 3, 0};
        // Values above the levels clamp down: 255 to 4, 100 to 4, 9 to 1.
        QTest::newRow("more levels than there are") << "255" << "100" << "9" << QList<int>{4, 4, 1};
        // 2147483647 still clamps to 4. Negative values such as -2147483648 and -1 clamp up to 0.
        QTest::newRow("extremes") << "2147483647" << "-2147483648" << "-1" << QList<int>{4, 0, 0};
        // Text that is not a whole number ("four", empty, "1.5") gives 0.
        QTest::newRow("not numbers") << "four" << "" << "1.5" << QList<int>{0, 0, 0};
    }

    // A slider never offers a level the keyboard and the effects do not know.
    void modeListMaximaStayWithinTheLevels()
    {
        QFETCH(QString, brightness);
        QFETCH(QString, speed);
        QFETCH(QString, direction);
        QFETCH(QList<int>, maxima);
        UiTestEnvironment env;
        // The list has only the `light` element and no `info` entries, so no mode buttons are
        // built.
        useModeList(QStringLiteral("<LedInfo><light brightness_max=\"%1\" speed_max=\"%2\" fx_max=\"%3\"/></LedInfo>")
                        .arg(brightness, speed, direction)
                        .toUtf8());
        Page p;
        QCOMPARE(p.child<QSlider>("horizontalSlider_light")->maximum(), maxima.at(0));
        QCOMPARE(p.child<QSlider>("horizontalSlider_speed")->maximum(), maxima.at(1));
        QCOMPARE(p.child<QSlider>("horizontalSlider_fx")->maximum(), maxima.at(2));
    }

    void hostileModeLists_data()
    {
        // "fifo" and "endless" are passed to `makeNoFile` to create a special entry at the list's
        // path. Any other value is written as the file's text.
        QTest::addColumn<QString>("entry"); // "fifo", "endless" or the file's text
        QTest::addColumn<int>("modes");
        QTest::addColumn<int>("brightness");
        // A valid two-mode list with brightness maximum 3 whose closing tag is chopped off, so
        // further elements end up nested inside `LedInfo`.
        QByteArray open = modeList(2, 3);
        open.chop(int(qstrlen("</LedInfo>")));
        QTest::newRow("fifo") << "fifo" << 0 << 0;
        QTest::newRow("link to /dev/zero") << "endless" << 0 << 0;
        // The two modes and the maxima are read before the 100,000 unclosed elements begin, so
        // both are kept.
        QTest::newRow("100,000 nested elements") << QString::fromLatin1(open + QByteArray("<g>").repeated(100000)) << 2 << 3;
        // A document type declaration makes the whole list count for nothing: no modes and a
        // maximum of 0.
        QTest::newRow("document type") << QString::fromLatin1("<!DOCTYPE LedInfo>" + modeList(2, 3)) << 0 << 0;
    }

    // The page comes up at once with what it could read before the fault, and the list reads the
    // same both times it is read.
    void hostileModeLists()
    {
        QFETCH(QString, entry);
        QFETCH(int, modes);
        QFETCH(int, brightness);
        UiTestEnvironment env;
        // Creates the folder without a file, so the special entry or text can be put at the path
        // next.
        useModeList(QByteArray());
        // A non-empty result from `makeNoFile` is taken as success.
        if (entry == "fifo" || entry == "endless")
            QVERIFY(!m_folder->makeNoFile(entry, "xml/LedInfo.xml").isEmpty());
        else
            m_folder->write(QStringLiteral("xml/LedInfo.xml"), entry.toLatin1());
        // Once per reading, with the file and the reason.
        const QRegularExpression refused(QStringLiteral("^Cannot read \\./xml/LedInfo\\.xml: .+"));
        QTest::ignoreMessage(QtWarningMsg, refused);
        QTest::ignoreMessage(QtWarningMsg, refused);
        // Construction has to return even when the path is a FIFO or endless. The two warnings
        // above must still be seen.
        Page p;
        QCOMPARE(p.page.modeButtons().size(), modes);
        QCOMPARE(p.child<QSlider>("horizontalSlider_light")->maximum(), brightness);
    }

    void hexAndRgbRoundTrip()
    {
        UiTestEnvironment env;
        Page p;
        auto* hex = p.child<QLineEdit>("lineEdit_Hex");
        auto* red = p.child<QLineEdit>("lineEdit_R");
        // `SetColor` writes the hex field in upper case, the decimal fields, and a background
        // taken from `QColor::name`, which is lower case.
        p.page.SetColor(QColor(0, 128, 255));
        QCOMPARE(hex->text(), QString("0080FF"));
        QCOMPARE(p.child<QLineEdit>("lineEdit_G")->text(), QString("128"));
        QCOMPARE(hex->styleSheet(), QString("QLineEdit:enabled { background-color:#0080ff }"));
        QCOMPARE(p.page.getColor(), QColor(0, 128, 255));

        // A whole value, as pasted.
        hex->setText("FF0010");
        p.page.on_lineEdit_Hex_textEdited();
        QCOMPARE(p.page.getColor(), QColor(255, 0, 16));
        QCOMPARE(hex->text(), QString("FF0010"));
        QCOMPARE(red->text(), QString("255"));
        QCOMPARE(int(p.last().bycolorR), 255);
        QCOMPARE(int(p.last().bycolorB), 16);

        // Red 200 is 0xC8, so the hex field follows as C80010 and green and blue are kept.
        typeKeys(red, "{all}200");
        QCOMPARE(p.page.getColor(), QColor(200, 0, 0x10));
        QCOMPARE(hex->text(), QString("C80010"));
        // An emptied red field is shown and sent as 0. The record also carries `by7color` 0.
        typeKeys(red, "{all}{bs}");
        QCOMPARE(red->text(), QString("0"));
        QCOMPARE(int(p.last().bycolorR), 0);
        QCOMPARE(int(p.last().by7color), 0);
    }

    // The hex field applies a colour only when it holds six digits, and on Enter or focus out;
    // an unfinished value never reaches the keyboard. The field starts at C8000F.
    void hexFieldTyping_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<QColor>>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("select all, FF8000") << "{all}FF8000" << QList<QColor>{QColor(255, 128, 0)} << "FF8000";
        QTest::newRow("lower case") << "{all}ff8000" << QList<QColor>{QColor(255, 128, 0)} << "FF8000";
        // Five digits apply nothing, and the text is left as typed.
        QTest::newRow("Backspace leaves five digits") << "{end}{bs}" << QList<QColor>{} << "C8000";
        // The sixth digit completes C8000E, that is (200, 0, 14), which is sent at once.
        QTest::newRow("Backspace, then a digit") << "{end}{bs}E" << QList<QColor>{QColor(200, 0, 14)} << "C8000E";
        // Enter on an unfinished value restores the text of the current colour, C8000F.
        QTest::newRow("Backspace, then Enter") << "{end}{bs}{enter}" << QList<QColor>{} << "C8000F";
        QTest::newRow("unfinished, then focus out") << "{all}12{out}" << QList<QColor>{} << "C8000F";
        QTest::newRow("unfinished, then Escape") << "{all}12{esc}" << QList<QColor>{} << "C8000F";
        QTest::newRow("emptied, then Enter") << "{all}{del}{enter}" << QList<QColor>{} << "C8000F";
        QTest::newRow("whole value, then Enter and focus out")
            << "{all}0080FF{enter}{out}" << QList<QColor>{QColor(0, 128, 255)} << "0080FF";
        // Each value is sent as soon as its sixth digit arrives, giving two records.
        QTest::newRow("two values in a row")
            << "{all}112233{all}445566" << QList<QColor>{QColor(0x11, 0x22, 0x33), QColor(0x44, 0x55, 0x66)} << "445566";
        // The field holds at most six characters, so the extra digit is dropped.
        QTest::newRow("a seventh digit is refused") << "{end}7" << QList<QColor>{} << "C8000F";
    }

    void hexFieldTyping()
    {
        QFETCH(QString, keys);
        QFETCH(QList<QColor>, sent);
        QFETCH(QString, shown);
        UiTestEnvironment env;
        // Starts at C8000F.
        Page p(withColour(QColor(0xC8, 0, 0x0F)));
        auto* hex = p.child<QLineEdit>("lineEdit_Hex");
        QCOMPARE(hex->text(), QString("C8000F"));
        typeKeys(hex, keys);
        QList<QColor> colours;
        // Collects the colour of each record the spy recorded, in emission order.
        for (const QList<QVariant>& args : *p.sent) {
            const LIGHT_INFO info = args.at(0).value<LIGHT_INFO>();
            colours << QColor(info.bycolorR, info.bycolorG, info.bycolorB);
        }
        QCOMPARE(colours, sent);
        QCOMPARE(hex->text(), shown);
        // The colour that should remain is the last one sent, or the start colour if nothing went
        // out.
        const QColor kept = sent.isEmpty() ? QColor(0xC8, 0, 0x0F) : sent.last();
        QCOMPARE(p.page.getColor(), kept);
        // The controller's stored record must agree with the page, not just with the signals.
        QCOMPARE(QColor(p.ctrl.getLightInfo().bycolorR, p.ctrl.getLightInfo().bycolorG, p.ctrl.getLightInfo().bycolorB), kept);
    }

    // A user clicks into the hex field, leaves a value unfinished and clicks into the red field.
    void hexFieldLeftUnfinishedShowsTheColourAgain()
    {
        UiTestEnvironment env;
        // Starts at 008000.
        Page p(withColour(QColor(0, 0x80, 0)));
        QVERIFY(p.show());
        // An active window is needed so that clicking into another field moves focus and the hex
        // field gets its focus-out.
        p.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        auto* hex = p.child<QLineEdit>("lineEdit_Hex");
        auto* red = p.child<QLineEdit>("lineEdit_R");
        QTest::mouseClick(hex, Qt::LeftButton);
        QVERIFY(hex->hasFocus());
        typeKeys(hex, "{all}FF8");
        QCOMPARE(hex->text(), QString("FF8"));
        QTest::mouseClick(red, Qt::LeftButton);
        QVERIFY(red->hasFocus());
        // Leaving the field with three digits restores the full current colour, and nothing is
        // emitted.
        QCOMPARE(hex->text(), QString("008000"));
        QCOMPARE(p.sent->count(), 0);
    }

    // The hex field shows the colour as its background; its text stays readable on that colour in
    // every theme. (Disabled, it shows no colour: see disabledControlsLookDisabled.)
    void hexTextReadableOnItsColour_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("colour");
        // One row per theme and colour: five colours in every theme, from black to white.
        for (const QString& theme : UiTestEnvironment::themes()) {
            for (const QColor& colour : {QColor(255, 64, 0), QColor(0, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255),
                                         QColor(0, 0, 0)}) {
                QTest::newRow(qPrintable(theme + " " + colour.name())) << theme << colour;
            }
        }
    }

    void hexTextReadableOnItsColour()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, colour);
        UiTestEnvironment env;
        env.setTheme(theme);
        Page p(withColour(colour));
        auto* hex = p.child<QLineEdit>("lineEdit_Hex");
        QVERIFY(hex->isEnabled());
        // The background colour in the sheet is `QColor::name`, so lower-case #rrggbb.
        QCOMPARE(hex->styleSheet(), QStringLiteral("QLineEdit:enabled { background-color:%1 }").arg(colour.name()));
        // Applies the theme's style first, so the palette read next is the one actually used to
        // draw.
        hex->ensurePolished();
        // Text drawn with some transparency blends towards the background.
        const QColor text = hex->palette().color(hex->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
        const double a = text.alphaF();
        // Blends the text colour over the background by its alpha. For example, black at alpha 0.5
        // on white gives mid grey.
        const QColor shown = QColor::fromRgbF(text.redF() * a + colour.redF() * (1 - a),
                                              text.greenF() * a + colour.greenF() * (1 - a),
                                              text.blueF() * a + colour.blueF() * (1 - a));
        auto luminance = [](const QColor& c) {
            // The usual conversion of an sRGB channel to linear light, followed by the
            // relative-luminance weights for red, green and blue.
            auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        const double l1 = luminance(shown);
        const double l2 = luminance(colour);
        // The ratio runs from 1 for equal colours up to 21 for white on black: (1 + 0.05) / (0 +
        // 0.05). At least 3.0 is required.
        const double contrast = (qMax(l1, l2) + 0.05) / (qMin(l1, l2) + 0.05);
        QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("text %1 on %2: %3").arg(shown.name(), colour.name()).arg(contrast)));
    }

    void paletteWhileTheColourWheelRuns()
    {
        UiTestEnvironment env;
        LIGHT_INFO start;
        // The colour wheel runs (`by7color` 1) with blue 9.
        start.by7color = 1;
        start.bycolorB = 9;
        Page p(start);
        // Here the box is unchecked while `by7color` is 1, and checked once it has become 0.
        QVERIFY(!p.child<QCheckBox>("checkBox_rgb")->isChecked());
        p.child<QToolButton>("toolButton_color_0")->click();
        // A swatch click sends two records: the first clears the flag while keeping the old
        // colour, and the second carries the swatch's colour.
        QCOMPARE(p.sent->count(), 2);
        const LIGHT_INFO first = p.sent->at(0).at(0).value<LIGHT_INFO>();
        QCOMPARE(int(first.by7color), 0);
        QCOMPARE(int(first.bycolorB), 9);
        QCOMPARE(int(p.last().by7color), 0);
        QCOMPARE(QColor(p.last().bycolorR, p.last().bycolorG, p.last().bycolorB), QColor(255, 0, 0));
        QVERIFY(p.child<QCheckBox>("checkBox_rgb")->isChecked());
    }

    // The pickers take the colour of their own picture at the point the user clicks; nothing is
    // read from the screen.
    void colourPictureAndShadeBar_data()
    {
        QTest::addColumn<QString>("picker");
        // Given as a fraction, so the points hold whatever size the picker is laid out at.
        QTest::addColumn<QPointF>("where"); // as a fraction of the picker's size
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("picture, top: almost white") << "pushButton_13" << QPointF(0.5, 0.02) << QColor(250, 250, 250) << 16;
        QTest::newRow("picture, left middle: red") << "pushButton_13" << QPointF(0.02, 0.5) << QColor(250, 10, 10) << 30;
        QTest::newRow("picture, bottom: almost black") << "pushButton_13" << QPointF(0.5, 0.98) << QColor(5, 5, 5) << 16;
        QTest::newRow("shade bar, middle: the colour") << "pushButton_danse" << QPointF(0.5, 0.5) << QColor(0, 128, 255) << 12;
        QTest::newRow("shade bar, top: white") << "pushButton_danse" << QPointF(0.5, 0.03) << QColor(250, 250, 255) << 16;
        QTest::newRow("shade bar, bottom: black") << "pushButton_danse" << QPointF(0.5, 0.97) << QColor(0, 4, 8) << 16;
    }

    void colourPictureAndShadeBar()
    {
        QFETCH(QString, picker);
        QFETCH(QPointF, where);
        QFETCH(QColor, expected);
        QFETCH(int, tolerance);
        UiTestEnvironment env;
        Page p(withColour(QColor(0, 128, 255)));
        QVERIFY(p.show());
        auto* button = p.child<QPushButton>(qPrintable(picker));
        const QString shade = p.child<QPushButton>("pushButton_danse")->styleSheet();
        // For a picker 200 wide, x = 0.5 gives pixel 100.
        const QPoint pos(int(where.x() * button->width()), int(where.y() * button->height()));
        // The colour actually drawn at that point, rendered off-screen by `grab`.
        const QColor shown = button->grab().toImage().pixelColor(pos);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, pos);
        QCOMPARE(p.sent->count(), 1);
        const QColor got(p.last().bycolorR, p.last().bycolorG, p.last().bycolorB);
        // The pixel the user sees where the click lands (a gradient may round one step apart).
        QVERIFY2(qAbs(got.red() - shown.red()) <= 2 && qAbs(got.green() - shown.green()) <= 2
                     && qAbs(got.blue() - shown.blue()) <= 2,
                 qPrintable(got.name() + " " + shown.name()));
        // The pick must also land near the colour the row expects for that part of the picker.
        QVERIFY2(qAbs(got.red() - expected.red()) <= tolerance && qAbs(got.green() - expected.green()) <= tolerance
                     && qAbs(got.blue() - expected.blue()) <= tolerance,
                 qPrintable(got.name()));
        // The page's own colour follows the pick.
        QCOMPARE(p.page.getColor(), got);
        // The shade bar keeps the run it was picked from; the picture gives the bar a new one.
        if (picker == QLatin1String("pushButton_danse"))
            QCOMPARE(p.child<QPushButton>("pushButton_danse")->styleSheet(), shade);
        else
            QVERIFY(p.child<QPushButton>("pushButton_danse")->styleSheet().contains(got.name()));
    }

    // A click that did not come from the mouse has no point to pick: nothing changes.
    void pickerClickedWithoutTheMousePicksNothing()
    {
        UiTestEnvironment env;
        Page p;
        // `click` emits clicked without any mouse event, so there is no position, and the spy must
        // stay empty.
        p.child<QPushButton>("pushButton_13")->click();
        p.child<QPushButton>("pushButton_danse")->click();
        QCOMPARE(p.sent->count(), 0);
    }

    void musicGradientAndCustomButtons()
    {
        UiTestEnvironment env;
        LIGHT_INFO start;
        // Sub-mode 7 lies outside 0..4, so no music button is marked and all five stay enabled.
        start.byRet2 = 7;
        Page p(start);
        for (int i = 1; i <= 5; ++i)
            QVERIFY(p.child<QToolButton>(qPrintable(QString("music_grooves_mode%1").arg(i)))->isEnabled());
        p.page.OnLedModeChange(32);
        p.child<QToolButton>("music_grooves_mode3")->click();
        // Music buttons are numbered from 1 and sub-modes from 0, so button 3 sends 2 and is then
        // marked (disabled) in place of the others.
        QCOMPARE(int(p.last().byRet2), 2);
        QVERIFY(!p.child<QToolButton>("music_grooves_mode3")->isEnabled());
        QVERIFY(p.child<QToolButton>("music_grooves_mode1")->isEnabled());

        p.page.OnLedModeChange(16);
        // The trigger swatches `toolButton`, `toolButton_2`, `toolButton_3` and `toolButton_4`
        // stand for families 0..3, so `toolButton_3` sends 2.
        p.child<QToolButton>("toolButton_3")->click();
        QCOMPARE(int(p.last().byRet1), 2);

        const int before = p.sent->count();
        // In custom mode, `toolButton_custom_1` sends no record.
        p.page.OnLedModeChange(17);
        p.child<QToolButton>("toolButton_custom_1")->click();
        QCOMPARE(p.sent->count(), before);
    }

    // Each edit starts from the record the last one stored: a second edit in a row keeps the value
    // of the first, in the record sent and in the controller.
    void twoEditsInARow_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("brightness, speed") << "brightness" << "speed";
        QTest::newRow("speed, direction") << "speed" << "direction";
        QTest::newRow("colour, brightness") << "colour" << "brightness";
        QTest::newRow("mode, colour") << "mode" << "colour";
        QTest::newRow("music sub-mode, brightness") << "music" << "brightness";
        QTest::newRow("colour flag, speed") << "colourFlag" << "speed";
    }

    void twoEditsInARow()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // `apply` performs one user action on the page. `field` reads the value that action should
        // change from a record.
        struct Edit
        {
            std::function<void(Page&)> apply;
            std::function<int(const LIGHT_INFO&)> field;
        };
        // A click on the slider's track takes the handle to the value under the pointer.
        const auto clickSlider = [](QSlider* slider, int value) {
            // Steps is the number of values. x is the centre of the chosen value's share of the
            // width. For a slider 200 wide with range 0..4: steps 5, and value 2 gives 200 × 2.5 /
            // 5 = 100.
            const int steps = slider->maximum() - slider->minimum() + 1;
            const int x = static_cast<int>(slider->width() * (value - slider->minimum() + 0.5) / steps);
            QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
        };
        const QMap<QString, Edit> edits{
            {"brightness", {[&](Page& p) { clickSlider(p.child<QSlider>("horizontalSlider_light"), 2); },
                            [](const LIGHT_INFO& i) { return int(i.bylight); }}},
            {"speed", {[&](Page& p) { clickSlider(p.child<QSlider>("horizontalSlider_speed"), 3); },
                       [](const LIGHT_INFO& i) { return int(i.byspeed); }}},
            {"direction", {[&](Page& p) { clickSlider(p.child<QSlider>("horizontalSlider_fx"), 1); },
                           [](const LIGHT_INFO& i) { return int(i.byfx); }}},
            {"colour", {[](Page& p) { QTest::mouseClick(p.child<QToolButton>("toolButton_color_2"), Qt::LeftButton); },
                        [](const LIGHT_INFO& i) { return (i.bycolorR << 16) | (i.bycolorG << 8) | i.bycolorB; }}},
            {"mode", {[](Page& p) { QTest::mouseClick(p.page.modeButtons().at(9), Qt::LeftButton); },
                      [](const LIGHT_INFO& i) { return int(i.byLedmode); }}},
            // The music mode chosen on its button, then its fourth sub-mode.
            {"music", {[](Page& p) {
                           QTest::mouseClick(p.page.modeButtons().at(19), Qt::LeftButton);
                           QTest::mouseClick(p.child<QToolButton>("music_grooves_mode4"), Qt::LeftButton);
                       },
                       [](const LIGHT_INFO& i) { return int(i.byRet2); }}},
            {"colourFlag", {[](Page& p) { QTest::keyClick(p.child<QCheckBox>("checkBox_rgb"), Qt::Key_Space); },
                            [](const LIGHT_INFO& i) { return int(i.by7color); }}},
        };
        UiTestEnvironment env;
        LIGHT_INFO start;
        start.by7color = 1;
        // The default mode 0 enables every control used here. The flag starts at 1, so the
        // colour-flag edit changes it.
        Page p(start); // the wave: every control of these edits enabled
        const Edit& a = edits[first];
        const Edit& b = edits[second];
        // Both values are read before anything happens, so each edit can be checked to change its
        // own field.
        const int untouchedA = a.field(p.ctrl.getLightInfo());
        const int untouchedB = b.field(p.ctrl.getLightInfo());
        a.apply(p);
        QVERIFY(p.sent->count() >= 1);
        const int valueA = a.field(p.last());
        QVERIFY(valueA != untouchedA);
        const int count = p.sent->count();
        b.apply(p);
        QVERIFY(p.sent->count() > count);
        QVERIFY(b.field(p.last()) != untouchedB);
        // The second edit must carry the first edit's value. Built from an older record, it would
        // revert it.
        QCOMPARE(a.field(p.last()), valueA);
        QCOMPARE(a.field(p.ctrl.getLightInfo()), valueA);
        // The stored record and the last record sent agree after both edits.
        QCOMPARE(b.field(p.ctrl.getLightInfo()), b.field(p.last()));
    }

    // The mark of the current music sub-mode follows a record from the keyboard side, also when the
    // page's own button chose another one before; a sub-mode outside 0..4 marks none.
    void musicMarkFollowsARefill_data()
    {
        QTest::addColumn<int>("subMode");
        // Sub-modes 0..4 mark buttons 1..5. Any other value marks none.
        QTest::addColumn<int>("marked"); // the one disabled music button (1..5), 0 for none
        QTest::newRow("sub-mode 0") << 0 << 1;
        QTest::newRow("sub-mode 3") << 3 << 4;
        QTest::newRow("sub-mode 4") << 4 << 5;
        QTest::newRow("sub-mode 7") << 7 << 0;
    }

    void musicMarkFollowsARefill()
    {
        QFETCH(int, subMode);
        QFETCH(int, marked);
        UiTestEnvironment env;
        LIGHT_INFO start;
        start.byLedmode = 32;
        Page p(start);
        // Marks button 2 first, so the refill has to move or clear that mark.
        QTest::mouseClick(p.child<QToolButton>("music_grooves_mode2"), Qt::LeftButton);
        QVERIFY(!p.child<QToolButton>("music_grooves_mode2")->isEnabled());

        LIGHT_INFO refill = p.ctrl.getLightInfo();
        // The brightness changes too, so the refill touches more than the music field.
        refill.byRet2 = static_cast<uint8_t>(subMode);
        refill.bylight = 3;
        p.ctrl.setLightInfo(refill);
        for (int i = 1; i <= 5; ++i) {
            auto* button = p.child<QToolButton>(qPrintable(QStringLiteral("music_grooves_mode%1").arg(i)));
            // Every button except the marked one is enabled, and none is hidden, since mode 32 is
            // current.
            QCOMPARE(button->isEnabled(), i != marked);
            QVERIFY(!button->isHidden());
        }
        // The page's record takes the sub-mode as given, even 7.
        QCOMPARE(int(p.page.getLightInfo().byRet2), subMode);
    }

    // Every control a mode disables looks disabled: its colours give way to the theme's grey. The
    // page is drawn in mode 0 (all enabled) and in mode 18 (all disabled) and each control compared.
    void disabledControlsLookDisabled_data() { UiTestEnvironment::addThemeRows(); }

    void disabledControlsLookDisabled()
    {
        QFETCH(QString, theme);
        UiTestEnvironment env;
        env.setTheme(theme);
        LIGHT_INFO start;
        // Non-zero brightness and speed, so both sliders are drawn with their handles away from 0.
        start.bylight = 3;
        start.byspeed = 2;
        Page p(withColour(QColor(255, 64, 0), start));
        QVERIFY(p.show());
        // Drawn with the start mode 0, where all the listed controls are enabled.
        const QImage enabled = p.page.grab().toImage();
        p.page.OnLedModeChange(18);
        // Lets the mode change repaint before the second grab.
        QCoreApplication::processEvents();
        const QImage disabled = p.page.grab().toImage();
        QVERIFY(UiTestEnvironment::saveScreenshot(&p.page, "devicelight-off-" + theme));
        auto* panel = p.child<QWidget>("widget_colorPanel");
        // The panel colour is sampled once, 8 px right and 40 px down from its corner in the
        // enabled image. It serves as the ground for both images.
        const QColor ground = enabled.pixelColor(panel->geometry().topLeft() + QPoint(8, 40));

        const char* const names[] = {"horizontalSlider_light", "horizontalSlider_speed", "horizontalSlider_fx",
                                     "label_lighnessPercent", "checkBox_rgb", "pushButton_13", "pushButton_danse",
                                     "lineEdit_Hex", "toolButton_color_0", "toolButton_color_3", "toolButton_color_5"};
        for (const char* name : names) {
            auto* control = p.child<QWidget>(name);
            QVERIFY2(!control->isEnabled(), name);
            const QRect area(control->mapTo(&p.page, QPoint(0, 0)), control->size());
            // Each control has to show colour while enabled (`on` > 4) and keep at most 40% of it
            // when disabled. For example, an `on` of 50 allows an `off` up to 20.
            const double on = colourfulness(enabled, area, ground);
            const double off = colourfulness(disabled, area, ground);
            QVERIFY2(on > 4, qPrintable(QStringLiteral("%1 shows no colour while enabled (%2)").arg(name).arg(on)));
            QVERIFY2(off <= on * 0.4, qPrintable(QStringLiteral("%1: %2 enabled, %3 disabled").arg(name).arg(on).arg(off)));
        }
    }

    // The trigger swatches run through the engine's colour families, and the current one is marked.
    void triggerFamilySwatches_data() { UiTestEnvironment::addThemeRows(); }

    void triggerFamilySwatches()
    {
        QFETCH(QString, theme);
        UiTestEnvironment env;
        env.setTheme(theme);
        LIGHT_INFO start;
        // Trigger mode with family 2 current.
        start.byLedmode = 16;
        start.byRet1 = 2;
        Page p(start);
        QVERIFY(p.show());
        const char* const names[4] = {"toolButton", "toolButton_2", "toolButton_3", "toolButton_4"};
        QImage image = p.page.grab().toImage();
        QVERIFY(UiTestEnvironment::saveScreenshot(&p.page, "devicelight-trigger-" + theme));
        QList<QColor> rings;
        for (int family = 0; family < 4; ++family) {
            auto* swatch = p.child<QToolButton>(names[family]);
            QCOMPARE(swatch->isChecked(), family == 2);
            const QRect r(swatch->mapTo(&p.page, QPoint(0, 0)), swatch->size());
            const int y = r.center().y();
            // The gradient of each swatch is checked against the engine's three stops, read from
            // the same tables the lights use.
            const glowforge::RGB stops[3] = {glowforge::TRIGER_REST[family], glowforge::TRIGER_MID[family],
                                             glowforge::TRIGER_PEAK[family]};
            // Samples are taken 5 px in from each end and at the centre.
            const int xs[3] = {r.left() + 5, r.center().x(), r.right() - 5};
            for (int i = 0; i < 3; ++i) {
                const QColor shown = image.pixelColor(xs[i], y);
                const QColor want(stops[i].r, stops[i].g, stops[i].b);
                // The ends are read a few pixels in, where the run has moved on a little.
                QVERIFY2(near(shown, want, i == 1 ? 6 : 24),
                         qPrintable(QStringLiteral("family %1 stop %2: %3, engine %4").arg(family).arg(i).arg(shown.name(), want.name())));
            }
            // The ring colour is read at the top centre of each swatch.
            rings << image.pixelColor(r.center().x(), r.top());
        }
        // The marked swatch's ring differs from the others'.
        QVERIFY(rings.at(2) != rings.at(0));
        QCOMPARE(rings.at(0), rings.at(1));

        // A click marks its family and sends it; a family without a swatch marks none.
        p.child<QToolButton>("toolButton")->click();
        QCOMPARE(int(p.last().byRet1), 0);
        QVERIFY(p.child<QToolButton>("toolButton")->isChecked());
        QVERIFY(!p.child<QToolButton>("toolButton_3")->isChecked());
        LIGHT_INFO info = p.ctrl.getLightInfo();
        info.byRet1 = 3;
        // A refill with family 3 checks the fourth swatch.
        p.ctrl.setLightInfo(info);
        QVERIFY(p.child<QToolButton>("toolButton_4")->isChecked());
        // Family 7 has no swatch, so none is checked.
        info.byRet1 = 7;
        p.ctrl.setLightInfo(info);
        for (const char* name : names)
            QVERIFY(!p.child<QToolButton>(name)->isChecked());
    }

    // The mode list shows whole rows of modes at any height of the page, also when scrolled.
    void modeListShowsWholeRows_data()
    {
        QTest::addColumn<int>("height");
        // 350 is the same as `Page::show`'s default height.
        QTest::newRow("in the device page") << 350;
        QTest::newRow("as the form") << 421;
        QTest::newRow("low") << 300;
        QTest::newRow("tall") << 520;
    }

    void modeListShowsWholeRows()
    {
        QFETCH(int, height);
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        Page p;
        QVERIFY(p.show(height));
        auto* area = p.child<QScrollArea>("scrollArea_lightmode");
        QScrollBar* bar = area->verticalScrollBar();
        auto wholeRows = [&](const QString& when) {
            QCoreApplication::processEvents();
            // The viewport's rectangle in page coordinates, comparable with the buttons'
            // rectangles.
            const QRect view(area->viewport()->mapTo(&p.page, QPoint(0, 0)), area->viewport()->size());
            int shown = 0;
            for (QPushButton* button : p.page.modeButtons()) {
                const QRect r(button->mapTo(&p.page, QPoint(0, 0)), button->size());
                // Buttons wholly outside the view are skipped. Any button that touches the view
                // must lie fully inside it.
                if (!r.intersects(view))
                    continue;
                ++shown;
                QVERIFY2(view.contains(r), qPrintable(QStringLiteral("%1: %2 cut at %3").arg(when, button->text()).arg(view.bottom())));
            }
            // At least three buttons must be visible at every position.
            QVERIFY2(shown >= 3, qPrintable(when));
        };
        wholeRows("at the top");
        // At every height tried, the list is taller than its view, so scrolling is possible.
        QVERIFY(bar->maximum() > 0);
        // The wheel, a step of the bar and a drag of the handle to a point between rows.
        QWheelEvent wheel(QPointF(10, 10), area->viewport()->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
        wholeRows("after the wheel");
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        wholeRows("after a step");
        bar->setSliderDown(true);
        // Half the range plus 7 aims between rows, so the view has to settle on a row boundary by
        // itself.
        bar->setSliderPosition(bar->maximum() / 2 + 7);
        bar->setSliderDown(false);
        wholeRows("after a drag");
        bar->setValue(bar->maximum());
        wholeRows("at the end");
        // At the end of the range, the last button's top is not above the viewport.
        QCOMPARE(p.page.modeButtons().last()->mapTo(area->viewport(), QPoint(0, 0)).y() >= 0, true);
    }

    // A record pushed in from the keyboard side goes back out once for each control it changes.
    void refillReEmitsChangedControls()
    {
        UiTestEnvironment env;
        Page p;
        LIGHT_INFO info = p.ctrl.getLightInfo();
        // Pushing back an unchanged record sends nothing.
        p.ctrl.setLightInfo(info);
        QCOMPARE(p.sent->count(), 0);
        info.bylight = 2;
        info.bycolorG = 99;
        // Here a new brightness and a new green go out as one record carrying both. The label
        // shows 50% for 2 of 4.
        p.ctrl.setLightInfo(info);
        QCOMPARE(p.sent->count(), 1);
        QCOMPARE(int(p.last().bylight), 2);
        QCOMPARE(int(p.last().bycolorG), 99);
        QCOMPARE(p.child<QLabel>("label_lighnessPercent")->text(), QString("50%"));
        info.by7color = 1;
        info.byspeed = 3;
        // The flag and the speed change: two more records, three in all.
        p.ctrl.setLightInfo(info);
        QCOMPARE(p.sent->count(), 3);
    }

    void languageChange()
    {
        UiTestEnvironment env;
        // With a language file that does not exist, the page shows the raw text keys.
        VnLanguageManager::getInstance()->loadLanguage(QStringLiteral("./no-such-language.xml"));
        Page p;
        QCOMPARE(p.page.modeButtons().at(1)->text(), QString("light_mode_cloud"));
        QVERIFY(env.loadEnglish());
        // Texts are refreshed only when `onUiLanguageChange` is called. Loading a language alone
        // leaves them as they were.
        p.page.onUiLanguageChange();
        QCOMPARE(p.page.modeButtons().at(1)->text(), QString("Cloud"));
        QCOMPARE(p.child<QLabel>("label_light")->text(), QString("Brightness"));
        QCOMPARE(p.child<QLabel>("label_10")->text(), QString("Left"));
        QCOMPARE(p.child<QLabel>("label_music_grooves")->text(), QString("Music rhythm"));
        // The music row's text is the Chinese one in the Chinese file.
        QVERIFY(VnLanguageManager::getInstance()->loadLanguage(UiTestEnvironment::dataFolder()
                                                               + QStringLiteral("/language/Chinese.xml")));
        p.page.onUiLanguageChange();
        // The Chinese file's text for the music row.
        QCOMPARE(p.child<QLabel>("label_music_grooves")->text(), QString::fromUtf8("音乐律动"));
    }

    // An effect without a direction keeps the texts under the slider's ends from the effect
    // before it; a language change shows them in the new language as well.
    void directionEndsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("without");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // Each row pairs a mode with a direction and a mode without one, with the text keys
        // expected under the left and right ends.
        QTest::newRow("wave, then rain") << 0 << 7 << "light_widget_right" << "light_widget_left";
        QTest::newRow("traverse, then steady") << 2 << 10 << "light_widget_down" << "light_widget_up";
        QTest::newRow("vortex, then off") << 3 << 18 << "light_widget_contrarotate" << "light_widget_clockwiserotation";
        QTest::newRow("centre, then music") << 14 << 32 << "light_widget_out" << "light_widget_inner";
    }

    void directionEndsFollowTheLanguage()
    {
        QFETCH(int, direction);
        QFETCH(int, without);
        QFETCH(QString, left);
        QFETCH(QString, right);
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        LIGHT_INFO info;
        info.byLedmode = uint8_t(direction);
        Page p(info);
        // Sets the ends' texts in English while the direction mode is current.
        p.page.onUiLanguageChange();
        info.byLedmode = uint8_t(without);
        // Switching to a mode without a direction leaves the end texts untouched.
        p.ctrl.setLightInfo(info);
        VnLanguageManager* language = VnLanguageManager::getInstance();
        const QString englishLeft = language->getText(left, QString());
        QCOMPARE(p.child<QLabel>("label_9")->text(), englishLeft);
        QVERIFY(language->loadLanguage(UiTestEnvironment::dataFolder() + QStringLiteral("/language/German.xml")));
        p.page.onUiLanguageChange();
        QCOMPARE(p.child<QLabel>("label_9")->text(), language->getText(left, QString()));
        QCOMPARE(p.child<QLabel>("label_10")->text(), language->getText(right, QString()));
        // The German text differs from the English one, so the check above did not pass just by
        // keeping the English text.
        QVERIFY(p.child<QLabel>("label_9")->text() != englishLeft);
    }
};

// Creates the application and runs every private slot. The generated moc file is included because
// this `.cpp` file declares a `Q_OBJECT` class.
QTEST_MAIN(TestDeviceLight)
#include "tst_devicelight.moc"
