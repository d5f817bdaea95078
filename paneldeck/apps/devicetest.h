#pragma once
// The key test window: shown inside the main window below its system buttons; it asks for the
// global input hook and receives the captured actions.

#include "common/corvane_types.h"

#include <QWidget>

class DeviceTest : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceTest(QWidget* parent = nullptr);

    // The actions received since the window was made.
    int actionCount() const;

signals:
    void sgnKeysTestHookStatus(RedioInfo n_stuRedioInfo);

public slots:
    void onAddKeyInfoToUI(VN_MACRO_ACTION_INFO n_stuAction);
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    int m_nActions = 0;
};
