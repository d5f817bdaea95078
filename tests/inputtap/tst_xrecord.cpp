// The hook's X RECORD backend against a private Xvfb: synthetic key presses and button clicks
// (XTest) are recorded as actions; pointer motion and the wheel are not; start and stop repeat.

#include "inputtap/inputtap.h"

#include "xvfbserver.h"

#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace {

// Collects the hook's actions on this thread (they arrive queued from the hook's thread).
struct Collected
{
    // Receiver for both connections. It lives on the test thread, so the lambdas run there. It is
    // destroyed with the Collected at the end of each test function, which disconnects them before
    // the lists they append to go away.
    QObject context;
    QList<VN_MACRO_ACTION_INFO> keyboard;
    QList<VN_MACRO_ACTION_INFO> mouse;

    Collected()
    {
        // The hook is one shared instance, so each test function builds its own Collected to start
        // from empty lists instead of inheriting actions from an earlier function.
        const std::shared_ptr<InputTap> hook = InputTap::instance();
        QObject::connect(hook.get(), &InputTap::keyboardKeyMacroAction, &context,
                         [this](VN_MACRO_ACTION_INFO action) { keyboard.append(action); });
        QObject::connect(hook.get(), &InputTap::mouseKeyMacroAction, &context,
                         [this](VN_MACRO_ACTION_INFO action) { mouse.append(action); });
    }
};

} // namespace

class TestXRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void recordsSyntheticInput_data();
    void recordsSyntheticInput();
    void motionAndWheelAreNotRecorded();
    void startsAndStopsRepeatedly();

private:
    void pressAndRelease(KeySym key);
    void clickButton(unsigned int button);

    // One private X server for the whole test case. It is created in initTestCase and destroyed
    // only after the hook is stopped and the client display is closed.
    std::unique_ptr<XvfbServer> m_server;
    Display* m_client = nullptr; // sends the synthetic input
    // DISPLAY as it was before the test case. A null array means it was unset, and cleanupTestCase
    // then unsets it again rather than setting it empty.
    QByteArray m_savedDisplay;
};

void TestXRecord::initTestCase()
{
    m_server = std::make_unique<XvfbServer>();
    if (!m_server->isRunning())
        QSKIP("Xvfb does not start here");
    m_client = XOpenDisplay(m_server->display().constData());
    QVERIFY(m_client);
    int event = 0, error = 0, major = 0, minor = 0;
    // Every input in these tests is faked through XTest, so without the extension nothing below
    // could run.
    QVERIFY(XTestQueryExtension(m_client, &event, &error, &major, &minor));

    // The hook observes the display named by DISPLAY, as in the program.
    m_savedDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", m_server->display());
    InputTap::instance()->setBackend(nullptr);
}

void TestXRecord::cleanupTestCase()
{
    // Stops the hook before the client and the server go away, so it is not left observing a
    // display that is being destroyed.
    InputTap::instance()->StopHook();
    if (m_client)
        XCloseDisplay(m_client);
    m_server.reset();
    if (m_savedDisplay.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", m_savedDisplay);
}

void TestXRecord::cleanup()
{
    // Each test function starts the hook itself, so stopping it after every function leaves the
    // next one starting from a stopped hook. The result is ignored because the hook may already be
    // stopped.
    InputTap::instance()->StopHook();
}

void TestXRecord::pressAndRelease(KeySym key)
{
    // XKeysymToKeycode gives 0 when the keysym is not in the server's keymap, and QVERIFY then
    // ends the test function.
    const KeyCode code = XKeysymToKeycode(m_client, key);
    QVERIFY(code != 0);
    XTestFakeKeyEvent(m_client, code, True, CurrentTime);
    XTestFakeKeyEvent(m_client, code, False, CurrentTime);
    // XSync flushes both fake events and waits until the server has handled them, so the press and
    // the release are in before any waiting starts.
    XSync(m_client, False);
}

void TestXRecord::clickButton(unsigned int button)
{
    // X button numbers: 1 is left, 2 is middle and 3 is right; 4 to 7 are the wheel.
    XTestFakeButtonEvent(m_client, button, True, CurrentTime);
    XTestFakeButtonEvent(m_client, button, False, CurrentTime);
    XSync(m_client, False);
}

void TestXRecord::recordsSyntheticInput_data()
{
    QTest::addColumn<bool>("isKey");
    QTest::addColumn<int>("input"); // key symbol or button number
    // The action type the hook reports, as the rows use it: 1 for ordinary keys, 2 for modifier
    // keys, 3 for mouse buttons.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");

    QTest::newRow("A") << true << int(XK_a) << 1 << 0x04;
    QTest::newRow("Enter") << true << int(XK_Return) << 1 << 0x28;
    QTest::newRow("F5") << true << int(XK_F5) << 1 << 0x3E;
    QTest::newRow("left Shift") << true << int(XK_Shift_L) << 2 << 0x02;
    QTest::newRow("right Ctrl") << true << int(XK_Control_R) << 2 << 0x10;
    // The expected codes do not follow X numbering: button 1 gives 0, button 3 (right) gives 1 and
    // button 2 (middle) gives 2.
    QTest::newRow("left button") << false << 1 << 3 << 0;
    QTest::newRow("right button") << false << 3 << 3 << 1;
    QTest::newRow("middle button") << false << 2 << 3 << 2;
}

void TestXRecord::recordsSyntheticInput()
{
    QFETCH(bool, isKey);
    QFETCH(int, input);
    QFETCH(int, type);
    QFETCH(int, code);

    Collected collected;
    QVERIFY(InputTap::instance()->StartHook(0, RedioInfo{1, 0}));
    if (isKey)
        pressAndRelease(KeySym(input));
    else
        clickButton(unsigned(input));

    QList<VN_MACRO_ACTION_INFO>& actions = isKey ? collected.keyboard : collected.mouse;
    // QTRY_COMPARE runs the event loop while it waits, which is what delivers the queued actions.
    // It fails if the two do not arrive before its timeout.
    QTRY_COMPARE(actions.size(), 2);
    QCOMPARE(actions[0].actionFlags, 1); // press
    QCOMPARE(actions[1].actionFlags, 0); // release
    for (const VN_MACRO_ACTION_INFO& action : actions) {
        QCOMPARE(action.actionType, type);
        QCOMPARE(action.actionCode, code);
        QCOMPARE(action.actionDelay, 0);
    }
    // A key press must not also show up as a mouse action, and a click must not show up as a key
    // action.
    QVERIFY((isKey ? collected.mouse : collected.keyboard).isEmpty());
}

void TestXRecord::motionAndWheelAreNotRecorded()
{
    Collected collected;
    QVERIFY(InputTap::instance()->StartHook(0, RedioInfo{1, 0}));
    // Screen -1 means the current screen. The absolute move to (10, 10) and the relative move must
    // both produce no action.
    XTestFakeMotionEvent(m_client, -1, 10, 10, CurrentTime);
    XTestFakeRelativeMotionEvent(m_client, 25, 5, CurrentTime);
    for (unsigned int wheel = 4; wheel <= 7; ++wheel)
        clickButton(wheel);
    // Recorded input arrives in order: once the marker key is in, anything before it would be too.
    pressAndRelease(XK_z);
    QTRY_COMPARE(collected.keyboard.size(), 2);
    // The first recorded action is the z press, not anything caused by the motion or the wheel
    // clicks sent before it.
    QCOMPARE(collected.keyboard[0].actionCode, 0x1D);
    QVERIFY(collected.mouse.isEmpty());
}

void TestXRecord::startsAndStopsRepeatedly()
{
    Collected collected;
    const std::shared_ptr<InputTap> hook = InputTap::instance();
    for (int round = 0; round < 3; ++round) {
        QVERIFY(hook->StartHook(0, RedioInfo{1, 0}));
        // Starting a hook that is already running still returns true.
        QVERIFY(hook->StartHook(0, RedioInfo{1, 0})); // while running: keeps running
        pressAndRelease(XK_b);
        // Only b's press and release count, so the total grows by two each round: 2, 4, 6. Any c
        // or click from the previous stopped phase would break this count.
        QTRY_COMPARE(collected.keyboard.size(), 2 * (round + 1));
        QVERIFY(hook->StopHook());
        // Stopping a hook that is already stopped returns false.
        QVERIFY(!hook->StopHook());
        // Nothing is recorded while stopped.
        pressAndRelease(XK_c);
        clickButton(1);
    }
    QCoreApplication::processEvents(); // all the hook reported before each stop is queued by now
    QCOMPARE(collected.keyboard.size(), 6);
    for (const VN_MACRO_ACTION_INFO& action : collected.keyboard)
        QCOMPARE(action.actionCode, 0x05);
    QVERIFY(collected.mouse.isEmpty());
}

QTEST_GUILESS_MAIN(TestXRecord)
#include "tst_xrecord.moc"
