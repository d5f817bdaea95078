// The macro page with the macro controller and the store in a temporary folder: the macro list
// and its menu, the action editor with its measured and fixed delays, import and export through
// the file dialogs, and the road of captured input from the global hook to the page.

#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicemacro.h"

#include "dialogkit/vneditnamewidget.h"
#include "dialogkit/vnmsgwnd.h"
#include "inputtap/inputtap.h"
#include "widgetkit/cmacroactionitem.h"
#include "widgetkit/vntablewidget.h"

#include "fakeclock.h"
#include "macroaction.h"
#include "messagerecorder.h"
#include "uitestenvironment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

const VN_MACRO_ACTION_INFO kKeyA = macroAction(1, 1, 0x04, 0);
const VN_MACRO_ACTION_INFO kCtrlDown = macroAction(1, 2, 0x01, 0);
// A click whose reports the hook hands on before Qt delivers the press (see clickWithHook).
const char* const kReportsFirst = "hook+ page hook- page qt+ qt-";

VN_MACRO_FILE_DATA_INFO recordingWithDelays(const QVector<int>& delays)
{
    VN_MACRO_FILE_DATA_INFO data;
    for (int i = 0; i < delays.size(); ++i)
        data.macroActions.macroActionInfo.push_back(macroAction(i % 2 == 0 ? 1 : 0, 1, 0x04 + i, delays[i]));
    return data;
}

// Stands in for the main window's part of the hook road: requests from the macro controller start
// or stop the one hook, and the hook's actions go to the macro controller.
class HookRelay : public QObject
{
    Q_OBJECT
public:
    // queued: the hook's reports wait, as in the program, until the event loop hands them on
    // (handOn()); otherwise each reaches the page at once.
    explicit HookRelay(CMacroUiCtrl* ctrl, Qt::ConnectionType type = Qt::AutoConnection)
        : m_ctrl(ctrl)
    {
        connect(ctrl, SIGNAL(sgnMacroHookStatus(RedioInfo)), this, SLOT(onMacroHookInfo(RedioInfo)));
        InputTap* tap = InputTap::instance().get();
        connect(tap, SIGNAL(mouseKeyMacroAction(VN_MACRO_ACTION_INFO)), this, SLOT(onAction(VN_MACRO_ACTION_INFO)), type);
        connect(tap, SIGNAL(keyboardKeyMacroAction(VN_MACRO_ACTION_INFO)), this, SLOT(onAction(VN_MACRO_ACTION_INFO)),
                type);
    }
    // Hands every report the hook has made so far to the macro controller.
    void handOn() { QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); }

public slots:
    void onMacroHookInfo(RedioInfo info)
    {
        if (info.byStart != 0 || info.byFlag != 0)
            InputTap::instance()->StartHook(0, info);
        else
            InputTap::instance()->StopHook();
    }
    void onAction(VN_MACRO_ACTION_INFO action) { m_ctrl->OnAddMacroAction(action); }

private:
    CMacroUiCtrl* m_ctrl;
};

// The page inside a window, on a controller whose store lies in a temporary profile folder. The
// page host's part of a deletion (asking when keys play the macro) is left out: the controller's
// delete request goes straight back to it.
struct Page
{
    UiTestEnvironment env;
    TempFolder folder;
    QWidget window;
    FakeClock clock;
    std::unique_ptr<CMacroUiCtrl> ctrl;
    DeviceMacro* page = nullptr;

    Page()
    {
        window.resize(1290, 800);
        pointElsewhere();
        open();
    }
    ~Page() { close(); }

    void open()
    {
        ctrl = std::make_unique<CMacroUiCtrl>();
        ctrl->setMacroFolder(QDir(folder.path()).absolutePath().toStdString() + "/");
        page = new DeviceMacro(&window);
        page->resize(1276, 791);
        page->setMacroUiCtrl(ctrl.get());
        QObject::connect(ctrl.get(), SIGNAL(sgnDeleteMacroModeInfo(int)), ctrl.get(), SLOT(OnDeleteMacroModeInfo(int)));
        page->setActionClock([this] { return clock.now(); });
        ctrl->getMacroModeData();
        window.show();
        QCoreApplication::processEvents();
    }
    void close()
    {
        delete page;
        page = nullptr;
        ctrl.reset();
    }
    void restart()
    {
        close();
        open();
    }

    template <typename T>
    T* child(const char* name) const
    {
        T* found = page->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    VnTableWidget* list() const { return child<VnTableWidget>("macroNameTableWidget"); }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    void trigger(const char* action) { child<QAction>(action)->trigger(); }

    QStringList listNames() const
    {
        QStringList names;
        for (int row = 0; row < list()->RowCount(); ++row)
            names << list()->getTableItemName(row);
        return names;
    }
    QStringList storeNames() const
    {
        QStringList names;
        for (const MacroModeInfo& info : ctrl->macroMode().getMacroModeData().modeInfoList)
            names << QString::fromStdString(info.modeName);
        return names;
    }
    // Clicks the macro's row in the list.
    void selectMacro(int row)
    {
        QTableWidget* table = list()->GetTableWidget();
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // Clicks an action row's button, as the user selects it.
    void selectAction(int position)
    {
        QTest::mouseClick(page->actionItem(position)->findChild<QPushButton*>(QStringLiteral("ActionTextBtn")),
                          Qt::LeftButton);
    }
    void renameTo(const QString& name)
    {
        trigger("macroMenuEdit");
        auto* box = window.findChild<VnEditNameWidget*>();
        QVERIFY(box);
        typeKeys(box->findChild<QLineEdit*>(QStringLiteral("nameEdit")), QStringLiteral("{all}") + name);
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // One macro holding these delays, selected.
    void macroWith(const QVector<int>& delays)
    {
        click("addMacroModeBtn");
        ctrl->OnUISaveMacroActionInfo(recordingWithDelays(delays));
        // Shown as after a save: the stored actions come back.
        ctrl->OnUIMacroModeSelect(list()->CurrentRow());
    }
    QVector<VN_MACRO_ACTION_INFO> shownActions() const
    {
        QVector<VN_MACRO_ACTION_INFO> actions;
        for (int p = 0; p < page->actionCount(); ++p)
            actions << page->actionItem(p)->getMacroActionInfo();
        return actions;
    }
    QVector<VN_MACRO_ACTION_INFO> storedActions()
    {
        ctrl->macroMode().setModeSelect(ctrl->selectedMacro());
        QVector<VN_MACRO_ACTION_INFO> actions;
        if (CMacroFile* file = ctrl->macroMode().getMacroDataFile()) {
            for (const VN_MACRO_ACTION_INFO& action : file->getMacroDataInfo().macroActions.macroActionInfo)
                actions << action;
        }
        return actions;
    }
    static QVector<int> delaysOf(const QVector<VN_MACRO_ACTION_INFO>& actions)
    {
        QVector<int> delays;
        for (const VN_MACRO_ACTION_INFO& action : actions)
            delays << action.actionDelay;
        return delays;
    }
    QVector<int> shownDelays() const { return delaysOf(shownActions()); }
    QVector<int> storedDelays() { return delaysOf(storedActions()); }
    bool saveEnabled() const { return child<QPushButton>("saveMacroBtn")->isEnabled(); }

    // The pointer over no window of the program: in another program.
    static void pointElsewhere() { QCursor::setPos(kElsewhere); }
    // The pointer over the middle of a widget of the page. The test screen is smaller than the
    // page, so the window is first moved to bring the widget onto it.
    void pointAt(QWidget* widget)
    {
        const QPoint onScreen = QGuiApplication::primaryScreen()->geometry().center();
        window.move(window.pos() + onScreen - widget->mapToGlobal(widget->rect().center()));
        QCoreApplication::processEvents();
        QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
        QVERIFY(QGuiApplication::topLevelAt(QCursor::pos()) == window.windowHandle());
    }
    bool recording() const
    {
        return page->hookMode() == HOOK_TYPE_RECORD && InputTap::instance()->isHooking()
            && child<QPushButton>("recordMacroBtn")->isChecked();
    }

    static constexpr QPoint kElsewhere{-4000, -4000};
};

// What a row or a stored action says, as "press type code" or "release type code"; the delays are
// left out.
QStringList describe(const QVector<VN_MACRO_ACTION_INFO>& actions)
{
    QStringList lines;
    for (const VN_MACRO_ACTION_INFO& action : actions)
        lines << QStringLiteral("%1 %2 %3")
                     .arg(action.actionFlags != 0 ? QStringLiteral("press") : QStringLiteral("release"))
                     .arg(action.actionType)
                     .arg(action.actionCode);
    return lines;
}

// A key pressed and released somewhere, as the hook reports it and the page shows it.
QStringList typeKey(HookRelay& relay, int code)
{
    InputTap* tap = InputTap::instance().get();
    tap->injectAction(macroAction(1, 1, code, 0));
    tap->injectAction(macroAction(0, 1, code, 0));
    relay.handOn();
    return {QStringLiteral("press 1 %1").arg(code), QStringLiteral("release 1 %1").arg(code)};
}

// A left click on a control of the page as the user makes it: the pointer is over the control,
// the hook reports the press and the release, and Qt delivers both to the control. The steps of
// order say in which order this happens: "hook+" and "hook-" the hook observes the press or the
// release (its report waits in the event queue), "page" the queued reports are handed on, "qt+"
// and "qt-" Qt delivers the press or the release to the control.
void clickWithHook(Page& p, HookRelay& relay, QWidget* control, const QString& order)
{
    p.pointAt(control);
    InputTap* tap = InputTap::instance().get();
    for (const QString& step : order.split(QLatin1Char(' '))) {
        if (step == QLatin1String("hook+"))
            tap->injectAction(macroAction(1, 3, 0, 0));
        else if (step == QLatin1String("hook-"))
            tap->injectAction(macroAction(0, 3, 0, 0));
        else if (step == QLatin1String("page"))
            relay.handOn();
        else if (step == QLatin1String("qt+"))
            QTest::mousePress(control, Qt::LeftButton);
        else if (step == QLatin1String("qt-"))
            QTest::mouseRelease(control, Qt::LeftButton);
        else
            QFAIL(qPrintable(step));
    }
    relay.handOn();
    Page::pointElsewhere();
}

// One data row (columns "control" and "order") for each order in which a click on the control and
// the hook's reports of it can meet. The hook observes the press before Qt delivers it and the
// release before Qt delivers that; its reports are handed on whenever the event loop comes to them.
void addClickOrderRows(const char* control)
{
    const QList<QPair<const char*, const char*>> orders = {
        {"both reports handed on first", kReportsFirst},
        {"press handed on, Qt's press, release handed on", "hook+ page qt+ hook- page qt-"},
        {"Qt's press before the reports", "hook+ qt+ page hook- qt- page"},
        {"both reports after the click", "hook+ hook- qt+ qt- page"},
    };
    for (const auto& order : orders)
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(control), QLatin1String(order.first))))
            << QString::fromLatin1(control) << QString::fromLatin1(order.second);
}

// Restores the system's file dialogs and message boxes when a test ends.
struct DialogSeams
{
    QString openPath;
    QString savePath;
    int messages = 0;
    DialogSeams()
    {
        DeviceMacro::setOpenFileDialog([this](const QString&, const QString&, const QString& filter) {
            Q_ASSERT(filter == QLatin1String("*.macro"));
            return openPath;
        });
        DeviceMacro::setSaveFileDialog([this](const QString&, const QString&, const QString&) { return savePath; });
        VnMsgWnd::setResponder([this](VnMsgWnd* box) {
            ++messages;
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
    }
    ~DialogSeams()
    {
        DeviceMacro::setOpenFileDialog(nullptr);
        DeviceMacro::setSaveFileDialog(nullptr);
        VnMsgWnd::setResponder(nullptr);
    }
};

// Answers the next pop-up menu that opens: triggers its entry of that object name and closes it.
void answerNextMenu(const QString& entry, QStringList* seen)
{
    QTimer::singleShot(0, [entry, seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        UiTestEnvironment::saveScreenshot(menu, QStringLiteral("devicemacro-menu"));
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            *seen << action->text();
            if (action->objectName() == entry)
                chosen = action;
        }
        menu->close();
        if (chosen)
            chosen->trigger();
    });
}

} // namespace

class TestMacroPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InputTap::instance()->setBackend(std::make_unique<InjectedInputBackend>()); }
    void cleanup() { InputTap::instance()->StopHook(); }

    // ---- the macro list ----------------------------------------------------------------------

    void macroOperations_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selected");
        QTest::newRow("add three") << "add add add" << QStringList{"M0", "M1", "M2"} << 2;
        QTest::newRow("delete the middle, the next takes its name")
            << "add add add select:1 delete add" << QStringList{"M0", "M2", "M1"} << 2;
        QTest::newRow("copy") << "add add select:0 copy" << QStringList{"M0", "M1", "M2"} << 2;
        QTest::newRow("rename") << "add add select:0 rename:Fast" << QStringList{"Fast", "M1"} << 0;
        QTest::newRow("rename to a taken name") << "add add select:1 rename:M0" << QStringList{"M0", "M1"} << 1;
        QTest::newRow("rename to the name in other case") << "add add select:1 rename:m0" << QStringList{"M0", "m0"} << 1;
        QTest::newRow("delete the last remaining") << "add delete" << QStringList{} << -1;
        QTest::newRow("delete the first of two") << "add add select:0 delete" << QStringList{"M1"} << 0;
    }
    void macroOperations()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, names);
        QFETCH(int, selected);
        Page p;
        QSignalSpy select(p.ctrl.get(), &CMacroUiCtrl::sgnSendLoadMacroActionToUI);
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            const QString arg = step.section(QLatin1Char(':'), 1);
            if (step == QLatin1String("add"))
                p.click("addMacroModeBtn");
            else if (step.startsWith(QLatin1String("select")))
                p.selectMacro(arg.toInt());
            else if (step == QLatin1String("copy"))
                p.trigger("macroMenuCopy");
            else if (step == QLatin1String("delete"))
                p.trigger("macroMenuDelete");
            else if (step.startsWith(QLatin1String("rename")))
                p.renameTo(arg);
        }
        QCOMPARE(p.listNames(), names);
        QCOMPARE(p.storeNames(), names);
        QCOMPARE(p.list()->CurrentRow(), selected);
        QCOMPARE(p.page->selectedMacro(), selected);
        QVERIFY(select.count() > 0);

        p.restart();
        QCOMPARE(p.listNames(), names);
        // A rebuilt list selects nothing.
        QCOMPARE(p.list()->CurrentRow(), -1);
    }

    void renameBoxStaysOpenOnATakenName()
    {
        Page p;
        p.click("addMacroModeBtn");
        p.click("addMacroModeBtn");
        p.renameTo(QStringLiteral("M0"));
        auto* box = p.window.findChild<VnEditNameWidget*>();
        QVERIFY(box && box->isVisible());
        QVERIFY(box->findChild<QLabel*>(QStringLiteral("tipLabel"))->isVisible());
        typeKeys(box->findChild<QLineEdit*>(QStringLiteral("nameEdit")), QStringLiteral("{all}Slow"));
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p.window.findChild<VnEditNameWidget*>());
        QCOMPARE(p.listNames(), (QStringList{"M0", "Slow"}));
    }

    void addingShowsTheNewMacrosActions()
    {
        Page p;
        p.macroWith({5, 6, 7});
        QCOMPARE(p.page->actionCount(), 3);
        p.click("addMacroModeBtn");
        QCOMPARE(p.list()->CurrentRow(), 1);
        QCOMPARE(p.page->actionCount(), 0);
        QVERIFY(!p.saveEnabled());
        p.selectMacro(0);
        QCOMPARE(p.shownDelays(), (QVector<int>{5, 6, 7}));
    }

    void macroMenuActsOnTheSelectedMacro()
    {
        Page p;
        p.env.loadEnglish();
        p.page->onUiLanguageChange();
        p.click("addMacroModeBtn");
        p.click("addMacroModeBtn");
        p.selectMacro(0);
        QSignalSpy copy(p.page, &DeviceMacro::sgnUICopyMacroModeInfo);
        QTableWidget* table = p.list()->GetTableWidget();
        auto* menuButton = table->cellWidget(0, 1)->findChild<QPushButton*>();
        QVERIFY(menuButton);
        QStringList entries;
        answerNextMenu(QStringLiteral("macroMenuCopy"), &entries);
        QTest::mouseClick(menuButton, Qt::LeftButton);
        QCOMPARE(entries, (QStringList{"Export", "Copy", "Edit", "Delete"}));
        QCOMPARE(copy.count(), 1);
        QCOMPARE(copy.at(0).at(0).toInt(), 0);
        QCOMPARE(p.listNames(), (QStringList{"M0", "M1", "M2"}));
    }

    void actionMenuOnARightClick()
    {
        Page p;
        p.env.loadEnglish();
        p.page->onUiLanguageChange();
        p.macroWith({1, 2, 3});
        QStringList entries;
        answerNextMenu(QStringLiteral("actionMenuDelete"), &entries);
        auto* button = p.page->actionItem(1)->findChild<QPushButton*>(QStringLiteral("ActionTextBtn"));
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &rightClick);
        QCOMPARE(entries, (QStringList{"Insert before", "Edit", "Delete"}));
        QCOMPARE(p.shownDelays(), (QVector<int>{1, 3}));
    }

    void rebuiltListSelectsNothingAndKeepsTheRows()
    {
        Page p;
        p.macroWith({4, 5});
        p.ctrl->getMacroModeData();
        QCOMPARE(p.list()->CurrentRow(), -1);
        QCOMPARE(p.shownDelays(), (QVector<int>{4, 5}));
    }

    // ---- the action editor -------------------------------------------------------------------

    void recordedDelays_data()
    {
        QTest::addColumn<QVector<int>>("stored");
        QTest::addColumn<QString>("fixed"); // text of the fixed-delay field; "-" leaves the option off
        QTest::addColumn<QVector<int>>("times");
        QTest::addColumn<QVector<int>>("delays");
        QTest::newRow("measured") << QVector<int>{} << "-" << QVector<int>{0, 120, 300} << QVector<int>{120, 180, 1};
        QTest::newRow("fixed 50") << QVector<int>{} << "50" << QVector<int>{0, 10, 20} << QVector<int>{50, 50, 1};
        QTest::newRow("fixed, field empty") << QVector<int>{} << "" << QVector<int>{0, 10, 20} << QVector<int>{1, 1, 1};
        QTest::newRow("into stored rows") << QVector<int>{10, 20} << "-" << QVector<int>{500, 600}
                                          << QVector<int>{10, 500, 100, 1};
        QTest::newRow("longer than the delay field") << QVector<int>{} << "-" << QVector<int>{0, 70000}
                                                     << QVector<int>{65535, 1};
        QTest::newRow("first action into an empty list") << QVector<int>{} << "-" << QVector<int>{250} << QVector<int>{1};
    }
    void recordedDelays()
    {
        QFETCH(QVector<int>, stored);
        QFETCH(QString, fixed);
        QFETCH(QVector<int>, times);
        QFETCH(QVector<int>, delays);
        Page p;
        p.macroWith(stored);
        if (fixed != QLatin1String("-")) {
            typeKeys(p.child<QLineEdit>("delayLineEdit"), QStringLiteral("{all}{bs}") + fixed);
            QTest::mouseClick(p.child<QRadioButton>("fixTimeRadioBtn"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
            QVERIFY(p.child<QRadioButton>("fixTimeRadioBtn")->isChecked());
        }
        p.click("recordMacroBtn");
        QVERIFY(p.child<QPushButton>("recordMacroBtn")->isChecked());
        QVERIFY(!p.child<QLineEdit>("delayLineEdit")->isEnabled());
        qint64 last = 0;
        for (int i = 0; i < times.size(); ++i) {
            p.clock.advance(times[i] - last);
            last = times[i];
            // Keys and modifiers alternate, pressed and released.
            VN_MACRO_ACTION_INFO action = i % 2 == 0 ? kKeyA : kCtrlDown;
            action.actionFlags = (i / 2) % 2 == 0 ? 1 : 0;
            p.ctrl->OnAddMacroAction(action);
        }
        QCOMPARE(p.shownDelays(), delays);
        QVERIFY(p.saveEnabled());
        p.click("saveMacroBtn");
        QVERIFY(!p.saveEnabled());
        QVERIFY(!p.child<QPushButton>("recordMacroBtn")->isChecked());
        QCOMPARE(p.page->hookMode(), HOOK_TYPE_NONE);
        QCOMPARE(p.storedDelays(), delays);
        const auto actions = p.ctrl->macroMode().getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo;
        const int captured = stored.size();
        QCOMPARE(actions[size_t(captured)].actionType, 1);
        QCOMPARE(actions[size_t(captured)].actionCode, 0x04);
        if (times.size() > 1) {
            QCOMPARE(actions[size_t(captured) + 1].actionType, 2);
            QCOMPARE(actions[size_t(captured) + 1].actionCode, 0x01);
        }
    }

    void delayFieldBounds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above the field") << "70000" << "65535";
        QTest::newRow("the largest") << "65535" << "65535";
        QTest::newRow("zero") << "0" << "1";
        QTest::newRow("negative, pasted") << "-5" << "1";
        QTest::newRow("in range") << "300" << "300";
    }
    void delayFieldBounds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Page p;
        auto* field = p.child<QLineEdit>("delayLineEdit");
        QTest::mouseClick(p.child<QRadioButton>("fixTimeRadioBtn"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        if (typed.startsWith(QLatin1Char('-'))) {
            // A minus sign alone is no number, so a negative one can only be pasted.
            QApplication::clipboard()->setText(typed);
            typeKeys(field, QStringLiteral("{all}"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            typeKeys(field, QStringLiteral("{enter}"));
        } else {
            typeKeys(field, QStringLiteral("{all}") + typed + QStringLiteral("{enter}"));
        }
        QCOMPARE(field->text(), shown);
        p.click("addMacroModeBtn");
        p.click("recordMacroBtn");
        p.ctrl->OnAddMacroAction(kKeyA);
        p.ctrl->OnAddMacroAction(kKeyA);
        QCOMPARE(p.shownDelays(), (QVector<int>{shown.toInt(), 1}));
    }

    void insertBeforeTheSelectedRow()
    {
        Page p;
        p.macroWith({1, 2, 3, 4, 5});
        p.selectAction(2);
        p.trigger("actionMenuAdd");
        QCOMPARE(p.page->hookMode(), HOOK_TYPE_INSERT);
        p.clock.advance(40);
        p.ctrl->OnAddMacroAction(kCtrlDown);
        QCOMPARE(p.shownDelays(), (QVector<int>{1, 2, 40, 3, 4, 5}));
        QCOMPARE(p.page->actionItem(2)->getMacroActionInfo().actionType, 2);
        QVERIFY(p.page->actionItem(3)->isActionSelect());
        QVERIFY(!p.page->actionItem(2)->isActionSelect());
        // Further actions go on in capture order in front of the same row.
        p.clock.advance(15);
        p.ctrl->OnAddMacroAction(kKeyA);
        QCOMPARE(p.shownDelays(), (QVector<int>{1, 2, 40, 15, 3, 4, 5}));
        QVERIFY(p.saveEnabled());
    }

    void replaceKeepsPressReleaseAndDelay()
    {
        Page p;
        p.macroWith({11, 77, 33});
        p.selectAction(1);
        p.trigger("actionMenuEdit");
        p.ctrl->OnAddMacroAction(macroAction(1, 3, 1, 0));
        const VN_MACRO_ACTION_INFO row = p.page->actionItem(1)->getMacroActionInfo();
        QCOMPARE(row.actionFlags, 0);
        QCOMPARE(row.actionType, 3);
        QCOMPARE(row.actionCode, 1);
        QCOMPARE(row.actionDelay, 77);
        QCOMPARE(p.page->actionCount(), 3);
        QVERIFY(p.saveEnabled());
    }

    void deleteTheSelectedRow()
    {
        Page p;
        p.macroWith({1, 2, 3});
        p.selectAction(1);
        p.trigger("actionMenuDelete");
        QCOMPARE(p.shownDelays(), (QVector<int>{1, 3}));
        QVERIFY(p.saveEnabled());
        p.trigger("actionMenuDelete");
        QCOMPARE(p.page->actionCount(), 2);
        QVERIFY(!p.saveEnabled());
    }

    void rowDelayEditedByTheUser()
    {
        Page p;
        p.macroWith({1, 2});
        auto* field = p.page->actionItem(0)->findChild<QLineEdit*>(QStringLiteral("DelayTime"));
        typeKeys(field, QStringLiteral("{all}90000{enter}"));
        QCOMPARE(p.shownDelays(), (QVector<int>{65535, 2}));
        QVERIFY(p.saveEnabled());
        p.click("saveMacroBtn");
        QCOMPARE(p.storedDelays(), (QVector<int>{65535, 2}));
    }

    void clearButton()
    {
        Page p;
        p.click("delMacroActionBtn");
        QVERIFY(!p.saveEnabled());
        p.macroWith({1, 2});
        p.click("delMacroActionBtn");
        QCOMPARE(p.page->actionCount(), 0);
        QVERIFY(p.saveEnabled());
        QCOMPARE(p.storedDelays(), (QVector<int>{1, 2}));
        p.click("saveMacroBtn");
        QVERIFY(p.storedDelays().isEmpty());
    }

    void saveWithNoMacroCreatesOne()
    {
        Page p;
        p.click("recordMacroBtn");
        p.ctrl->OnAddMacroAction(kKeyA);
        p.clock.advance(30);
        p.ctrl->OnAddMacroAction(kCtrlDown);
        p.click("saveMacroBtn");
        QCOMPARE(p.listNames(), QStringList{"M0"});
        QCOMPARE(p.list()->CurrentRow(), 0);
        QCOMPARE(p.storedDelays(), (QVector<int>{30, 1}));
        QCOMPARE(p.shownDelays(), (QVector<int>{30, 1}));
    }

    void the1001stActionAddsNoRow()
    {
        Page p;
        p.macroWith(QVector<int>(DeviceMacro::kMaxActionRows, 5));
        QCOMPARE(p.page->actionCount(), DeviceMacro::kMaxActionRows);
        p.click("recordMacroBtn");
        p.ctrl->OnAddMacroAction(kKeyA);
        QCOMPARE(p.page->actionCount(), DeviceMacro::kMaxActionRows);
        QVERIFY(p.saveEnabled());
    }

    // ---- import and export -------------------------------------------------------------------

    void exportAndImport()
    {
        Page p;
        DialogSeams seams;
        p.macroWith({7, 8, 9});
        seams.savePath = p.folder.filePath("saved.macro");
        p.trigger("macroMenuExport");
        QVERIFY(QFile::exists(seams.savePath));

        seams.openPath = seams.savePath;
        p.click("importMacroModeBtn");
        QCOMPARE(p.listNames(), (QStringList{"M0", "M1"}));
        QCOMPARE(p.list()->CurrentRow(), 1);
        QCOMPARE(p.shownDelays(), (QVector<int>{7, 8, 9}));
        p.restart();
        QCOMPARE(p.listNames(), (QStringList{"M0", "M1"}));
    }

    void exportWithoutAPathOrAMacro()
    {
        Page p;
        DialogSeams seams;
        p.macroWith({7});
        seams.savePath = QString(); // the dialog was cancelled
        p.trigger("macroMenuExport");
        QVERIFY(QDir(p.folder.path()).entryList({"*.macro"}, QDir::Files).isEmpty());
        p.restart(); // no macro selected now
        seams.savePath = p.folder.filePath("none.macro");
        p.trigger("macroMenuExport");
        QVERIFY(!QFile::exists(seams.savePath));
    }

    void importRefusesWhatIsNotAMacro_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no such file
        QTest::addColumn<QString>("warning");
        QTest::newRow("only an opening brace") << QByteArray("{") << "Error parsing JSON:";
        QTest::newRow("an empty array") << QByteArray("[]") << "";
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "Error parsing JSON:";
        QTest::newRow("no such file") << QByteArray() << "Could not open file:";
    }
    void importRefusesWhatIsNotAMacro()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        Page p;
        DialogSeams seams;
        p.click("addMacroModeBtn");
        seams.openPath = content.isEmpty() ? p.folder.filePath("missing.macro") : p.folder.write("in.macro", content);
        QSignalSpy request(p.page, &DeviceMacro::sgnUIImportMacroModeInfo);
        MessageRecorder log;
        p.click("importMacroModeBtn");
        QCOMPARE(request.count(), warning.isEmpty() ? 1 : 0);
        if (!warning.isEmpty())
            QCOMPARE(log.containing(warning).size(), 1);
        QCOMPARE(p.listNames(), QStringList{"M0"});
        QCOMPARE(p.storeNames(), QStringList{"M0"});
        QCOMPARE(seams.messages, 0);
    }

    // ---- the hook road -----------------------------------------------------------------------

    void capturedInputReachesThePage()
    {
        Page p;
        HookRelay relay(p.ctrl.get());
        InputTap* tap = InputTap::instance().get();
        p.click("addMacroModeBtn");
        tap->injectAction(kKeyA); // before any request: the hook is not running
        QVERIFY(!tap->isHooking());
        QCOMPARE(p.page->actionCount(), 0);

        p.click("recordMacroBtn");
        QVERIFY(tap->isHooking());
        p.clock.advance(20);
        tap->injectAction(kKeyA);
        p.clock.advance(35);
        tap->injectAction(macroAction(1, 3, 1, 0));
        QCOMPARE(p.page->actionCount(), 2);
        QCOMPARE(p.page->actionItem(1)->getMacroActionInfo().actionType, 3);
        QCOMPARE(p.shownDelays(), (QVector<int>{35, 1}));

        p.click("stopMacroBtn");
        QVERIFY(!tap->isHooking());
        tap->injectAction(kKeyA);
        QCOMPARE(p.page->actionCount(), 2);
    }

    void nothingLeavesTheHookRunning_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stop button") << "stop";
        QTest::newRow("save button") << "save";
        QTest::newRow("page hidden") << "hide";
        QTest::newRow("page closed with its window") << "destroy";
        QTest::newRow("inserting, page hidden") << "insert-hide";
    }
    void nothingLeavesTheHookRunning()
    {
        QFETCH(QString, how);
        Page p;
        HookRelay relay(p.ctrl.get());
        InputTap* tap = InputTap::instance().get();
        p.macroWith({1, 2});
        if (how.startsWith(QLatin1String("insert"))) {
            p.selectAction(0);
            p.trigger("actionMenuAdd");
        } else {
            p.click("recordMacroBtn");
        }
        QVERIFY(tap->isHooking());
        tap->injectAction(kKeyA);
        QVERIFY(p.saveEnabled());
        if (how == QLatin1String("stop"))
            p.click("stopMacroBtn");
        else if (how == QLatin1String("save"))
            p.click("saveMacroBtn");
        else if (how.endsWith(QLatin1String("hide")))
            p.page->hide();
        else
            p.close();
        QVERIFY(!tap->isHooking());
        if (p.page) {
            QCOMPARE(p.page->hookMode(), HOOK_TYPE_NONE);
            QVERIFY(!p.child<QPushButton>("recordMacroBtn")->isChecked());
        }
    }

    void hidingLeavesAnotherPagesHookAlone()
    {
        Page p;
        HookRelay relay(p.ctrl.get());
        QSignalSpy requests(p.page, &DeviceMacro::sgnMacroHookStatus);
        // The key assignment page records a macro key through the same controller.
        p.ctrl->OnUIMacroHookStatus({1, 0});
        p.page->hide();
        QVERIFY(InputTap::instance()->isHooking());
        QCOMPARE(requests.count(), 0);
        // A hidden page ignores what is captured.
        InputTap::instance()->injectAction(kKeyA);
        QCOMPARE(p.page->actionCount(), 0);
    }

    void recordingNotAvailable()
    {
        Page p;
        DialogSeams seams;
        p.click("addMacroModeBtn");
        p.click("recordMacroBtn");
        QSignalSpy requests(p.page, &DeviceMacro::sgnMacroHookStatus);
        p.ctrl->OnMacroHookUnavailable();
        QCOMPARE(seams.messages, 1);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).value<RedioInfo>().byStart, uint8_t(0));
        QVERIFY(!p.child<QPushButton>("recordMacroBtn")->isChecked());
        QVERIFY(p.child<QLineEdit>("delayLineEdit")->isEnabled());
        // Not recording: nothing to tell.
        p.ctrl->OnMacroHookUnavailable();
        QCOMPARE(seams.messages, 1);
    }

    // ---- the page's own clicks and keys while the hook runs ---------------------------------

    // The click that ends a recording on Save or Stop, and a click on Record while recording, in
    // every order in which the hook's reports and Qt's delivery can meet: the click always does
    // its work and never becomes part of the macro. Repeated, as a user records, ends and goes on.
    void ownClickEndsTheRecording_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("order");
        for (const char* control : {"saveMacroBtn", "stopMacroBtn", "recordMacroBtn"})
            addClickOrderRows(control);
    }
    void ownClickEndsTheRecording()
    {
        QFETCH(QString, control);
        QFETCH(QString, order);
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        auto* button = p.page->findChild<QPushButton*>(control);
        p.click("addMacroModeBtn");
        QStringList expected;
        for (int round = 0; round < 8; ++round) {
            if (!p.recording())
                p.click("recordMacroBtn");
            QVERIFY(p.recording());
            expected << typeKey(relay, 0x04 + round);
            clickWithHook(p, relay, button, order);
            QCOMPARE(describe(p.shownActions()), expected);
            if (control == QLatin1String("recordMacroBtn")) {
                QVERIFY(p.recording());
                continue;
            }
            QVERIFY(!InputTap::instance()->isHooking());
            QCOMPARE(p.page->hookMode(), HOOK_TYPE_NONE);
            if (control == QLatin1String("saveMacroBtn")) {
                QCOMPARE(describe(p.storedActions()), expected);
                QVERIFY(!p.saveEnabled());
            } else {
                QVERIFY(p.saveEnabled());
            }
        }
        clickWithHook(p, relay, p.child<QPushButton>("saveMacroBtn"), QLatin1String(kReportsFirst));
        QCOMPARE(describe(p.storedActions()), expected);
        QCOMPARE(describe(p.shownActions()), expected);
    }

    // The last key released just before the click on Save: its report is handed on while Save is
    // held down, and the click still saves, with the release.
    void saveHeldDownWhileAKeyIsReported()
    {
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        InputTap* tap = InputTap::instance().get();
        p.click("addMacroModeBtn");
        p.click("recordMacroBtn");
        tap->injectAction(macroAction(1, 1, 0x04, 0));
        relay.handOn();
        auto* save = p.child<QPushButton>("saveMacroBtn");
        p.pointAt(save);
        tap->injectAction(macroAction(0, 1, 0x04, 0));
        tap->injectAction(macroAction(1, 3, 0, 0));
        QTest::mousePress(save, Qt::LeftButton);
        relay.handOn();
        tap->injectAction(macroAction(0, 3, 0, 0));
        relay.handOn();
        QTest::mouseRelease(save, Qt::LeftButton);
        QVERIFY(!p.recording());
        QCOMPARE(describe(p.storedActions()), (QStringList{"press 1 4", "release 1 4"}));
    }

    // In replace mode each key the user picks stays: neither the click that picks the next row
    // nor the click that ends the editing replaces a row.
    void replaceKeepsThePickedKeys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("order");
        for (const char* control : {"saveMacroBtn", "stopMacroBtn"})
            addClickOrderRows(control);
    }
    void replaceKeepsThePickedKeys()
    {
        QFETCH(QString, control);
        QFETCH(QString, order);
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        p.macroWith({11, 22, 33, 44});
        QVector<VN_MACRO_ACTION_INFO> expected = p.shownActions();
        p.selectAction(0);
        p.trigger("actionMenuEdit");
        QCOMPARE(p.page->hookMode(), HOOK_TYPE_REPLACE);
        for (int row = 0; row < expected.size(); ++row) {
            if (row > 0) {
                clickWithHook(p, relay, p.page->actionItem(row)->findChild<QPushButton*>(QStringLiteral("ActionTextBtn")),
                              order);
            }
            QVERIFY(p.page->actionItem(row)->isActionSelect());
            InputTap::instance()->injectAction(macroAction(1, 1, 0x1e + row, 0));
            relay.handOn();
            expected[row].actionType = 1;
            expected[row].actionCode = 0x1e + row;
            QCOMPARE(describe(p.shownActions()), describe(expected));
        }
        clickWithHook(p, relay, p.page->findChild<QPushButton*>(control), order);
        QCOMPARE(p.page->hookMode(), HOOK_TYPE_NONE);
        if (control == QLatin1String("stopMacroBtn"))
            p.click("saveMacroBtn");
        QCOMPARE(describe(p.storedActions()), describe(expected));
        QCOMPARE(p.storedDelays(), (QVector<int>{11, 22, 33, 44}));
        QVERIFY(!p.saveEnabled());
    }

    // Mouse buttons while recording: what is pressed in other programs is recorded with its
    // release, wherever that lands; what is pressed on the program's own window is not.
    void mouseButtonsWhileRecording_data()
    {
        QTest::addColumn<QString>("steps"); // press|release:where[:button]
        QTest::addColumn<QStringList>("recorded");
        const QStringList leftClick = {"press 3 0", "release 3 0"};
        QTest::newRow("in another program") << "press:out release:out" << leftClick;
        QTest::newRow("right button in another program")
            << "press:out:1 release:out:1" << QStringList{"press 3 1", "release 3 1"};
        QTest::newRow("on the empty action area") << "press:area release:area" << QStringList{};
        QTest::newRow("on a row") << "press:row release:row" << QStringList{};
        QTest::newRow("right button on a row") << "press:row:1 release:row:1" << QStringList{};
        QTest::newRow("on the fixed-delay option") << "press:fixTimeRadioBtn release:fixTimeRadioBtn" << QStringList{};
        QTest::newRow("pressed in another program, released over Save") << "press:out release:saveMacroBtn" << leftClick;
        QTest::newRow("pressed on Save, released in another program") << "press:saveMacroBtn release:out" << QStringList{};
        QTest::newRow("on the page, then in another program")
            << "press:area release:area press:out release:out" << leftClick;
    }
    void mouseButtonsWhileRecording()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, recorded);
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        InputTap* tap = InputTap::instance().get();
        p.click("addMacroModeBtn");
        p.click("recordMacroBtn");
        const QStringList expected = typeKey(relay, 0x04) + recorded;
        QWidget* pressed = nullptr; // the control Qt delivered the press to
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            const QString where = step.section(QLatin1Char(':'), 1, 1);
            const int code = step.section(QLatin1Char(':'), 2, 2).toInt();
            const Qt::MouseButton button = code == 1 ? Qt::RightButton : Qt::LeftButton;
            QWidget* control = nullptr;
            if (where == QLatin1String("area"))
                control = p.child<QWidget>("macroActionWidget");
            else if (where == QLatin1String("row"))
                control = p.page->actionItem(0)->findChild<QPushButton*>(QStringLiteral("ActionTextBtn"));
            else if (where != QLatin1String("out"))
                control = p.page->findChild<QWidget*>(where);
            if (control)
                p.pointAt(control);
            else
                Page::pointElsewhere();
            const bool press = step.startsWith(QLatin1String("press"));
            tap->injectAction(macroAction(press ? 1 : 0, 3, code, 0));
            relay.handOn();
            if (press && control) {
                pressed = control;
                QTest::mousePress(pressed, button);
            } else if (!press && pressed) {
                // Qt delivers the release to the control that took the press, wherever it lands.
                QTest::mouseRelease(pressed, button, Qt::NoModifier, pressed->mapFromGlobal(QCursor::pos()));
                pressed = nullptr;
            }
            QCoreApplication::processEvents();
        }
        Page::pointElsewhere();
        QVERIFY(p.recording());
        QCOMPARE(describe(p.shownActions()), expected);
    }

    // While the hook runs for the page, keys are what is being recorded: they reach none of the
    // page's controls, not even the focused Save button.
    void keysWhileRecordingOperateNoControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("save") << "saveMacroBtn";
        QTest::newRow("clear") << "delMacroActionBtn";
        QTest::newRow("fixed delay") << "fixTimeRadioBtn";
        QTest::newRow("delay of a row") << "DelayTime";
    }
    void keysWhileRecordingOperateNoControl()
    {
        QFETCH(QString, control);
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        InputTap* tap = InputTap::instance().get();
        p.click("addMacroModeBtn");
        p.click("recordMacroBtn");
        QStringList expected = typeKey(relay, 0x04);
        // The control has the keyboard focus, as after the user clicked it before.
        QWidget* focused = control == QLatin1String("DelayTime")
                               ? p.page->actionItem(0)->findChild<QWidget*>(control)
                               : p.page->findChild<QWidget*>(control);
        QApplication::setActiveWindow(&p.window);
        focused->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), focused);
        const QList<QPair<int, Qt::Key>> keys = {{0x22, Qt::Key_5}, {0x2c, Qt::Key_Space}, {0x28, Qt::Key_Return}};
        for (const auto& key : keys) {
            tap->injectAction(macroAction(1, 1, key.first, 0));
            relay.handOn();
            tap->injectAction(macroAction(0, 1, key.first, 0));
            relay.handOn();
            QTest::keyPress(QApplication::focusWidget(), key.second);
            QTest::keyRelease(QApplication::focusWidget(), key.second);
            expected << QStringLiteral("press 1 %1").arg(key.first) << QStringLiteral("release 1 %1").arg(key.first);
        }
        QVERIFY(p.recording());
        QCOMPARE(describe(p.shownActions()), expected);
        QCOMPARE(p.shownDelays(), QVector<int>(expected.size(), 1));
        QVERIFY(!p.child<QRadioButton>("fixTimeRadioBtn")->isChecked());
        QVERIFY(p.storedActions().isEmpty());
        clickWithHook(p, relay, p.child<QPushButton>("saveMacroBtn"), QLatin1String(kReportsFirst));
        QCOMPARE(describe(p.storedActions()), expected);
        // Ended, keys work again.
        typeKeys(p.page->actionItem(0)->findChild<QLineEdit*>(QStringLiteral("DelayTime")), QStringLiteral("{all}250{enter}"));
        QCOMPARE(p.shownDelays().value(0), 250);
    }

    // Input captured for another window (the key test runs the hook through the same controller)
    // changes nothing on the page standing beneath it.
    void inputForAnotherWindowChangesNothing()
    {
        Page p;
        HookRelay relay(p.ctrl.get());
        p.macroWith({3, 4});
        QVERIFY(!p.saveEnabled());
        p.ctrl->OnUIMacroHookStatus({1, 0});
        InputTap::instance()->injectAction(kKeyA);
        InputTap::instance()->injectAction(macroAction(1, 3, 0, 0));
        QCOMPARE(p.shownDelays(), (QVector<int>{3, 4}));
        QVERIFY(!p.saveEnabled());
    }

    // ---- look --------------------------------------------------------------------------------

    void looksFinishedInEveryTheme_data() { UiTestEnvironment::addThemeRows(); }
    void looksFinishedInEveryTheme()
    {
        QFETCH(QString, theme);
        Page p;
        p.env.loadEnglish();
        p.env.setTheme(theme);
        p.env.verifyStyleSheet(theme, QStringLiteral("devicemacro"));
        p.page->onUiLanguageChange();
        p.page->onUiWindowsColorChange();
        p.click("addMacroModeBtn");
        p.click("addMacroModeBtn");
        p.macroWith({35, 120, 8, 60, 1, 250, 40, 12});
        p.selectAction(3);
        typeKeys(p.child<QLineEdit>("delayLineEdit"), QStringLiteral("{all}25"));
        QTest::mouseClick(p.child<QRadioButton>("fixTimeRadioBtn"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        p.click("recordMacroBtn");
        QCoreApplication::processEvents();
        QCOMPARE(p.child<QLabel>("macro_name_label")->text(), QStringLiteral("Macros"));
        const QImage picture = p.page->grab().toImage();
        const int brightness = averageBrightness(picture);
        QVERIFY2(theme == QLatin1String("dark") ? brightness < 110 : brightness > 150, qPrintable(QString::number(brightness)));
        QVERIFY(UiTestEnvironment::saveScreenshot(p.page, QStringLiteral("devicemacro-") + theme));
        p.click("stopMacroBtn");
    }
};

QTEST_MAIN(TestMacroPage)
#include "tst_macropage.moc"
