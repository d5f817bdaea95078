// What the device pages use of the macro controller: the macro list and two relays.

#include "paneldeck/apps/cmacrouictrl.h"

#include <QSignalSpy>
#include <QtTest>

class TestCMacroUiCtrl : public QObject
{
    Q_OBJECT

private slots:
    void macroListFromTheStore()
    {
        CMacroUiCtrl ctrl;
        QSignalSpy spy(&ctrl, &CMacroUiCtrl::sgnSendMacroModeDataToUI);
        ctrl.getMacroModeData();
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.at(0).at(0).value<MacroModeData>().modeInfoList.empty());

        ctrl.macroMode().addMacroModeInfo({"M0", "k0"});
        ctrl.macroMode().addMacroModeInfo({"M1", "k1"});
        ctrl.getMacroModeData();
        const MacroModeData list = spy.at(1).at(0).value<MacroModeData>();
        QCOMPARE(list.modeInfoList.size(), size_t(2));
        QCOMPARE(list.modeInfoList[1].modeName, std::string("M1"));
        QCOMPARE(list.modeInfoList[1].modeKey, std::string("k1"));
    }

    void relaysAreUnchanged()
    {
        CMacroUiCtrl ctrl;
        QSignalSpy hook(&ctrl, SIGNAL(sgnMacroHookStatus(RedioInfo)));
        QSignalSpy action(&ctrl, SIGNAL(sgnSendAddMacroActionToUI(VN_MACRO_ACTION_INFO)));
        QVERIFY(hook.isValid());
        QVERIFY(action.isValid());

        ctrl.OnUIMacroHookStatus({1, 0});
        ctrl.OnAddMacroAction({1, 2, 0x04, 35});
        QCOMPARE(hook.count(), 1);
        QCOMPARE(hook.at(0).at(0).value<RedioInfo>().byStart, uint8_t(1));
        QCOMPARE(action.count(), 1);
        const VN_MACRO_ACTION_INFO got = action.at(0).at(0).value<VN_MACRO_ACTION_INFO>();
        QCOMPARE(got.actionType, 2);
        QCOMPARE(got.actionCode, 0x04);
        QCOMPARE(got.actionDelay, 35);
    }
};

QTEST_GUILESS_MAIN(TestCMacroUiCtrl)
#include "tst_cmacrouictrl.moc"
