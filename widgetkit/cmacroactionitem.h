#pragma once
// The editable row of the macro editor for one recorded input action: a selectable button naming
// the action, an editable delay and a press or release marker.

#include "common/corvane_types.h"

#include <QPoint>
#include <QWidget>

class QMenu;

namespace Ui {
class CMacroActionItemClass;
}

class CMacroActionItem : public QWidget
{
    Q_OBJECT

public:
    explicit CMacroActionItem(QWidget* parent = nullptr);
    ~CMacroActionItem() override;

    void setMacroActionInfo(VN_MACRO_ACTION_INFO n_stuActionInfo);
    VN_MACRO_ACTION_INFO getMacroActionInfo();
    void setMacroActionCode(VN_MACRO_ACTION_INFO n_stuActionInfo);
    bool isActionSelect();
    void setActionSelect(bool bSelect);
    void setActionMenu(QMenu* menu);

    static constexpr int kMinDelay = 1;
    static constexpr int kMaxDelay = 65535;

signals:
    void sgnActionChanged();
    void sgnActionSelect();
    void sgnActionRightClick(QPoint pos);

public slots:
    void onActionBtnClicked();
    void onDelayTimeChange();
    void onCustomContextMenuRequested(QPoint pos);
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    void showActionName();

    Ui::CMacroActionItemClass* ui;
    VN_MACRO_ACTION_INFO m_stuActionInfo;
};
