#pragma once
// The system controller: owns the device library, the profile store objects and the light
// effects, wires them together, and routes every device event, settings text, profile request,
// LCD command, lighting frame and audio spectrum between them and the user interface. It keeps
// no state of its own beyond the objects it owns.
//
// It is created before the application object exists, so nothing in its set-up may need one.

#include "common/corvane_types.h"
#include "common/macromemory.h"

#include "modestore/cconfigfilepath.h"
#include "modestore/deviceledger.h"
#include "modestore/clanguageconfigfile.h"
#include "modestore/modestoretypes.h"
#include "modestore/storeerror.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <string>

class CDeviceMode;
class CDeviceConfigData;
class CDeviceProfileManage;
class FrequencySpectrum;
class GlowForge;
class HidLink;

// A settings JSON text travels under the type name "string" in signal and slot signatures.
using string = std::string;

class CSystemControl : public QObject
{
    Q_OBJECT

public:
    CSystemControl();
    ~CSystemControl() override;

    // What a read of a keyboard found that the user is told of (sgnKeyboardNotice).
    enum KeyboardNotice : int {
        // Settings changed here while it was away were changed on the keyboard too: it was given
        // the ones made here.
        OwedChangedElsewhere = 1,
        // It left a read of its settings unanswered: changes made here to those settings wait until
        // a read of them gets an answer.
        ReadsUnanswered = 3,
    };

    // The user's answer about macros a keyboard holds that this program did not write
    // (sgnForeignMacros, onForeignMacrosAnswer).
    enum ForeignMacrosAnswer : int {
        MacrosUnanswered = 0,   // the question was closed without an answer
        KeepKeyboardMacros = 1, // nothing is written to its macro memory, nor the keys that play macros
        WriteProgramMacros = 2, // this program's macros and the keys that play them are written
    };

    // The file of a language (0 to 8): the language folder followed by the configured file name;
    // empty when the language has no file.
    std::string getLanguageFilePath(int language);
    // The application settings; news (when given) tells what the user is to hear of their file (one
    // that cannot be read, or was set aside).
    settingInfo getSettingInfo(modestore::StoreError* news = nullptr);
    void setSettingInfo(settingInfo info);
    std::string getProfileFolder();
    // The profile store (null when it could not be made); the macro controller renumbers the
    // stored profiles through it when a macro is deleted.
    CDeviceProfileManage* profileStore() const;
    // The size in bytes of the keyboard's macro memory: as read from it, or else as the store kept
    // it from its last connection; -1 while it is not known.
    int macroMemorySize(const HID_DEVICE_LNFO& n_stuDeviceInfo) const;
    // Whether the window's device-change monitor watches the machine's HID devices and reports
    // each change through onHidDevicesChanged; then a poll looks for new keyboards only after one.
    void setHidChangeWatched(bool watched);
    // At the user's choice, drops the change of the store that can never be completed: every file
    // keeps what it holds, and the keyboards' profiles are loaded again from them. The user is told
    // what the change had already replaced, or why it could not be dropped (false: nothing changed).
    bool dropUnfinishedStoreChange();
    // Reads every linked keyboard again, as at its arrival: its page, its profile list and the
    // store take what it holds, and it is sent what is owed to it.
    void readKeyboardsAgain();
    // Whether the next discovery pass has anything to look at (HidLink::HidPassPending).
    bool discoveryPending() const;
    // In how many milliseconds a pass will have something to look at without a reported change;
    // -1 when nothing waits for the time (HidLink::HidPassDueInMs).
    int discoveryDueInMs() const;

signals:
    void sgnDeviceConnectStatus(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_CONNECTION_STATUS e_Status);
    void sgnNeedGetDeviceReadData(HID_DEVICE_LNFO n_stuDeviceInfo);
    void sgnLinkDeviceNum(int n_nDeviceNum);
    void sgnMediaDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo);
    void sgnConsumerDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo,
                               LIGHT_INFO n_stuLightInfo, SYSTEM_DATA_INFO n_stuSystemInfo);
    void sgnConsumerCustomLightSync(HID_DEVICE_LNFO n_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA n_stuCustomLightInfo);
    void sgnCustomLightInfoToLightManage(HID_DEVICE_LNFO n_stuDeviceInfo,
                                         CUSTOM_MODE_COLOR_DATA n_stuCustomLightInfo);
    void sgnDevice24GPowerInfo(HID_DEVICE_LNFO n_stuDeviceInfo, HID_24G_POWER_INFO n_stu24GPowerInfo);
    void sgnAxisKeyInfoToUI(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_AXISKEY_SYNC_INFO n_stuAxisKeyInfo);
    void sgnKeyInfoToLightManage(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_KEY_SYNC_INFO n_stuKeyInfo);
    void sgnLightInfoToLightManage(HID_DEVICE_LNFO n_stuDeviceInfo, LIGHT_INFO n_stuLightInfo);
    void sgnAxisKeyInfoToModule(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_KEY_SYNC_INFO n_stuKeyInfo);
    // The bool is true when the keyboard reported its own reset.
    void sgnDeviceFileData(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_DATA_INFO n_stuDeviceData, bool n_bReset);
    void sgnGetSendGIFDataState(int n_state);
    void sgnConsumerDeviceAllDataSync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_DATA_INFO n_stuDeviceDataInfo,
                                      int n_nMacroCount);
    void sgnDeviceModeData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeData n_stuModeData);
    // A change the profile store could not make (nothing of it was made) or could not write: what
    // and why, for the user's message.
    void sgnStoreError(modestore::StoreError n_stuError);
    // The same, met while the controller handled a keyboard of its own accord (its arrival, its
    // wake, its reports, and what the page they fill writes meanwhile).
    void sgnKeyboardStoreError(HID_DEVICE_LNFO n_stuDeviceInfo, modestore::StoreError n_stuError);
    // News of a keyboard just read, for the user (a KeyboardNotice).
    void sgnKeyboardNotice(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nNotice);
    // A read of the keyboard took these of its settings into the page and the store, where the
    // store's differed, because what the keyboard was owed could not be told (its ledger was
    // damaged or missing): the lighting fields by name ("mode", "brightness", "speed",
    // "direction", "colour") and how many other settings, keys and key colours.
    void sgnKeyboardSettingsTaken(HID_DEVICE_LNFO n_stuDeviceInfo, QStringList n_listLighting, int n_nOtherSettings,
                                  int n_nKeys, int n_nKeyColours);
    // The keyboard holds macros this program did not write, and this program's macros are to go
    // over them: the user chooses, once the path that found them has returned, and answers through
    // onForeignMacrosAnswer.
    void sgnForeignMacros(HID_DEVICE_LNFO n_stuDeviceInfo);
    // The answer to that question, given after the keyboard left, could not be kept with its
    // ledger because the system refused to read or write the file (the error names it and why): it
    // holds until the program ends.
    void sgnMacroAnswerNotKept(HID_DEVICE_LNFO n_stuDeviceInfo, modestore::StoreError n_stuError);
    // Whether the keyboard, as last read, plays macros of its own that the user chose to keep.
    void sgnKeyboardPlaysOwnMacros(HID_DEVICE_LNFO n_stuDeviceInfo, bool n_bOwn);
    // Whether the keyboard holds macros this program did not write and the question about them was
    // closed without an answer: nothing of the macros is written to it until the user chooses, and
    // the question comes again at the next change here that would write them.
    void sgnKeyboardMacrosUndecided(HID_DEVICE_LNFO n_stuDeviceInfo, bool n_bUndecided);
    // Frames pass by reference (one per effect step); the signature text is the same.
    void sgnLightColorData(const HID_DEVICE_LNFO& n_stuDeviceInfo, const QVector<LIGHT_COLOR>& n_vecLightColorData);

public slots:
    // Device events.
    void onDeviceChanged();
    void onHidDevicesChanged();
    void OnDeviceConnectStatus(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_CONNECTION_STATUS e_Status);
    void deviceLink(HID_DEVICE_LNFO n_stuDeviceInfo);
    void deviceDisconnect(HID_DEVICE_LNFO n_stuDeviceInfo);
    void deviceLost(HID_DEVICE_LNFO n_stuDeviceInfo);
    void deviceEdit(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onMediaDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo);
    void onConsumerDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo,
                              LIGHT_INFO n_stuLightInfo, SYSTEM_DATA_INFO n_stuSystemInfo);
    void onConsumerDeviceDefaultSync(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onConsumerCustomLightSync(HID_DEVICE_LNFO n_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA n_stuCustomLightInfo);
    void onConsumerDeviceAxisKeySync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_AXISKEY_SYNC_INFO n_stuAxisKeyInfo);
    void onConsumerDeviceKeySync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_KEY_SYNC_INFO n_stuKeyInfo);
    void onDevice24GPowerInfo(HID_DEVICE_LNFO n_stuDeviceInfo, HID_24G_POWER_INFO n_stu24GPowerInfo);
    // A keyboard there and awake left a read of its settings unanswered: the user is told once per
    // keyboard in a run (sgnKeyboardNotice).
    void onReadUnanswered(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nBlocks);

    // Settings texts: to the keyboard first and the store second, or to the store only.
    void onSendDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo, string n_strData);
    void onSendDataToProfile(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo, string n_strData);

    // Profiles.
    void onDeviceModeSelect(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex);
    void OnDeviceSelectChange(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onConsumerDeviceAllDataSync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_DATA_INFO n_stuDeviceDataInfo,
                                     int n_nMacroCount);
    void onAddDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo);
    void onDefaultDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nIndex);
    void onEditDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nIndex);
    void onDeleteDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex);
    void onGetDeviceFileData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nIndex);
    void onCopyProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nIndex);
    void onImportProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, QString n_strPath);
    void onExportProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex, QString n_strPath);
    // The keyboard's profile list as the store holds it now, through sgnDeviceModeData.
    void onGetDeviceModeData(HID_DEVICE_LNFO n_stuDeviceInfo);

    // Macros a keyboard holds that this program did not write (csystemcontrol_macros.cpp): the
    // user's answer (a ForeignMacrosAnswer) to the last question about them. When the keyboard has
    // left, it is kept with the keyboard's ledger and applies at its next arrival, also after a
    // restart (in memory for the run only when the ledger cannot be read or written).
    void onForeignMacrosAnswer(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nAnswer);
    // The user saved, imported or deleted a macro: the question about a keyboard's own macros comes
    // back with the next macros for it.
    void onUserMacroChange();

    // Travel test and calibration (true start, false stop).
    void onAxisSetStartOrStopToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, bool t_bAxisSetStartOrStop);
    void onAxisCalibrationToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, bool t_bAxisSetStartOrStop);

    // LCD commands; the pixels are read before the call returns.
    void onScreenDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, uint16_t* n_pFrameData);
    void onScreenGifDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, uint16_t* n_pFrameData, int frame_index,
                                 int set_pos);
    void onScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, LCD_TIME n_lcd_time, LCD_DATE n_lcd_date);
    void onScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, int frame_rage, int gif_num,
                                          int the_set_page);
    void onScreenSwitchInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, int t_Switch_Page);
    void onScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onScreenGifHeadInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onScreenGifEndInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo);

    // Lighting frames of the software effects and the audio spectrum of the music effects.
    void onSendSynLightDataToDevice(const HID_DEVICE_LNFO& n_stuDeviceInfo, const QVector<LIGHT_COLOR>& n_vecLightColorData,
                                    bool t_bIsSynLightData);
    void onSpectrumChanged(const FrequencySpectrum& spectrum);
    // One fresh lighting frame of the keyboard, for a picture that changed while its effect is still.
    void onLightFrameRequest(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onLightFramesUnseen(HID_DEVICE_LNFO n_stuDeviceInfo);

protected:
    HidLink* m_pHidLink = nullptr;
    CDeviceProfileManage* m_pDeviceProfileManage = nullptr;
    CDeviceConfigData* m_pDeviceConfigData = nullptr;
    GlowForge* m_pGlowForge = nullptr;
    CConfigFilePath m_configFilePath;
    CLanguageConfigFile m_languageConfigFile;

private:
    // The keyboard's profile set with the profile of that index chosen in the store; null when the
    // store or the keyboard is unknown.
    CDeviceMode* selectStoredProfile(const HID_DEVICE_LNFO& n_stuDeviceInfo, int n_nIndex);
    // Passes the store's failure on (sgnStoreError) when the operation failed; gives the result.
    bool storeResult(bool done);
    bool storeResult(bool done, const modestore::StoreError& error);
    void setUp();

    // What the program owes the keyboards (csystemcontrol_ledger.cpp).
    // A settings text of a block or of the macros: marked owed with the settings in one store
    // change, sent, and cleared once the keyboard took it. False for a text it does not handle
    // (another type, a keyboard the store does not hold).
    bool sendOwed(const HID_DEVICE_LNFO& info, const deviceDataInfo& dataInfo, const std::string& text);
    // A read of all of the keyboard's settings: the record the page and the store take (the
    // keyboard's blocks with their owed entries replaced, sent to it; a block not read taken from
    // the store).
    DEVICE_DATA_INFO resyncRead(const HID_DEVICE_LNFO& info, const DEVICE_DATA_INFO& fresh);
    template <class Record>
    void settleBlock(const HID_DEVICE_LNFO& info, modestore::DeviceLedger& ledger, int type, const Record& fresh,
                     const Record& stored, Record& shown, int& changedElsewhere);
    // A write of a block that is not known: the block is read first and only the entries the user
    // changed (against `before`) are put onto it (out and values); false when it could not be read.
    bool readBeforeWrite(const HID_DEVICE_LNFO& info, const DEVICE_DATA_INFO& before, modestore::DeviceLedger& ledger,
                         int type, const std::string& text, std::string& out, modestore::DeviceLedger::Values& values);
    // A change of a block that is not written now (the block is not known): the light effects
    // follow the lighting and the colours the pages show all the same.
    void showUnsent(const HID_DEVICE_LNFO& info, int type, const std::string& text);
    // The keyboard's macro memory as a macro text finds it (csystemcontrol_macros.cpp).
    struct MacroMemory
    {
        enum Kind {
            NotRead, // its start was not read: nothing is known of it
            Empty,   // no mark, or no macros
            Own,     // the image this program wrote last (or one the user chose to have written
                     // over), or anything while an owed write of this program stopped halfway
            Kept,    // an image the user chose to keep
            Foreign, // anything else
        };
        Kind kind = NotRead;
        corvane::MacroMemoryHead head;
        corvane::MacroImage image; // when read whole
    };
    // What the read of all of a keyboard's settings found in its macro memory (the ledger takes an
    // answer given while it was away, and an image of the last version's macro data).
    void readMacroMemory(const HID_DEVICE_LNFO& info, CDeviceMode& mode, modestore::DeviceLedger& ledger);
    // A macro text for the keyboard: stored, and written when its memory is this program's or
    // empty; otherwise owed (and the user asked, at a read or after a macro was saved or deleted).
    bool sendMacros(const HID_DEVICE_LNFO& info, CDeviceMode& mode, const deviceDataInfo& dataInfo,
                    const std::string& text);
    // Reads the whole image of a memory whose start was read; false when it could not be.
    bool readMacroImage(const HID_DEVICE_LNFO& info, MacroMemory& memory);
    void askAboutMacros(const HID_DEVICE_LNFO& info, MacroMemory& memory);
    // Whether the user is asked about the memory now: a question closed without an answer comes
    // again at the next change made here (outside a read of the keyboard).
    bool askedAgain(const QString& key) const;
    // Keys set here to play macros wait with the macros: a change of them would write the macros,
    // so a question about them closed without an answer is asked again.
    void askAgainAboutMacros(const HID_DEVICE_LNFO& info);
    // Tells the pages whether the keyboard's macros wait for the user's answer (sgnKeyboardMacrosUndecided).
    void tellMacrosUndecided(const HID_DEVICE_LNFO& info);
    void applyMacroAnswer(const HID_DEVICE_LNFO& info, CDeviceMode& mode, const corvane::MacroImage& image,
                          int answer);
    // Whether the keys that play macros wait with the macros: the keyboard's memory is not known
    // to be this program's or empty (it was not read, or it holds macros of its own).
    bool macroKeysWait(const HID_DEVICE_LNFO& info) const;
    // The key table as it goes to a keyboard whose macro keys wait: each key changed here to play a
    // macro keeps what the keyboard holds (`held`). True when a key waits.
    static bool holdBackMacroKeys(DEVICE_KEY_DATA& keys, const modestore::DeviceLedger::Values& held);
    // The keyboard reported a block's values itself (a change made on it): they are what it holds.
    void noteHeld(const HID_DEVICE_LNFO& info, modestore::DeviceLedger::Block block,
                  const modestore::DeviceLedger::Values& values);
    // The keyboard reset itself: it is owed nothing.
    void forgetOwed(const HID_DEVICE_LNFO& info);
    // A read of a keyboard whose ledger could not be told (CDeviceMode::owedNotKnown): what the
    // blocks read take from the keyboard where the stored settings differ is told to the user
    // (sgnKeyboardSettingsTaken), once the keyboard was read whole (csystemcontrol_owedlost.cpp).
    void tellTakenWithoutLedger(const HID_DEVICE_LNFO& info, CDeviceMode& mode, int read,
                                const DEVICE_DATA_INFO& fresh, const DEVICE_DATA_INFO& stored);
    static QString keyOf(const HID_DEVICE_LNFO& info);

    // While the record of a read goes to the pages: the macros they hand back are sent only to a
    // keyboard that needs them.
    bool m_bResyncing = false;
    // By keyboard folder: the macro memory of a keyboard present, as its last read found it.
    QMap<QString, MacroMemory> m_macroMemories;
    // The image the user is asked about, until the answer.
    QMap<QString, corvane::MacroImage> m_macroQuestions;
    // The user's saves and deletions of macros in this run, and the image each keyboard was asked
    // about last with their number then: not asked again until a macro is saved or deleted, but for
    // an answer to write over it, or a question closed without an answer (asked again at the next
    // change made here).
    int m_userMacroChanges = 0;
    struct MacroQuestion
    {
        corvane::MacroImage image;
        int userMacroChanges = 0;
        bool unanswered = false;
    };
    QMap<QString, MacroQuestion> m_macroAsked;
    // Answers given after the keyboard left that its ledger could not take, with the image they
    // concern: they hold for the run.
    QMap<QString, QPair<corvane::MacroImage, int>> m_macroAnswers;
    QSet<QString> m_readsUnansweredTold;  // keyboards told that their reads go unanswered
    QSet<QString> m_rereadsQueued;        // keyboards whose read of all settings is queued
    // While a profile's record goes to a keyboard's pages: what they showed before (ProfileLoad).
    class ProfileLoad;
    const DEVICE_DATA_INFO* m_pShownBefore = nullptr;
    // By keyboard folder: what the pages showed when the user selected another profile, until that
    // profile's record goes to them (the selection reaches the store first).
    QMap<QString, DEVICE_DATA_INFO> m_shownBeforeSelect;

    // While it lives, the store's failures are the keyboard's (sgnKeyboardStoreError).
    class KeyboardAtHand;
    const HID_DEVICE_LNFO* m_pKeyboardAtHand = nullptr;
};
