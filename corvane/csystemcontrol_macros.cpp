// The system controller's part in what a keyboard's macro memory holds. The memory is known by its
// content: its start is read with everything else when the keyboard arrives, wakes or its page is
// chosen, and only when that start fits an image the ledger knows (the one this program wrote last,
// one the user chose to keep, one the user chose to have written over) is it read on to its used
// size and told by its digest. This program writes its macros only over an empty memory or its
// own; over macros it did not write the user chooses first, in a question asked once the path that
// found them has returned: keep them (nothing is written to the memory, nor the keys that play
// macros, which stay owed), or write this program's. Closed without an answer, nothing is written
// either: the macro page says that the macros wait for the user's choice, and the question comes
// again at the next change made here that would write them (not at a mere read of the keyboard).
// A memory whose start could not be read is not known, and nothing is written to it.

#include "csystemcontrol.h"

#include "hidlink.h"
#include "settingstexts.h"
#include "modestore/cdevicefile.h"
#include "modestore/cdevicemode.h"
#include "modestore/cdeviceprofilemanage.h"

#include "common/json/settingsjsonwriter.h"
#include "common/macrokeys.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

using modestore::DeviceLedger;
using settingstexts::digestOf;
using settingstexts::recordOfText;

void CSystemControl::readMacroMemory(const HID_DEVICE_LNFO& info, CDeviceMode& mode, DeviceLedger& ledger)
{
    const QString key = keyOf(info);
    // A read that did not ask for the macro memory (the retry of other blocks) leaves what is known
    // of it as it was.
    const int read = m_pHidLink->LastReadBlocks(info);
    if (!(read & VnHidDevice::ReadMacroCount) && (m_pHidLink->KnownBlocks(info) & VnHidDevice::ReadMacroCount)
        && m_macroMemories.contains(key))
        return;
    // An answer given after the keyboard left concerns the memory it held then.
    const auto answered = m_macroAnswers.find(key);
    if (answered != m_macroAnswers.end()) {
        if (answered->second == KeepKeyboardMacros)
            ledger.keepMacroImage(answered->first);
        else
            ledger.replaceMacroImage(answered->first);
        m_macroAnswers.erase(answered);
    }
    // A ledger of the last version knows the macro data the keyboard received, not its image: when
    // the store's macros are that data, their image is the one written.
    if (!ledger.macroImage().known() && !ledger.macrosDelivered().empty()) {
        const VN_MACRO_DEVICE_DATA_INFO stored = mode.getDeviceDataFile()->GetDeviceMacroData();
        if (digestOf(encodeSettingsJson(stored, std::string(), 4, ' ')) == ledger.macrosDelivered())
            ledger.macroImageWritten(corvane::macroImageOf(corvane::macroMemoryImage(stored)));
    }

    MacroMemory memory;
    std::vector<uint8_t> head;
    const bool headRead = m_pHidLink->LastMacroHead(info, head);
    memory.head = corvane::macroMemoryHead(head.data(), head.size());
    if (ledger.macroWriteBroken()) {
        // It holds part of an owed write of this program's.
        memory.kind = MacroMemory::Own;
    } else if (!headRead) {
        memory.kind = MacroMemory::NotRead;
    } else if (memory.head.empty()) {
        memory.kind = MacroMemory::Empty;
    } else {
        std::vector<corvane::MacroImage> known = ledger.keptMacroImages();
        known.push_back(ledger.macroImage());
        known.push_back(ledger.macroImageToReplace());
        const bool mayBeKnown = std::any_of(known.begin(), known.end(),
                                            [&memory](const corvane::MacroImage& image) { return image.fits(memory.head); });
        if (!mayBeKnown)
            memory.kind = MacroMemory::Foreign; // nothing more is read
        else if (!readMacroImage(info, memory))
            memory.kind = MacroMemory::NotRead;
        else if (memory.image == ledger.macroImage() || memory.image == ledger.macroImageToReplace())
            memory.kind = MacroMemory::Own;
        else if (ledger.isKeptMacroImage(memory.image))
            memory.kind = MacroMemory::Kept;
        else
            memory.kind = MacroMemory::Foreign;
    }
    m_macroMemories.insert(key, memory);
    emit sgnKeyboardPlaysOwnMacros(info, memory.kind == MacroMemory::Kept);
    tellMacrosUndecided(info);
}

bool CSystemControl::readMacroImage(const HID_DEVICE_LNFO& info, MacroMemory& memory)
{
    std::vector<uint8_t> bytes;
    if (m_pHidLink == nullptr || !m_pHidLink->ReadMacroImage(info, bytes))
        return false;
    memory.image = corvane::macroImageOf(bytes);
    return memory.image.known();
}

bool CSystemControl::sendMacros(const HID_DEVICE_LNFO& info, CDeviceMode& mode, const deviceDataInfo& dataInfo,
                                const std::string& text)
{
    VN_MACRO_DEVICE_DATA_INFO macros;
    if (!recordOfText(text, macros))
        return false;
    const std::string digest = digestOf(text);
    DeviceLedger ledger = mode.ledger();
    // No key plays a macro: nothing is written, and the keyboard keeps the memory it holds.
    if (macros.macroDataInfo.empty()) {
        ledger.macrosNotNeeded();
        storeResult(m_pDeviceProfileManage->setSendDataToDevice(info, dataInfo, text, ledger));
        return true;
    }
    const QString key = keyOf(info);
    const corvane::MacroImage wanted = corvane::macroImageOf(corvane::macroMemoryImage(macros));
    bool write = false;
    bool holds = false; // the keyboard holds these macros already
    const auto found = m_macroMemories.find(key);
    if (found != m_macroMemories.end()) {
        MacroMemory& memory = found.value();
        switch (memory.kind) {
        case MacroMemory::Empty:
            write = true;
            break;
        case MacroMemory::Own:
            // Outside a read every write is sent.
            holds = m_bResyncing && memory.image.known() && memory.image == wanted;
            write = !holds;
            break;
        case MacroMemory::Foreign: {
            // Before anything goes over it, it is read whole: the user's answer concerns exactly it.
            const bool read = memory.image.known() || readMacroImage(info, memory);
            // The very macros of this program are this program's.
            if (read && memory.image == wanted) {
                memory.kind = MacroMemory::Own;
                holds = true;
                break;
            }
            // Asked once in a run, and again after a macro was saved or deleted here, or at the
            // next change made here when the question was closed without an answer.
            const auto asked = m_macroAsked.constFind(key);
            if (read
                && (asked == m_macroAsked.cend() || asked->image != memory.image
                    || m_userMacroChanges > asked->userMacroChanges || askedAgain(key)))
                askAboutMacros(info, memory);
            break;
        }
        case MacroMemory::Kept:
            // Asked again only after a macro was saved or deleted here (or the question about it
            // closed without an answer).
            if (m_userMacroChanges > m_macroAsked.value(key).userMacroChanges || askedAgain(key))
                askAboutMacros(info, memory);
            break;
        case MacroMemory::NotRead:
            break;
        }
    }
    if (holds) {
        ledger.macroImageWritten(wanted);
        ledger.macrosDeliveredAs(digest, int(macros.macroDataInfo.size()));
        storeResult(m_pDeviceProfileManage->setSendDataToDevice(info, dataInfo, text, ledger));
        return true;
    }
    if (!write) {
        ledger.macrosWithheld();
        storeResult(m_pDeviceProfileManage->setSendDataToDevice(info, dataInfo, text, ledger));
        return true;
    }
    ledger.oweMacros(digest);
    // Marked owed with the settings, in one change, before the keyboard is written.
    storeResult(m_pDeviceProfileManage->setSendDataToDevice(info, dataInfo, text, ledger));
    m_pHidLink->OnSendDataToDevice(info, dataInfo, text);
    const bool delivered = m_pHidLink->LastWriteDelivered();
    const bool broken = m_pHidLink->LastMacroWriteBroken();
    if (!delivered && !broken)
        return true;
    DeviceLedger after = mode.ledger();
    if (delivered) {
        after.macrosDeliveredAs(digest, int(macros.macroDataInfo.size()));
        after.macroImageWritten(wanted);
    } else {
        after.macroWriteStoppedHalfway();
    }
    if (after != mode.ledger())
        mode.setLedger(after);
    const auto written = m_macroMemories.find(key);
    if (written != m_macroMemories.end()) {
        written->kind = MacroMemory::Own;
        written->image = delivered ? wanted : corvane::MacroImage();
    }
    return true;
}

void CSystemControl::askAboutMacros(const HID_DEVICE_LNFO& info, MacroMemory& memory)
{
    const QString key = keyOf(info);
    m_macroAsked.insert(key, MacroQuestion{ memory.image, m_userMacroChanges });
    m_macroQuestions.insert(key, memory.image);
    qInfo().noquote() << QStringLiteral("Keyboard %1 holds %2 macros this program did not write; the user chooses "
                                        "whether it keeps them")
                             .arg(key)
                             .arg(memory.image.count);
    emit sgnForeignMacros(info);
}

bool CSystemControl::askedAgain(const QString& key) const
{
    const auto asked = m_macroAsked.constFind(key);
    return !m_bResyncing && asked != m_macroAsked.cend() && asked->unanswered;
}

void CSystemControl::askAgainAboutMacros(const HID_DEVICE_LNFO& info)
{
    const QString key = keyOf(info);
    const auto memory = m_macroMemories.find(key);
    if (memory == m_macroMemories.end() || !askedAgain(key))
        return;
    if (memory->kind == MacroMemory::Kept
        || (memory->kind == MacroMemory::Foreign && (memory->image.known() || readMacroImage(info, *memory))))
        askAboutMacros(info, *memory);
}

void CSystemControl::tellMacrosUndecided(const HID_DEVICE_LNFO& info)
{
    const QString key = keyOf(info);
    const auto memory = m_macroMemories.constFind(key);
    const auto asked = m_macroAsked.constFind(key);
    emit sgnKeyboardMacrosUndecided(info, memory != m_macroMemories.cend() && memory->kind == MacroMemory::Foreign
                                              && asked != m_macroAsked.cend() && asked->unanswered);
}

void CSystemControl::onForeignMacrosAnswer(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nAnswer)
{
    const QString key = keyOf(n_stuDeviceInfo);
    const auto asked = m_macroQuestions.find(key);
    if (asked == m_macroQuestions.end())
        return;
    const corvane::MacroImage image = asked.value();
    m_macroQuestions.erase(asked);
    const bool answered = n_nAnswer == KeepKeyboardMacros || n_nAnswer == WriteProgramMacros;
    const auto question = m_macroAsked.find(key);
    if (question != m_macroAsked.end())
        question->unanswered = !answered;
    // Closed without an answer: nothing is written until the user chooses, and the pages say so.
    if (!answered) {
        tellMacrosUndecided(n_stuDeviceInfo);
        return;
    }
    // Written over at the user's word: the same macros found again are asked about again.
    if (n_nAnswer == WriteProgramMacros)
        m_macroAsked.remove(key);
    CDeviceMode* mode = m_pDeviceProfileManage != nullptr ? m_pDeviceProfileManage->getDeviceMode(n_stuDeviceInfo)
                                                          : nullptr;
    if (mode != nullptr) {
        applyMacroAnswer(n_stuDeviceInfo, *mode, image, n_nAnswer);
        return;
    }
    // The keyboard has left: the answer waits for its next arrival in its ledger, or for the run
    // when the ledger cannot take it.
    const bool kept = m_pDeviceProfileManage != nullptr
        && m_pDeviceProfileManage->changeUnlinkedLedger(n_stuDeviceInfo, [&image, n_nAnswer](DeviceLedger& ledger) {
               if (n_nAnswer == KeepKeyboardMacros)
                   ledger.keepMacroImage(image);
               else
                   ledger.replaceMacroImage(image);
           });
    if (kept) {
        m_macroAnswers.remove(key); // an earlier answer the ledger could not take is no longer the user's
        return;
    }
    m_macroAnswers.insert(key, qMakePair(image, n_nAnswer));
    if (m_pDeviceProfileManage == nullptr)
        return;
    const modestore::StoreError& error = m_pDeviceProfileManage->lastError();
    qWarning().noquote() << QStringLiteral("The answer about the macros of keyboard %1 holds until the program ends: "
                                           "%2 (%3)")
                                .arg(key, QString::fromStdString(error.path), QString::fromStdString(error.reason));
    // A ledger missing or damaged is told at the keyboard's next arrival, which takes its settings
    // from it; a file the system refuses is told now.
    if (error.kind == modestore::StoreError::FileUnreadable || error.kind == modestore::StoreError::Unwritable)
        emit sgnMacroAnswerNotKept(n_stuDeviceInfo, error);
}

void CSystemControl::applyMacroAnswer(const HID_DEVICE_LNFO& info, CDeviceMode& mode, const corvane::MacroImage& image,
                                      int answer)
{
    DeviceLedger ledger = mode.ledger();
    if (answer == KeepKeyboardMacros)
        ledger.keepMacroImage(image);
    else
        ledger.replaceMacroImage(image);
    if (ledger != mode.ledger())
        mode.setLedger(ledger);
    const auto found = m_macroMemories.find(keyOf(info));
    // Asleep, or holding other macros now: the answer holds for that memory at its next read.
    if (found == m_macroMemories.end() || found->image != image) {
        tellMacrosUndecided(info);
        return;
    }
    found->kind = answer == KeepKeyboardMacros ? MacroMemory::Kept : MacroMemory::Own;
    emit sgnKeyboardPlaysOwnMacros(info, answer == KeepKeyboardMacros);
    tellMacrosUndecided(info);
    if (answer == KeepKeyboardMacros)
        return;
    // The macros and the keys that play them, owed, go with a read of the keyboard.
    QTimer::singleShot(0, this, [this, info] { emit sgnNeedGetDeviceReadData(info); });
}

void CSystemControl::onUserMacroChange()
{
    ++m_userMacroChanges;
}

bool CSystemControl::macroKeysWait(const HID_DEVICE_LNFO& info) const
{
    const auto found = m_macroMemories.constFind(keyOf(info));
    return found == m_macroMemories.cend()
        || (found->kind != MacroMemory::Own && found->kind != MacroMemory::Empty);
}

bool CSystemControl::holdBackMacroKeys(DEVICE_KEY_DATA& keys, const DeviceLedger::Values& held)
{
    bool waiting = false;
    const size_t positions = std::min(keys.DeviceKeyDataInfo.size(), size_t(DeviceLedger::KeyPositions));
    for (size_t p = 0; p < positions; ++p) {
        KEY_INFO& key = keys.DeviceKeyDataInfo[p].KeyData;
        if (!corvane::isMacroKey(key))
            continue;
        if (held.size() < 3 * (p + 1)) {
            waiting = true;
            continue;
        }
        if (key.KeyType == held[3 * p] && key.KeyCodel == held[3 * p + 1] && key.KeyCodeh == held[3 * p + 2])
            continue;
        key.KeyType = held[3 * p];
        key.KeyCodel = held[3 * p + 1];
        key.KeyCodeh = held[3 * p + 2];
        waiting = true;
    }
    return waiting;
}
