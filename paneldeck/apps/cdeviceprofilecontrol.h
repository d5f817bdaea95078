#pragma once
// Between the profile page and the main program: keeps a copy of one keyboard's profile list as
// the profile store last gave it, proposes names for new profiles, refuses a rename to a name in
// use, and turns every request of the page into a signal that carries the keyboard's identity to
// the system controller, which performs it on the store. It never calls the store itself.
//
// After each request that changes the list (add, rename, delete, copy, import) it asks the main
// program for the store's list again (sgnGetProfileModeData). A list that arrives while the
// request is handled replaces the copy and the page's rows, so the page shows what the store
// holds; without such an answer the controller mirrors the change itself, except for an import,
// whose row waits for the store's list (only the store knows whether it took the file).

#include "common/hidtypes.h"
#include "modestore/cdevicemode.h"
#include "modestore/modestoretypes.h"
#include "vnnamingrule.h"

#include <QObject>
#include <QString>

class MacroMemoryCheck;

class CDeviceProfileControl : public QObject
{
    Q_OBJECT
public:
    explicit CDeviceProfileControl(QObject* parent = nullptr);
    ~CDeviceProfileControl() override;

    static const char* const PROFILE_NAME_PREFIX; // "Profile"

    // What the controller holds (for the main window and tests).
    DeviceModeData profileModeData() const { return getProfileModeInfo(); }
    HID_DEVICE_LNFO deviceInfo() const { return m_stuDeviceInfo; }
    int currentIndex() const { return m_nCurrentIndex; }
    // The name the next new profile gets.
    QString nextProfileName();
    // Asked before a profile is selected: a profile whose keys play macros that do not fit the
    // keyboard's macro memory is not selected (the page keeps the selection the store holds).
    void setMacroMemoryCheck(MacroMemoryCheck* check);

signals:
    // To the page.
    void sgnAddProfileInfoToUI(DeviceModeInfo n_stuProfileModeInfo);
    void sgnEditProfileModeInfo(DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnSakeProfileModeInfo(DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnSendProfileModeDataToUI(DeviceModeData t_stuModeData);

    // To the main program.
    void sgnSelectProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeSelectIndex);
    void sgnAddProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo);
    void sgnDefaultProfileModeData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnEditProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnDeleteProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeIndex);
    void sgnGetProfileFileData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnCopyProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnImportProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, QString n_sProfilePath);
    void sgnExportProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeIndex, QString n_sProfilePath);
    // Main program: send the keyboard's profile list again (answered through OnSetProfileModeData).
    void sgnGetProfileModeData(HID_DEVICE_LNFO n_stuDeviceInfo);

public slots:
    void OnUIProfileModeSelect(int n_nModeIndex);
    void OnUIProfileModeDefault(int n_nModeIndex);
    void OnUIAddProfileModeInfo();
    void OnUIEditProfileModeInfo(int n_nModeIndex, DeviceModeInfo n_stuModeInfo);
    void OnUIDeleteProfileModeInfo(int n_nModeIndex);
    void OnUICopyProfileModeInfo(int n_nModeIndex);
    void OnUIImportProfileModeInfo(QString n_sMacroModeName);
    void OnUIExportProfileModeInfo(int n_nModeIndex, QString n_sProfileModeName);
    void OnSetProfileModeData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeData t_stuModeData);

private:
    void setNamingList();
    void getProfileFileData();
    DeviceModeData getProfileModeInfo() const;

    bool isProfileIndex(int index) const;
    // Asks the main program for the store's list; true when it arrived meanwhile.
    bool readStoreListAgain();

    CDeviceMode m_deviceMode;
    VnNamingRule m_namingRule;
    HID_DEVICE_LNFO m_stuDeviceInfo;
    DeviceModeData m_stuModeData;
    int m_nCurrentIndex = 0;
    bool m_bHasKeyboard = false; // a list has arrived: requests have a keyboard to go to
    int m_nListArrivals = 0;     // lists received so far
    MacroMemoryCheck* m_pMacroMemoryCheck = nullptr;
};
