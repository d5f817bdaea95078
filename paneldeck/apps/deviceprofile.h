#pragma once
// The profile list page: the profiles of the keyboard the profile controller holds, by name, with
// the selected one marked; buttons to add a profile and to import one from a file; a menu on the
// selected row to export, copy, rename, delete or restore the defaults of that profile; and below
// the list the buttons that open the upgrade, settings and key test windows.
//
// The page keeps no profile data of its own: every request goes to the controller with the row
// index, and the rows follow what the controller sends back, except that the page removes a
// deleted row itself. The page host binds one page to the controller; every keyboard's container
// page places another one that is never bound and stays empty.

#include "common/corvane_types.h"
#include "modestore/modestoretypes.h"
#include "vneditnamewidget.h"
#include "widgetkit/mywindow.h"

#include <QPointer>

class CDeviceProfileControl;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class VnTableWidget;
class VnToolTip;

class DeviceProfile : public MyWindow
{
    Q_OBJECT
public:
    explicit DeviceProfile(QWidget* parent = nullptr);
    ~DeviceProfile() override;

    void setProfileUiCtrl(CDeviceProfileControl* ctrl);

    // The row that menu actions and selection refer to.
    int currentIndex() const { return m_nCurrentIndex; }
    // The menu of the selected row and the open rename box (null when none); for the main window's
    // tests and for tests.
    QMenu* profileMenu() const { return m_pMenu; }
    VnEditNameWidget* renameWidget() const { return m_pEditNameWidget; }

signals:
    void sgnShowChildWindow(showChildWindow e_showChildWindow);
    void sgnUIAddProfileModeInfo();
    void sgnProfileModeDefault(int n_nModeIndex);
    void sgnUIEditProfileModeInfo(int n_nModeIndex, DeviceModeInfo n_stuModeInfo);
    void sgnUIDeleteProfileModeInfo(int n_nModeIndex);
    void sgnUICopyProfileModeInfo(int n_nModeIndex);
    void sgnUIImportProfileModeInfo(QString n_sProfileModeName);
    void sgnUIExportProfileModeInfo(int n_nModeIndex, QString n_sProfileModeName);
    void sgnProfileModeSelect(int n_nModeIndex);
    void sgnUiWindowsColorChange();

public slots:
    void on_AddProfile_clicked();
    void on_pushButton_Update_clicked();
    void on_pushButton_Setting_clicked();
    void on_pushButton_KeyTest_clicked();
    void onLoadProfileModeData(DeviceModeData t_stuModeData);
    void onAddProfileInfo(DeviceModeInfo n_stuModeInfo);
    void OnEditProfileModeInfo(DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void OnSakeProfileModeInfo(DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void OnBtnDefalutClicked();
    void OnBtnDeleteClicked();
    void OnEditProfileMode();
    void OnImportProfileMode();
    void OnExportProfileMode();
    void OnCopyProfileMode();
    void OnEditProfileNaneChanged(QString n_sName);
    void OnProfileModeSelect();
    void OnClickedProfileModeMenu(int n_nRow);
    void onUiLanguageChange();
    void onUiWindowsColorChange();
    void closeRenameWidget();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setupUi();
    void createConnect();
    void initProfileModeTable();
    void initProfileMenu();
    void addProfileModeTableItem(const QString& name);
    bool delProfileModeItem();
    void importProfileMode();
    void exportProfileMode();
    void copyProfileMode();
    void DefaultProfileMode();
    void editProfileName(const QString& name);
    void showRenameWidget(const QString& name);
    void setProfileModeSelect(int index);

    QTableWidget* table() const;

    CDeviceProfileControl* m_pCtrl = nullptr;
    int m_nCurrentIndex = 0;
    QMenu* m_pMenu = nullptr;
    QAction* m_pActionExport = nullptr;
    QAction* m_pActionCopy = nullptr;
    QAction* m_pActionEdit = nullptr;
    QAction* m_pActionDelete = nullptr;
    QAction* m_pActionDefault = nullptr;
    QPointer<VnEditNameWidget> m_pEditNameWidget;
    VnToolTip* m_pAddTip = nullptr;
    VnToolTip* m_pImportTip = nullptr;

    // The form.
    QWidget* Widget_DeviceProfile = nullptr;
    QLabel* label_FwProfile = nullptr;
    QPushButton* pushButton_AddProfile = nullptr;
    QPushButton* pushButton_ImportProfile = nullptr;
    VnTableWidget* tableWidget_profileList = nullptr;
    QLabel* label = nullptr;
    QPushButton* pushButton_Update = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* pushButton_Setting = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_3 = nullptr;
    QPushButton* pushButton_KeyTest = nullptr;
    QLabel* label_6 = nullptr;
};
