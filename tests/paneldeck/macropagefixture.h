#pragma once
// Shared fixture of the macro page tests: the page on a macro controller whose store lies in a
// temporary folder, the main window's part of the global hook's road, and the user's clicks on
// the page as the hook reports them and Qt delivers them.

#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicemacro.h"

#include "dialogkit/vneditnamewidget.h"
#include "inputtap/inputtap.h"
#include "widgetkit/cmacroactionitem.h"
#include "widgetkit/vntablewidget.h"

#include "fakeclock.h"
#include "macroaction.h"
#include "tempfolder.h"
#include "uitestenvironment.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTableWidget>
#include <QVector>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace macrotest {

// A click whose reports the hook hands on before Qt delivers the press (see clickWithHook).
constexpr const char* kReportsFirst = "hook+ page hook- page qt+ qt-";

// Actions of alternate press and release of keys 0x04 onwards, with these delays.
VN_MACRO_FILE_DATA_INFO recordingWithDelays(const QVector<int>& delays);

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
    // A new macro, selected, and the record button clicked.
    void recordIntoANewMacro()
    {
        click("addMacroModeBtn");
        click("recordMacroBtn");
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
QStringList describe(const QVector<VN_MACRO_ACTION_INFO>& actions);

// A key pressed and released somewhere, as the hook reports it and the page shows it.
QStringList typeKey(HookRelay& relay, int code);

// A left click on a control of the page as the user makes it: the pointer is over the control,
// the hook reports the press and the release, and Qt delivers both to the control. The steps of
// order say in which order this happens: "hook+" and "hook-" the hook observes the press or the
// release (its report waits in the event queue), "page" the queued reports are handed on, "qt+"
// and "qt-" Qt delivers the press or the release to the control.
void clickWithHook(Page& p, HookRelay& relay, QWidget* control, const QString& order);

// One data row (columns "control" and "order") for each order in which a click on the control and
// the hook's reports of it can meet. The hook observes the press before Qt delivers it and the
// release before Qt delivers that; its reports are handed on whenever the event loop comes to them.
void addClickOrderRows(const char* control);

} // namespace macrotest
