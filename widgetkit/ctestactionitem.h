#pragma once
// The read-only row of the key test window: when the action arrived, its name and whether it was
// a press or a release.

#include "common/corvane_types.h"

#include <QWidget>

namespace Ui {
class CTestActionItemClass;
}

class CTestActionItem : public QWidget
{
    Q_OBJECT

public:
    explicit CTestActionItem(QWidget* parent = nullptr);
    ~CTestActionItem() override;

    void setActionInfo(VN_MACRO_ACTION_INFO n_stuActionInfo);
    VN_MACRO_ACTION_INFO getActionInfo();

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    Ui::CTestActionItemClass* ui;
    VN_MACRO_ACTION_INFO m_stuActionInfo;
};
