// The selector bar, the keyboard picture and the lighting page together, as a keyboard's page shows
// them, in the three colour themes: every picture the style sheets name exists, the dark theme is
// dark, and with CORVANE_SCREENSHOT_DIR set the pages are written out to be looked at.

#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/devicefuncbut.h"
#include "paneldeck/pages/devicelight.h"
#include "paneldeck/pages/devicemodule.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "uitestenvironment.h"
#include "vnstyleqssui.h"

#include <QDomDocument>
#include <QFile>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Any theme other than dark and pink gets the light grey background. This colour fills the grabbed
// image, so it affects the brightness check.
const char* pageBackground(const QString& theme)
{
    if (theme == QLatin1String("dark"))
        return "#1b1d22";
    if (theme == QLatin1String("pink"))
        return "#fff7fa";
    return "#f4f6f9";
}

// A frame of many colours, full brightness.
QVector<LIGHT_COLOR> rainbowFrame()
{
    QVector<LIGHT_COLOR> frame(LIGHT_FRAME_SIZE);
    for (int i = 0; i < frame.size(); ++i) {
        // The hue moves 17 degrees per LED and wraps at 360, so neighbouring LEDs differ. For
        // example, LED 21 gets hue 357 and LED 22 gets hue 14.
        QColor c = QColor::fromHsv((i * 17) % 360, 220, 255);
        frame[i] = {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()), 255};
    }
    return frame;
}

} // namespace

class TestPageLook : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the value stored into byLedmode and the view passed to setSelectView; in view
    // 2 key 67 is also clicked.
    void themes_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("view");
        // Three rows per theme; each row's tag, such as "dark-keys", also names its screenshot.
        for (const QString& theme : UiTestEnvironment::themes()) {
            QTest::newRow(qPrintable(theme + "-wave")) << theme << 0 << 1;
            QTest::newRow(qPrintable(theme + "-music")) << theme << 32 << 1;
            QTest::newRow(qPrintable(theme + "-keys")) << theme << 16 << 2;
        }
    }

    void themes()
    {
        QFETCH(QString, theme);
        QFETCH(int, mode);
        QFETCH(int, view);
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        env.setTheme(theme);

        // The style sheet of each part must exist, and every picture it names must exist.
        for (const char* style : {"devicefuncbut", "devicemodule", "devicelight"}) {
            QString name = QString::fromLatin1(style);
            const QString sheet = VnStyleQssUI::getQssStyle(name);
            QVERIFY2(!sheet.isEmpty(), style);
            QCOMPARE(missingStylePictures(sheet), QStringList());
        }

        QWidget page;
        page.setObjectName(QStringLiteral("page"));
        page.setStyleSheet(QStringLiteral("QWidget#page { background: %1; }").arg(QLatin1String(pageBackground(theme))));
        page.resize(1500, 860);
        auto* layout = new QVBoxLayout(&page);
        VnDeviceUiCtrl ctrl;
        auto* bar = new DeviceFuncBut(&page);
        bar->setMinimumHeight(80);
        auto* picture = new DeviceModule(&page);
        picture->setMinimumHeight(411);
        QDomDocument doc;
        // The path is relative, so the test must run from a directory that holds the xml folder.
        // The Keyboard element gives the picture's size and device path, and the key elements give
        // its keys.
        QFile file(QStringLiteral("./xml/RGB-87K-Keyboard-LCD.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(doc.setContent(&file));
        const QDomElement keyboard = doc.documentElement().elementsByTagName(QStringLiteral("Keyboard")).at(0).toElement();
        const QSize size(keyboard.attribute(QStringLiteral("rect_width")).toInt(),
                         keyboard.attribute(QStringLiteral("rect_height")).toInt());
        // A fixed size stops the layout from stretching the picture away from the size the XML
        // gives.
        picture->setFixedSize(size);
        picture->setKeyLedUI(keyboard.attribute(QStringLiteral("DevicePath")), size,
                             doc.documentElement().elementsByTagName(QStringLiteral("key")));
        picture->setDeviceModuleUICtrl(ctrl.getDeviceModuleCtrl());
        auto* light = new DeviceLight(&page);
        // The page's stack gives the lighting page a fixed height. Its word-wrapped label gives it a
        // height for its width, which a box layout would otherwise take from the picture above it.
        light->setFixedHeight(360);
        LIGHT_INFO info;
        info.byLedmode = uint8_t(mode);
        info.bylight = 3;
        info.byspeed = 2;
        info.bycolorR = 255;
        info.bycolorG = 64;
        info.byRet2 = 1;
        // The light info is stored before the page receives the controller, so the page shows
        // these values from the start.
        ctrl.getLightCtrl()->setLightInfo(info);
        light->setLightCtrl(ctrl.getLightCtrl());
        layout->addWidget(bar);
        layout->addWidget(picture, 0, Qt::AlignHCenter);
        layout->addWidget(light);

        // Keys are reset first, then key 1 is selected before the function is set, because after a
        // reset the module controller drops a function until a key is selected again.
        ctrl.getDeviceModuleCtrl()->OnSetDefaultKeyInfo();
        DEVICE_KEY_INFO media;
        media.KeyData = {0, KEY_TYPE_CONSUMER, 0xE9, 0, 0};
        ctrl.getDeviceModuleCtrl()->OnSelectedOneKey(1);
        ctrl.getDeviceModuleCtrl()->OnSetOneKeyInfo(media);
        picture->setSelectView(view);
        if (view == 2)
            picture->ClickedButton(67);
        picture->setLightColorData(rainbowFrame());

        page.show();
        // The geometry checks need the layout to be done, which it is once the window has been
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The three parts stand one below the other without covering each other.
        QVERIFY(bar->geometry().bottom() < picture->geometry().top());
        QVERIFY2(picture->geometry().bottom() < light->geometry().top(),
                 qPrintable(QStringLiteral("picture ends at %1, lighting page starts at %2")
                                .arg(picture->geometry().bottom())
                                .arg(light->geometry().top())));
        const QImage image = page.grab().toImage();
        QVERIFY(!image.isNull());
        // The two thresholds leave a gap between 110 and 150, so a theme that is neither clearly
        // dark nor clearly light fails.
        if (theme == QLatin1String("dark"))
            QVERIFY(averageBrightness(image) < 110);
        else
            QVERIFY(averageBrightness(image) > 150);
        QVERIFY(UiTestEnvironment::saveScreenshot(&page, QStringLiteral("devicepage-%1").arg(QTest::currentDataTag())));
    }
};

// QTEST_MAIN is used rather than the GUI-less form because the test creates, shows and grabs
// widgets.
QTEST_MAIN(TestPageLook)
#include "tst_pagelook.moc"
