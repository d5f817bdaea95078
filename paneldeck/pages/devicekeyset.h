#pragma once
// The key assignment page of a keyboard: seven categories of key functions (keys, multimedia,
// system, combination keys, office shortcuts, mouse functions, macros). Every function the user
// picks leaves at once as a DEVICE_KEY_INFO for the key the keyboard picture has selected; the
// controllers put it into the key table. The combination category captures its key through the
// global input hook, which the page asks for while its key field waits for a key.

#include "common/corvane_types.h"
#include "modestore/macromodedata.h"
#include "widgetkit/mywindow.h"

#include <QList>
#include <QMap>
#include <QStringList>

class CDeviceKeySetControl;
class MyButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class VnComKeyWidget;
class VnMacroSelectKeyWidget;
class VnToolTip;

class DeviceKeySet : public MyWindow
{
    Q_OBJECT

public:
    // The seven categories, in the order of the tip maps and button lists.
    enum Category { CategoryKey = 0, CategoryMedia, CategorySystem, CategoryCombo, CategoryOffice, CategoryMouse,
                    CategoryMacro, CategoryCount };

    explicit DeviceKeySet(QWidget* parent = nullptr);
    ~DeviceKeySet() override;

    void setKeySetCtrl(CDeviceKeySetControl* ctrl);
    void setOneKeyInfo(DEVICE_KEY_INFO t_stuKeyInfo);
    DEVICE_KEY_INFO getOneKeyInfo() const;
    void setDefaultKeyInfo();
    void setSaveKeyBtnEnable(bool bEnable);
    void setDefaultBtnEnable(bool bEnable);
    void setKeyUnChecked();
    void KeySetButListWidgetInit();

    // Asks for the hook to stop when a start is still outstanding; the container page calls it
    // before the page goes away with its keyboard.
    void releaseHook();

    // The selected key position (-1 when none) and the number of macros last received.
    int selectedKey() const;
    int macroCount() const;
    // Whether the page waits for the keyboard's keys: none is known yet (its key layout has not
    // been read), so the page shows a note that it waits for the keyboard in place of the key
    // functions, which would have no key to go to.
    bool waitingForKeys() const { return m_bWaitingForKeys; }

signals:
    void sgnSelectedNewKey(DEVICE_KEY_INFO t_stuKeyInfo);
    void sgnSetDefaultKeys();
    void sgnSetOneKeyInfo(DEVICE_KEY_INFO t_stuKeyInfo);
    void sgnMacroHookStatus(RedioInfo n_stuRedioInfo);
    void sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO n_stuMacroAction);
    void sgnUiLanguageChange();
    void sgnUiWindowsColorChange();

public slots:
    void on_pushButton_mutimedia_clicked();
    void on_pushButton_basekey_clicked();
    void on_pushButton_system_clicked();
    void on_pushButton_combokey_clicked();
    void on_pushButton_officekey_clicked();
    void on_pushButton_mousekey_clicked();
    void on_pushButton_macro_clicked();
    void on_pushButton_redo_clicked();
    void on_pushButton_undo_clicked();
    void on_pushButton_Save_clicked();
    void on_pushButton_Default_clicked();
    void on_baseKeyBtn_clicked();
    void on_mutimediaKeyBtn_clicked();
    void on_systemKeyBtn_clicked();
    void on_comboKeyBtn_clicked();
    void on_officeKeyBtn_clicked();
    void on_mouseKeyBtn_clicked();
    void on_macroKeyBtn_clicked();
    void OnSelectedKey(int iIndex);
    void OnKeyChange(bool bChange);
    void OnSetMacroMode(MacroModeData n_stuModeData);
    void OnKeyInfo(KEY_INFO n_nKeyInfo);
    void OnEditFocusChange(BOOL n_bFlag);
    // The key table the keyboard picture shows: while it is empty the page waits for the keys.
    void OnKeyTable(DEVICE_KEY_DATA t_stuKeyInfo);
    void onUiLanguageChange();
    void onUiWindowsColorChange();

protected:
    void Key_Page_Control();
    MyButton* setWordWrap(QWidget* parent, const QString& text);
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setupUi();
    void CreatConnect();
    void startHook();
    void stopHook();
    void requestHook(bool start);
    void showCategory(Category category);
    void listFunctionClicked(Category category);
    // The page of the list stack that shows a category (the key category's is its scroll area).
    QWidget* categoryPage(Category category) const;
    QPushButton* categoryButton(Category category) const;
    void setWaitingForKeys(bool waiting);

    // Form.
    QWidget* Widget_KeySet = nullptr;
    QLineEdit* lineEdit_Search = nullptr;
    QPushButton* pushButton_redo = nullptr;
    QPushButton* pushButton_undo = nullptr;
    QPushButton* pushButton_Default = nullptr;
    QPushButton* pushButton_Save = nullptr;
    QPushButton* pushButton_basekey = nullptr;
    QPushButton* pushButton_mousekey = nullptr;
    QPushButton* pushButton_mutimedia = nullptr;
    QPushButton* pushButton_system = nullptr;
    QPushButton* pushButton_officekey = nullptr;
    QPushButton* pushButton_combokey = nullptr;
    QPushButton* pushButton_macro = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* Widget_BaseKey = nullptr;
    QWidget* Widget_MutiMedia = nullptr;
    QWidget* Widget_System = nullptr;
    VnComKeyWidget* Widget_Combo = nullptr;
    QWidget* Widget_Office = nullptr;
    QWidget* Widget_Mouse = nullptr;
    VnMacroSelectKeyWidget* Widget_Macro = nullptr;
    QLabel* label_KeysWaiting = nullptr;
    QGridLayout* m_gridLayouts[CategoryCount] = {};

    QMap<int, VnToolTip*> m_mapToolTips[CategoryCount];
    QList<MyButton*> m_listButtons[CategoryCount];
    QStringList m_listTextIds[CategoryCount];
    VnToolTip* m_pRedoTip = nullptr;
    VnToolTip* m_pUndoTip = nullptr;
    QScrollArea* m_pKeyPanelScrollArea = nullptr;
    CDeviceKeySetControl* m_pKeySetCtrl = nullptr;
    DEVICE_KEY_INFO m_stuCurrentKey;
    int m_iSelectedKey = -1;
    int m_nMacroCount = 0;
    // True while the last hook request this page made was a start.
    bool m_bHookRequested = false;
    bool m_bWaitingForKeys = false;
};
