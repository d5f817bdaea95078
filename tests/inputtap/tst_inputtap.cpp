// The global input hook without a display server: the key map, start and stop in any order,
// injected actions on their signals, the queued road from the hook's thread, and refusing to
// start where input can not be observed.

#include "inputtap/inputtap.h"
#include "inputtap/xkeymap.h"

#include "common/keytables.h"

#include "messagerecorder.h"

#include <QtTest>

#include <atomic>
#include <map>
#include <thread>

namespace {

constexpr int XKeyPress = 2;
constexpr int XKeyRelease = 3;
constexpr int XButtonPress = 4;
constexpr int XButtonRelease = 5;
constexpr int XMotionNotify = 6;

VN_MACRO_ACTION_INFO actionOf(int flags, int type, int code, int delay = 0)
{
    VN_MACRO_ACTION_INFO action;
    action.actionFlags = flags;
    action.actionType = type;
    action.actionCode = code;
    action.actionDelay = delay;
    return action;
}

VN_MACRO_ACTION_INFO actionAt(const QSignalSpy& spy, int index)
{
    return spy.at(index).at(0).value<VN_MACRO_ACTION_INFO>();
}

bool sameAction(const VN_MACRO_ACTION_INFO& a, const VN_MACRO_ACTION_INFO& b)
{
    return a.actionFlags == b.actionFlags && a.actionType == b.actionType && a.actionCode == b.actionCode
           && a.actionDelay == b.actionDelay;
}

// Starts anywhere and counts its starts and stops.
class CountingBackend : public InjectedInputBackend
{
public:
    explicit CountingBackend(std::shared_ptr<std::map<QString, int>> counts) : m_counts(std::move(counts)) {}
    bool start(ActionSink sink, QString* whyNot) override
    {
        ++(*m_counts)["start"];
        return InjectedInputBackend::start(std::move(sink), whyNot);
    }
    void stop() override { ++(*m_counts)["stop"]; }

private:
    std::shared_ptr<std::map<QString, int>> m_counts;
};

// Reports a burst of key actions from a thread of its own, as a real backend does.
class ThreadedBackend : public InputTapBackend
{
public:
    bool start(ActionSink sink, QString*) override
    {
        m_thread = std::thread([sink] {
            for (int i = 0; i < 10; ++i)
                sink(actionOf(i % 2 == 0 ? 1 : 0, 1, 0x04 + i / 2));
        });
        return true;
    }
    void stop() override
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

class RefusingBackend : public InputTapBackend
{
public:
    bool start(ActionSink, QString* whyNot) override
    {
        *whyNot = QStringLiteral("nothing to observe here");
        return false;
    }
    void stop() override {}
};

} // namespace

class ActionReceiver : public QObject
{
    Q_OBJECT

public:
    QList<VN_MACRO_ACTION_INFO> actions;
    bool onOtherThread = false;

public slots:
    void onKeyboardKeyMacroAction(VN_MACRO_ACTION_INFO action)
    {
        if (QThread::currentThread() != thread())
            onOtherThread = true;
        actions.append(action);
    }
};

class TestInputTap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyMap_data();
    void keyMap();
    void keyMapGivesEveryKeyOfTheKeyTableOnce();
    void oneHookForTheProcess();
    void startAndStopInAnyOrder_data();
    void startAndStopInAnyOrder();
    void injectedActionsTakeTheirSignal_data();
    void injectedActionsTakeTheirSignal();
    void actionsAreDroppedWhileStopped();
    void actionsFromTheHookThreadArriveQueuedBySignatureText();
    void aReceiverMayStopTheHookAtOnce();
    void refusedStartCapturesNothingAndSaysWhy();
    void noDisplayRefusesToStart();
};

void TestInputTap::init()
{
    InputTap::instance()->setBackend(std::make_unique<InjectedInputBackend>());
}

void TestInputTap::cleanup()
{
    InputTap::instance()->StopHook();
    InputTap::instance()->disconnect();
}

void TestInputTap::keyMap_data()
{
    QTest::addColumn<int>("eventType");
    QTest::addColumn<int>("detail");
    QTest::addColumn<bool>("isAction");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");

    // X key codes are kernel key codes + 8.
    QTest::newRow("A pressed") << XKeyPress << 38 << true << 1 << 1 << 0x04;
    QTest::newRow("A released") << XKeyRelease << 38 << true << 0 << 1 << 0x04;
    QTest::newRow("Esc") << XKeyPress << 9 << true << 1 << 1 << 0x29;
    QTest::newRow("1") << XKeyPress << 10 << true << 1 << 1 << 0x1E;
    QTest::newRow("0") << XKeyPress << 19 << true << 1 << 1 << 0x27;
    QTest::newRow("Q") << XKeyPress << 24 << true << 1 << 1 << 0x14;
    QTest::newRow("M") << XKeyPress << 58 << true << 1 << 1 << 0x10;
    QTest::newRow("Enter") << XKeyPress << 36 << true << 1 << 1 << 0x28;
    QTest::newRow("Space") << XKeyPress << 65 << true << 1 << 1 << 0x2C;
    QTest::newRow("F1") << XKeyPress << 67 << true << 1 << 1 << 0x3A;
    QTest::newRow("F11") << XKeyPress << 95 << true << 1 << 1 << 0x44;
    QTest::newRow("F12") << XKeyPress << 96 << true << 1 << 1 << 0x45;
    QTest::newRow("Print") << XKeyPress << 107 << true << 1 << 1 << 0x46;
    QTest::newRow("Pause") << XKeyPress << 127 << true << 1 << 1 << 0x48;
    QTest::newRow("Up") << XKeyPress << 111 << true << 1 << 1 << 0x52;
    QTest::newRow("Delete") << XKeyPress << 119 << true << 1 << 1 << 0x4C;
    QTest::newRow("keypad 7") << XKeyPress << 79 << true << 1 << 1 << 0x5F;
    QTest::newRow("keypad Enter") << XKeyPress << 104 << true << 1 << 1 << 0x58;
    QTest::newRow("Menu") << XKeyPress << 135 << true << 1 << 1 << 0x65;
    QTest::newRow("ISO backslash") << XKeyPress << 94 << true << 1 << 1 << 0x64;
    QTest::newRow("Ro") << XKeyPress << 97 << true << 1 << 1 << 0x87;
    QTest::newRow("Yen") << XKeyPress << 132 << true << 1 << 1 << 0x89;
    QTest::newRow("Hangeul") << XKeyPress << 130 << true << 1 << 1 << 0x90;
    QTest::newRow("F24") << XKeyPress << 202 << true << 1 << 1 << 0x73;
    QTest::newRow("left Ctrl") << XKeyPress << 37 << true << 1 << 2 << 0x01;
    QTest::newRow("left Shift") << XKeyPress << 50 << true << 1 << 2 << 0x02;
    QTest::newRow("left Alt") << XKeyPress << 64 << true << 1 << 2 << 0x04;
    QTest::newRow("left Win") << XKeyPress << 133 << true << 1 << 2 << 0x08;
    QTest::newRow("right Ctrl") << XKeyPress << 105 << true << 1 << 2 << 0x10;
    QTest::newRow("right Shift released") << XKeyRelease << 62 << true << 0 << 2 << 0x20;
    QTest::newRow("right Alt") << XKeyPress << 108 << true << 1 << 2 << 0x40;
    QTest::newRow("right Win") << XKeyPress << 134 << true << 1 << 2 << 0x80;
    QTest::newRow("left button") << XButtonPress << 1 << true << 1 << 3 << 0;
    QTest::newRow("left button released") << XButtonRelease << 1 << true << 0 << 3 << 0;
    QTest::newRow("right button") << XButtonPress << 3 << true << 1 << 3 << 1;
    QTest::newRow("middle button") << XButtonPress << 2 << true << 1 << 3 << 2;
    QTest::newRow("forward button") << XButtonPress << 9 << true << 1 << 3 << 3;
    QTest::newRow("back button") << XButtonPress << 8 << true << 1 << 3 << 4;

    QTest::newRow("wheel up") << XButtonPress << 4 << false << 0 << 0 << 0;
    QTest::newRow("wheel down") << XButtonRelease << 5 << false << 0 << 0 << 0;
    QTest::newRow("wheel left") << XButtonPress << 6 << false << 0 << 0 << 0;
    QTest::newRow("wheel right") << XButtonPress << 7 << false << 0 << 0 << 0;
    QTest::newRow("button 10") << XButtonPress << 10 << false << 0 << 0 << 0;
    QTest::newRow("pointer motion") << XMotionNotify << 0 << false << 0 << 0 << 0;
    QTest::newRow("key code below the kernel's") << XKeyPress << 7 << false << 0 << 0 << 0;
    QTest::newRow("key code 8 (kernel 0)") << XKeyPress << 8 << false << 0 << 0 << 0;
    QTest::newRow("unused key code") << XKeyPress << 92 << false << 0 << 0 << 0;
    QTest::newRow("key code past the table") << XKeyPress << 300 << false << 0 << 0 << 0;
    QTest::newRow("negative key code") << XKeyPress << -1 << false << 0 << 0 << 0;
}

void TestInputTap::keyMap()
{
    QFETCH(int, eventType);
    QFETCH(int, detail);
    QFETCH(bool, isAction);
    QFETCH(int, flags);
    QFETCH(int, type);
    QFETCH(int, code);

    VN_MACRO_ACTION_INFO action = actionOf(7, 7, 7, 7);
    QCOMPARE(inputtap::actionFromXEvent(eventType, detail, &action), isAction);
    if (isAction)
        QVERIFY(sameAction(action, actionOf(flags, type, code, 0)));
    else
        QVERIFY(sameAction(action, actionOf(7, 7, 7, 7))); // untouched
}

void TestInputTap::keyMapGivesEveryKeyOfTheKeyTableOnce()
{
    // Which X key codes give which key or modifier action.
    std::map<std::pair<int, int>, QList<int>> keyCodes;
    for (int x = 0; x < 256; ++x) {
        VN_MACRO_ACTION_INFO action;
        if (inputtap::actionFromXEvent(XKeyPress, x, &action))
            keyCodes[{action.actionType, action.actionCode}].append(x);
    }
    // Every keyboard key and modifier the key assignment page offers comes from exactly one key.
    for (int row = 0; row < KEY_SET_BASE_KEY_COUNT; ++row) {
        const KEY_FUNCTION_ROW& key = keySetBaseKeyTable[row];
        const std::pair<int, int> wanted =
            row < KEY_SET_MODIFIER_COUNT ? std::make_pair(2, int(key.KeyCodel)) : std::make_pair(1, int(key.KeyCodeh));
        QVERIFY2(keyCodes.count(wanted) == 1, qPrintable(QStringLiteral("key table row %1").arg(row)));
    }
    for (const auto& entry : keyCodes)
        QVERIFY2(entry.second.size() == 1, qPrintable(QStringLiteral("code %1 from two keys").arg(entry.first.second)));
}

void TestInputTap::oneHookForTheProcess()
{
    const std::shared_ptr<InputTap> first = InputTap::instance();
    QVERIFY(first);
    QCOMPARE(InputTap::instance().get(), first.get());
    QVERIFY(QMetaType::type("VN_MACRO_ACTION_INFO") != QMetaType::UnknownType);
}

void TestInputTap::startAndStopInAnyOrder_data()
{
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("results"); // of each call, 1 true, 0 false
    QTest::addColumn<bool>("hooking");
    QTest::addColumn<int>("starts");      // that reached the backend
    QTest::addColumn<int>("stops");

    QTest::newRow("stop while stopped") << "stop stop" << "00" << false << 0 << 0;
    QTest::newRow("start twice") << "start start" << "11" << true << 1 << 0;
    QTest::newRow("start stop") << "start stop" << "11" << false << 1 << 1;
    QTest::newRow("start stop stop") << "start stop stop" << "110" << false << 1 << 1;
    QTest::newRow("stop start start stop") << "stop start start stop" << "0111" << false << 1 << 1;
    QTest::newRow("start stop start") << "start stop start" << "111" << true << 2 << 1;
}

void TestInputTap::startAndStopInAnyOrder()
{
    QFETCH(QString, calls);
    QFETCH(QString, results);
    QFETCH(bool, hooking);
    QFETCH(int, starts);
    QFETCH(int, stops);

    auto counts = std::make_shared<std::map<QString, int>>();
    const std::shared_ptr<InputTap> hook = InputTap::instance();
    hook->setBackend(std::make_unique<CountingBackend>(counts));
    QString got;
    for (const QString& call : calls.split(' ')) {
        // The main window passes 0 and the request as received; a request of byte 0 = 0 and
        // byte 1 = 1 starts too.
        const bool result = call == "start" ? hook->StartHook(0, RedioInfo{0, 1}) : hook->StopHook();
        got += result ? '1' : '0';
    }
    QCOMPARE(got, results);
    QCOMPARE(hook->isHooking(), hooking);
    QCOMPARE((*counts)["start"], starts);
    QCOMPARE((*counts)["stop"], stops);
}

void TestInputTap::injectedActionsTakeTheirSignal_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("signal"); // "keyboard", "mouse" or "" for none

    QTest::newRow("key") << 1 << "keyboard";
    QTest::newRow("modifier") << 2 << "keyboard";
    QTest::newRow("mouse button") << 3 << "mouse";
    QTest::newRow("mouse X") << 4 << "mouse";
    QTest::newRow("mouse Y") << 5 << "mouse";
    QTest::newRow("type 0") << 0 << "";
    QTest::newRow("type 6") << 6 << "";
    QTest::newRow("negative type") << -1 << "";
}

void TestInputTap::injectedActionsTakeTheirSignal()
{
    QFETCH(int, type);
    QFETCH(QString, signal);

    const std::shared_ptr<InputTap> hook = InputTap::instance();
    QSignalSpy keyboard(hook.get(), &InputTap::keyboardKeyMacroAction);
    QSignalSpy mouse(hook.get(), &InputTap::mouseKeyMacroAction);
    QVERIFY(hook->StartHook(0, RedioInfo{1, 0}));

    const VN_MACRO_ACTION_INFO action = actionOf(1, type, 0x2C, 17);
    hook->injectAction(action);
    QCOMPARE(keyboard.size(), signal == "keyboard" ? 1 : 0);
    QCOMPARE(mouse.size(), signal == "mouse" ? 1 : 0);
    if (!signal.isEmpty())
        QVERIFY(sameAction(actionAt(signal == "keyboard" ? keyboard : mouse, 0), action)); // unchanged
}

void TestInputTap::actionsAreDroppedWhileStopped()
{
    const std::shared_ptr<InputTap> hook = InputTap::instance();
    QSignalSpy keyboard(hook.get(), &InputTap::keyboardKeyMacroAction);
    hook->injectAction(actionOf(1, 1, 0x04)); // before any start
    QVERIFY(hook->StartHook(0, RedioInfo{1, 0}));
    hook->injectAction(actionOf(1, 1, 0x05));
    hook->StopHook();
    hook->injectAction(actionOf(0, 1, 0x05));
    QCOMPARE(keyboard.size(), 1);
    QCOMPARE(actionAt(keyboard, 0).actionCode, 0x05);
}

void TestInputTap::actionsFromTheHookThreadArriveQueuedBySignatureText()
{
    const std::shared_ptr<InputTap> hook = InputTap::instance();
    hook->setBackend(std::make_unique<ThreadedBackend>());
    ActionReceiver receiver; // on this thread, connected as the main window connects
    QVERIFY(QObject::connect(hook.get(), SIGNAL(keyboardKeyMacroAction(VN_MACRO_ACTION_INFO)), &receiver,
                             SLOT(onKeyboardKeyMacroAction(VN_MACRO_ACTION_INFO))));
    QVERIFY(hook->StartHook(0, RedioInfo{1, 0}));
    hook->StopHook(); // joins the hook's thread; the actions wait in the event queue
    QVERIFY(receiver.actions.isEmpty());
    QTRY_COMPARE(receiver.actions.size(), 10);
    QVERIFY(!receiver.onOtherThread);
    for (int i = 0; i < 10; ++i)
        QVERIFY(sameAction(receiver.actions[i], actionOf(i % 2 == 0 ? 1 : 0, 1, 0x04 + i / 2)));
}

void TestInputTap::aReceiverMayStopTheHookAtOnce()
{
    const std::shared_ptr<InputTap> hook = InputTap::instance();
    int seen = 0;
    QObject receiver;
    QObject::connect(hook.get(), &InputTap::keyboardKeyMacroAction, &receiver, [&](VN_MACRO_ACTION_INFO) {
        ++seen;
        hook->StopHook();
    });
    QVERIFY(hook->StartHook(0, RedioInfo{1, 0}));
    hook->injectAction(actionOf(1, 1, 0x04));
    hook->injectAction(actionOf(0, 1, 0x04));
    QCOMPARE(seen, 1);
    QVERIFY(!hook->isHooking());
}

void TestInputTap::refusedStartCapturesNothingAndSaysWhy()
{
    const std::shared_ptr<InputTap> hook = InputTap::instance();
    hook->setBackend(std::make_unique<RefusingBackend>());
    QSignalSpy keyboard(hook.get(), &InputTap::keyboardKeyMacroAction);
    MessageRecorder messages;
    QVERIFY(!hook->StartHook(0, RedioInfo{1, 0}));
    QVERIFY(!hook->isHooking());
    hook->injectAction(actionOf(1, 1, 0x04));
    QCOMPARE(keyboard.size(), 0);
    QCOMPARE(messages.containing("nothing to observe here").size(), 1);
    QVERIFY(!hook->StopHook());
}

void TestInputTap::noDisplayRefusesToStart()
{
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    const std::shared_ptr<InputTap> hook = InputTap::instance();
    hook->setBackend(nullptr); // the X server's RECORD extension
    QSignalSpy mouse(hook.get(), &InputTap::mouseKeyMacroAction);
    MessageRecorder messages;
    const bool started = hook->StartHook(0, RedioInfo{1, 0});
    if (!display.isNull())
        qputenv("DISPLAY", display);
    QVERIFY(!started);
    QVERIFY(!hook->isHooking());
    QCOMPARE(messages.containing("no X display").size(), 1);
    hook->injectAction(actionOf(1, 3, 0));
    QCOMPARE(mouse.size(), 0);
}

QTEST_GUILESS_MAIN(TestInputTap)
#include "tst_inputtap.moc"
