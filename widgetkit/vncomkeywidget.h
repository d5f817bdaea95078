#pragma once
// Combination-key editor: any set of the eight modifiers plus one ordinary key, captured from the
// global input hook while the key field has the focus. Every change leaves as a KEY_INFO of type 112.

#include "common/corvane_types.h"

#include <QWidget>

class QPushButton;

namespace Ui {
class VnComKeyWidgetClass;
}

class VnComKeyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VnComKeyWidget(QWidget* parent = nullptr);
    ~VnComKeyWidget() override;

    void setKeyInfo(KEY_INFO n_nKeyInfo);
    void reset();

signals:
    void sgnKeyInfo(KEY_INFO n_nKeyInfo);
    void sgnEditFocusChange(BOOL n_bFlag);

public slots:
    void onCtrlCheckBox(bool t_bFlags);
    void onAltCheckBox(bool t_bFlags);
    void onWinCheckBox(bool t_bFlags);
    void onShiftCheckBox(bool t_bFlags);
    void onRCtrlCheckBox(bool t_bFlags);
    void onRAltCheckBox(bool t_bFlags);
    void onRWinCheckBox(bool t_bFlags);
    void onRShiftCheckBox(bool t_bFlags);
    void onComKeyInfo(VN_MACRO_ACTION_INFO n_nComKeyInfo);
    void onUiLanguageChange();
    void onUiWindowsColorChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The eight modifier buttons in the bit order of the HID modifier byte.
    QPushButton* modifierButton(int bit) const;
    void onModifierClicked(int bit, bool checked);
    void showKeyName();

    Ui::VnComKeyWidgetClass* ui;
    KEY_INFO m_keyInfo;
    bool m_bEditFocus = false;
};
