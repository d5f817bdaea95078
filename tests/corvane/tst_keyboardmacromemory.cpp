// The keyboard's macro memory known by its content, on the main window with the real system
// controller, device library and store against emulated keyboards: a second unit of the model
// with macros of its own, macros recorded again on another computer with the same count, an empty
// macro set, this program's own write stopped halfway, a memory erased elsewhere, one whose read
// goes unanswered, and a ledger of the last version. Before anything goes over macros this program
// did not write the user is asked, once the path that found them has returned; both answers, no
// answer, and the keyboard leaving before the answer. Each keyboard's memory is set from the
// keyboard's own byte layout and read back from the emulator.

#include "keyboardmemoryfixture.h"

#include "hidlink.h"
#include "refusedread.h"
#include "unwritablefolder.h"
#include "modestore/deviceledger.h"

#include <QDirIterator>
#include <QLabel>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

using Macros = std::vector<std::vector<emu::MacroAction>>;

// The macros another computer recorded: B pressed and released, then C and D.
Macros macrosOfItsOwn()
{
    return { { { 20, 0x05, 1, true }, { 30, 0x05, 1, false } },
             { { 40, 0x06, 1, true }, { 50, 0x06, 1, false }, { 60, 0x07, 1, true }, { 70, 0x07, 1, false } } };
}

} // namespace

class TestKeyboardMacroMemory : public KeyboardMemoryFixture
{
    Q_OBJECT

    int m_secondUnit = 0;

    QString text(const char* id) const
    {
        return VnLanguageManager::getInstance()->getText(QString::fromLatin1(id), QString());
    }
    QString question() const { return text("msg_keyboard_foreign_macros_choice"); }

    // A discovery pass after the machine's devices changed.
    void poll()
    {
        m_control->onHidDevicesChanged();
        m_window->onDeviceChangeTime();
    }

    // A unit of the model is plugged in; a pass finds it, its page comes and it is read.
    void plugIn(int unit)
    {
        QSignalSpy read(m_control, &CSystemControl::sgnConsumerDeviceAllDataSync);
        emulator().plug(unit);
        poll();
        QTRY_COMPARE(read.count(), 1);
        m_keyboard = read.at(0).at(0).value<HID_DEVICE_LNFO>();
        QVERIFY(ctrlOf(m_keyboard) != nullptr);
    }

    void pullOut(int unit)
    {
        emulator().unplug(unit);
        poll();
        QTRY_VERIFY(ctrlOf(m_keyboard) == nullptr);
    }

    // What is to be told or asked has been, and what an answer queued has run.
    void settle()
    {
        QTRY_VERIFY(!StoreNotice::pending());
        QCoreApplication::processEvents();
    }

    void setMacrosOn(int unit, const Macros& macros)
    {
        emulator().editMemory(unit, [&macros](emu::KeyboardMemory& memory) {
            memory.macro = emu::macroMemoryBlock(macros, memory.macro.size());
        });
        QCOMPARE(emulator().memory(unit).macros().macros.size(), macros.size());
    }

    int macroWrites(int unit) { return int(emulator().commandsReceived(unit, MacroWrite).size()); }

    // The first unit plays M0 (A pressed and released) on F1, written to it.
    void firstUnitPlaysM0()
    {
        arrive();
        recordMacro({ 0x04 });
        assignMacro(position("kb_key_F1"), "M0");
        verifyKeyboardIsTheStore("M0 on F1");
        QVERIFY(!profiles()->ledger().anyOwed());
    }

    // The second unit of the model holds macros of its own, its F2 playing the second one.
    void secondUnitWithMacrosOfItsOwn()
    {
        setMacrosOn(m_secondUnit, macrosOfItsOwn());
        setKeyOn(m_secondUnit, position("kb_key_F2"), MacroKeyType, 1, 1);
    }

    // The program ends and starts again on the same store, with the keyboards as they are.
    void restart()
    {
        m_window.reset();
        StoreNotice::forgetRun();
        m_messages.clear();
        m_control = new SystemControlProbe;
        m_control->hidLink()->SetPauseFunction([](int) {});
        m_window = mainWindowOn(m_control, std::make_unique<InputTapHook>(), std::make_unique<AudioRecorderBackend>());
        macroPage()->setActionClock([this] { return m_clock.now(); });
    }

    QString ledgerPath() const
    {
        QDirIterator files(m_fixture->folder().path(), { QStringLiteral("deviceLedger.json") }, QDir::Files,
                           QDirIterator::Subdirectories);
        return files.hasNext() ? files.next() : QString();
    }

private slots:
    void initTestCase()
    {
        setUpCase();
    }

    void init()
    {
        setUp();
        emu::DeviceConfig model;
        model.vendorId = hidtest::KeyboardVid;
        model.productId = hidtest::KeyboardPid;
        m_secondUnit = emulator().addKeyboard(model, hidtest::keyboardWithKeys(m_positions));
        emulator().unplug(m_secondUnit);
    }

    void cleanup()
    {
        tearDown();
    }

    void aSecondUnitOfTheModelIsAskedAboutItsOwnMacros_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("kept") << int(MSG_BUTTON_YES);
        QTest::newRow("written over") << int(MSG_BUTTON_NO);
        QTest::newRow("closed without an answer") << 0;
    }

    // The first unit plays M0 on F1. The second unit, with macros of its own, is plugged in in its
    // place: the user is asked, after its arrival has been handled, before anything goes over them.
    // Kept, the units alternate without another question, also after a restart, and the macro page
    // says that the second one plays macros of its own; written over, it plays the macros kept here.
    void aSecondUnitOfTheModelIsAskedAboutItsOwnMacros()
    {
        QFETCH(int, answer);
        firstUnitPlaysM0();
        const emu::Bytes firstMemory = emulator().memory(keyboardId()).macro;
        secondUnitWithMacrosOfItsOwn();
        const emu::Bytes own = emulator().memory(m_secondUnit).macro;
        pullOut(keyboardId());
        m_macroAnswer = answer;
        QList<bool> writtenWhenAsked;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            writtenWhenAsked << (emulator().memory(m_secondUnit).macro != own);
            this->answer(box);
        });
        emulator().clearReportLog();

        plugIn(m_secondUnit);
        QCOMPARE(m_messages, QStringList()); // not inside its arrival
        settle();
        QCOMPARE(m_messages, QStringList{ question() });
        QCOMPARE(writtenWhenAsked, QList<bool>{ false });
        showView("pushButton_DeviceMacro");
        if (answer == MSG_BUTTON_NO) {
            QTRY_COMPARE(macroWrites(m_secondUnit), 19); // 1024 bytes in chunks of 56
            QTRY_VERIFY(!profiles()->ledger().anyOwed());
            verifyKeyboardIsTheStore("written over", m_secondUnit, m_keyboard);
            QVERIFY(!macroPage()->keyboardPlaysOwnMacros());
            return;
        }
        QVERIFY(emulator().memory(m_secondUnit).macro == own);
        QCOMPARE(macroWrites(m_secondUnit), 0);
        QCOMPARE(keyOn(m_secondUnit, position("kb_key_F2")), keyText(MacroKeyType, 1, 1));
        QCOMPARE(macroPage()->keyboardPlaysOwnMacros(), answer == MSG_BUTTON_YES);
        QCOMPARE(macroPage()->keyboardMacrosUndecided(), answer == 0);

        // The units alternate: the first holds what this program wrote, the second what was kept
        // (or, unanswered, it was asked about in this run).
        pullOut(m_secondUnit);
        plugIn(keyboardId());
        settle();
        QVERIFY(emulator().memory(keyboardId()).macro == firstMemory);
        QVERIFY(!macroPage()->keyboardPlaysOwnMacros());
        pullOut(keyboardId());
        plugIn(m_secondUnit);
        settle();
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(macroWrites(keyboardId()) + macroWrites(m_secondUnit), 0);
        if (answer != MSG_BUTTON_YES)
            return;

        // A restart: the kept memory is not asked about again, and the page says so.
        pullOut(m_secondUnit);
        restart();
        plugIn(m_secondUnit);
        settle();
        showView("pushButton_DeviceMacro");
        QCOMPARE(m_messages, QStringList());
        QVERIFY(macroPage()->keyboardPlaysOwnMacros());
        QVERIFY(emulator().memory(m_secondUnit).macro == own);
    }

    // The second unit keeps its own macros. A key given a macro here then waits with the macros:
    // stored and shown, owed, not written, and nobody is asked. A macro saved here asks again;
    // answered "write", the macros and the key reach the keyboard.
    void aKeyGivenAMacroWaitsWhileTheKeyboardKeepsItsOwn()
    {
        firstUnitPlaysM0();
        secondUnitWithMacrosOfItsOwn();
        const emu::Bytes own = emulator().memory(m_secondUnit).macro;
        pullOut(keyboardId());
        m_macroAnswer = MSG_BUTTON_YES;
        plugIn(m_secondUnit);
        settle();
        QCOMPARE(m_messages, QStringList{ question() });

        const int f3 = position("kb_key_F3");
        const QString f3Before = keyOn(m_secondUnit, f3);
        emulator().clearReportLog();
        assignMacro(f3, "M0");
        settle();
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(keyOn(m_secondUnit, f3), f3Before);
        QVERIFY(emulator().memory(m_secondUnit).macro == own);
        QCOMPARE(macroWrites(m_secondUnit), 0);
        QList<int> played;
        QCOMPARE(keyTexts(profiles()->getDeviceDataFile()->GetDeviceDataInfo().KeySetInfo, &played),
                 keyTexts(ctrl()->getDeviceModuleCtrl()->getKeySetInfo(), &played));
        QVERIFY(played.contains(0));
        QVERIFY(profiles()->ledger().isOwed(modestore::DeviceLedger::Keys, f3));
        QVERIFY(profiles()->ledger().macrosOwed());

        m_macroAnswer = MSG_BUTTON_NO;
        recordMore(0, 2);
        settle();
        QCOMPARE(m_messages, (QStringList{ question(), question() }));
        QTRY_VERIFY(!profiles()->ledger().anyOwed());
        verifyKeyboardIsTheStore("written over", m_secondUnit, m_keyboard);
        QVERIFY(keyOn(m_secondUnit, f3) != f3Before);
    }

    // The macros of the first unit recorded again on another computer while it was out: the same
    // number of macros and actions, other keys. Plugged in, the user is asked; kept, a macro saved
    // here asks again, and written over, the keyboard plays the macros kept here.
    void macrosRecordedAgainElsewhereWithTheSameCountAreAskedAbout()
    {
        firstUnitPlaysM0();
        pullOut(keyboardId());
        const Macros again = { { { 10, 0x1D, 1, true }, { 10, 0x1D, 1, false } } };
        setMacrosOn(keyboardId(), again);
        QCOMPARE(emulator().memory(keyboardId()).macros().usedSize, 8 + 6 + 8);
        const emu::Bytes elsewhere = emulator().memory(keyboardId()).macro;
        m_macroAnswer = MSG_BUTTON_YES;
        plugIn(keyboardId());
        settle();
        QCOMPARE(m_messages, QStringList{ question() });
        QVERIFY(emulator().memory(keyboardId()).macro == elsewhere);

        // M0 recorded longer here: asked again before it goes over them.
        m_macroAnswer = MSG_BUTTON_NO;
        recordMore(0, 2);
        settle();
        QCOMPARE(m_messages, (QStringList{ question(), question() }));
        QTRY_VERIFY(!profiles()->ledger().anyOwed());
        verifyKeyboardIsTheStore("written over");
    }

    void aQuestionClosedWithoutAnAnswerComesAgainAtTheNextChange_data()
    {
        QTest::addColumn<QString>("then"); // what ends the wait for the user's choice
        QTest::newRow("written over at the next key") << "write";
        QTest::newRow("kept at the next key") << "keep";
        QTest::newRow("the keyboard leaves") << "leaves";
    }

    // The question about the second unit's own macros closed without an answer (Escape): nothing
    // is written, and the macro page says that the macros here and the keys that play them are not
    // written to it until the user chooses. Plugged in again it is not asked (a read of it is no
    // change made here) and the page says the same. A key given a macro here asks again; closed
    // again, nothing is written. Answered at the next key, the note goes at once: "write" sends the
    // macros and both keys, "keep" leaves the keyboard as it is and the page says it plays its own
    // macros. When the keyboard leaves instead, the note goes with it, and the first unit's page
    // shows none.
    void aQuestionClosedWithoutAnAnswerComesAgainAtTheNextChange()
    {
        QFETCH(QString, then);
        firstUnitPlaysM0();
        secondUnitWithMacrosOfItsOwn();
        const emu::Bytes own = emulator().memory(m_secondUnit).macro;
        pullOut(keyboardId());
        m_macroAnswer = 0;
        plugIn(m_secondUnit);
        settle();
        QCOMPARE(m_messages, QStringList{ question() });
        showView("pushButton_DeviceMacro");
        auto* note = macroPage()->findChild<QLabel*>(QStringLiteral("undecidedMacrosNote"));
        QVERIFY(note->isVisible());
        macroPage()->onUiLanguageChange(); // the page in the language the test reads
        QCOMPARE(note->text(), text("macro_widget_keyboard_macros_undecided"));
        QVERIFY(!macroPage()->keyboardPlaysOwnMacros());
        QCOMPARE(macroWrites(m_secondUnit), 0);

        pullOut(m_secondUnit);
        plugIn(m_secondUnit);
        settle();
        QCOMPARE(m_messages.size(), 1);
        showView("pushButton_DeviceMacro");
        QVERIFY(note->isVisible());

        const int f3 = position("kb_key_F3");
        const int f4 = position("kb_key_F4");
        const QString f3Before = keyOn(m_secondUnit, f3);
        assignMacro(f3, "M0");
        settle();
        QCOMPARE(m_messages, (QStringList{ question(), question() }));
        QCOMPARE(keyOn(m_secondUnit, f3), f3Before);
        QVERIFY(emulator().memory(m_secondUnit).macro == own);
        QCOMPARE(macroWrites(m_secondUnit), 0);
        QVERIFY(profiles()->ledger().macrosOwed());
        showView("pushButton_DeviceMacro");
        QVERIFY(note->isVisible());

        if (then == "leaves") {
            pullOut(m_secondUnit);
            QVERIFY(!macroPage()->keyboardMacrosUndecided());
            plugIn(keyboardId());
            settle();
            showView("pushButton_DeviceMacro");
            QVERIFY(!note->isVisible());
            QVERIFY(!macroPage()->keyboardPlaysOwnMacros());
            QCOMPARE(m_messages.size(), 2);
            return;
        }
        m_macroAnswer = then == "write" ? MSG_BUTTON_NO : MSG_BUTTON_YES;
        assignMacro(f4, "M0");
        // The note goes with the answer.
        QTRY_COMPARE(m_messages, (QStringList{ question(), question(), question() }));
        QVERIFY(!macroPage()->keyboardMacrosUndecided());
        settle();
        showView("pushButton_DeviceMacro");
        QVERIFY(!note->isVisible());
        QCOMPARE(macroPage()->keyboardPlaysOwnMacros(), then == "keep");
        if (then == "keep") {
            QVERIFY(emulator().memory(m_secondUnit).macro == own);
            QCOMPARE(keyOn(m_secondUnit, f3), f3Before);
            QCOMPARE(macroWrites(m_secondUnit), 0);
            return;
        }
        QTRY_VERIFY(!profiles()->ledger().anyOwed());
        verifyKeyboardIsTheStore("written over", m_secondUnit, m_keyboard);
        QCOMPARE(keyOn(m_secondUnit, f3), keyOn(m_secondUnit, f4));
        QVERIFY(keyOn(m_secondUnit, f3) != f3Before);
    }

    // The second unit keeps its own macros. A key table whose last key position (which the
    // keyboard keeps in the one entry of every position without a key) plays a macro goes to the
    // keyboard with that position as the keyboard holds it, owed: no key of it plays a macro by
    // this program's numbers while it plays its own.
    void theLastKeyPositionWaitsWithTheMacrosToo()
    {
        firstUnitPlaysM0();
        secondUnitWithMacrosOfItsOwn();
        pullOut(keyboardId());
        m_macroAnswer = MSG_BUTTON_YES;
        plugIn(m_secondUnit);
        settle();
        QCOMPARE(m_messages, QStringList{ question() });
        const int last = modestore::DeviceLedger::KeyPositions - 1;
        QCOMPARE(kbKeyPositionNames[last], std::string("kb_key_null"));
        const int keyless = position("kb_key_null"); // the position the keyboard's entry is listed by
        QCOMPARE(keyOn(m_secondUnit, keyless), keyText(16, 0, 0));
        DEVICE_KEY_DATA keys = ctrl()->getDeviceModuleCtrl()->getKeySetInfo();
        QVERIFY(size_t(last) < keys.DeviceKeyDataInfo.size());
        KEY_INFO& key = keys.DeviceKeyDataInfo[size_t(last)].KeyData;
        key.KeyType = MacroKeyType;
        key.KeyCodel = 0;
        key.KeyCodeh = 1;
        emulator().clearReportLog();
        m_control->onSendDataToDevice(m_keyboard, dataInfo(4), encodeSettingsJson(keys, std::string(), 4, ' '));
        QVERIFY(!emulator().commandsReceived(m_secondUnit, KeyMatrixWrite).empty());
        QCOMPARE(keyOn(m_secondUnit, keyless), keyText(16, 0, 0));
        QVERIFY(profiles()->ledger().isOwed(modestore::DeviceLedger::Keys, last));
        QCOMPARE(macroWrites(m_secondUnit), 0);
    }

    void theProgramsOwnMacrosAreNotAskedAbout_data()
    {
        QTest::addColumn<QString>("own");
        QTest::newRow("written whole") << "written";
        QTest::newRow("no key plays a macro: nothing written") << "empty set";
        QTest::newRow("its write stopped halfway") << "halfway";
    }

    // What this program wrote, an empty macro set (which writes nothing: the memory keeps what it
    // held) and a write of its own that stopped halfway are never taken for macros of another:
    // plugged in again nobody is asked, and a macro given to a key then is written at once.
    void theProgramsOwnMacrosAreNotAskedAbout()
    {
        QFETCH(QString, own);
        firstUnitPlaysM0();
        if (own == "empty set") {
            const emu::Bytes before = emulator().memory(keyboardId()).macro;
            emulator().clearReportLog();
            // M0 deleted: F1 gets its own key back, and no key plays a macro.
            deleteMacro(0);
            QCOMPARE(m_messages, QStringList{ text("msg_haveKeySetMacro") });
            m_messages.clear();
            QVERIFY(playedOnScreen().isEmpty());
            QCOMPARE(macroWrites(keyboardId()), 0);
            QVERIFY(emulator().memory(keyboardId()).macro == before);
            QVERIFY(!profiles()->ledger().macrosOwed());
        }
        if (own == "halfway") {
            emulator().setFault(keyboardId(), MacroWrite, emu::Fault::Unplug, 1, 1); // after the first chunk
            recordMore(0, 10);
            QVERIFY(!emulator().isPlugged(keyboardId()));
        }
        pullOut(keyboardId());
        plugIn(keyboardId());
        settle();
        QCOMPARE(m_messages, QStringList());
        QTRY_VERIFY(!profiles()->ledger().anyOwed());
        verifyKeyboardIsTheStore("plugged in again");

        recordMacro({ 0x08 });
        assignMacro(position("kb_key_F2"),
                    QString::fromStdString(macros().getMacroModeInfo(macros().getMacroModeSize() - 1).modeName));
        settle();
        QCOMPARE(m_messages, QStringList());
        QVERIFY(!profiles()->ledger().anyOwed());
        verifyKeyboardIsTheStore("a macro given to F2");
    }

    void theAnswerGivenAfterItLeftHoldsAtItsNextArrival_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("changed"); // its memory changed elsewhere before it came back
        QTest::addColumn<bool>("restarted"); // the program started again before it came back
        QTest::newRow("kept") << int(MSG_BUTTON_YES) << false << false;
        QTest::newRow("written over") << int(MSG_BUTTON_NO) << false << false;
        QTest::newRow("kept, changed before it came back") << int(MSG_BUTTON_YES) << true << false;
        QTest::newRow("written over, changed before it came back") << int(MSG_BUTTON_NO) << true << false;
        QTest::newRow("kept, a restart") << int(MSG_BUTTON_YES) << false << true;
        QTest::newRow("written over, a restart") << int(MSG_BUTTON_NO) << false << true;
        QTest::newRow("written over, changed and a restart") << int(MSG_BUTTON_NO) << true << true;
    }

    // The second unit leaves while the question about its macros is open; the answer, kept with
    // its ledger, holds at its next arrival while its memory is as it was, also after a restart,
    // and it is asked again when not.
    void theAnswerGivenAfterItLeftHoldsAtItsNextArrival()
    {
        QFETCH(int, answer);
        QFETCH(bool, changed);
        QFETCH(bool, restarted);
        firstUnitPlaysM0();
        secondUnitWithMacrosOfItsOwn();
        pullOut(keyboardId());
        m_macroAnswer = answer;
        bool leftBeforeTheAnswer = false;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            if (!leftBeforeTheAnswer) {
                leftBeforeTheAnswer = true;
                emulator().unplug(m_secondUnit);
                poll();
                QTRY_VERIFY(ctrlOf(m_keyboard) == nullptr);
            }
            this->answer(box);
        });
        plugIn(m_secondUnit);
        settle();
        QVERIFY(leftBeforeTheAnswer);
        QCOMPARE(m_messages, QStringList{ question() });
        QCOMPARE(macroWrites(m_secondUnit), 0);

        if (changed)
            setMacrosOn(m_secondUnit, { macrosOfItsOwn().front() });
        const emu::Bytes before = emulator().memory(m_secondUnit).macro;
        if (restarted) {
            restart();
            m_messages << question(); // the one asked before the restart
        }
        m_macroAnswer = MSG_BUTTON_YES;
        plugIn(m_secondUnit);
        settle();
        QCOMPARE(m_messages.size(), changed ? 2 : 1);
        showView("pushButton_DeviceMacro");
        if (answer == MSG_BUTTON_NO && !changed) {
            QTRY_VERIFY(!profiles()->ledger().anyOwed());
            verifyKeyboardIsTheStore("written at its arrival", m_secondUnit, m_keyboard);
            return;
        }
        QVERIFY(emulator().memory(m_secondUnit).macro == before);
        QVERIFY(macroPage()->keyboardPlaysOwnMacros());
    }

    void anAnswerItsLedgerCannotTakeHoldsForTheRun_data()
    {
        QTest::addColumn<QString>("ledger"); // what its ledger does when the answer is given
        QTest::addColumn<QString>("told");   // the text id of what the user is told then
        QTest::newRow("EIO on read") << "EIO" << "msg_macro_answer_unreadable";
        QTest::newRow("a full disk") << "full disk" << "msg_macro_answer_unwritable";
        QTest::newRow("damaged") << "damaged" << QString();
    }

    // The second unit leaves while the question about its macros is open, and its ledger cannot
    // take the user's answer "write": the ledger is left as it is, and the answer holds for the
    // run: plugged in again, it gets the macros kept here without another question. A ledger the
    // system refuses to read or write is told, with the file and why; a damaged one is not (its
    // next arrival tells of whatever it takes from the keyboard for want of it).
    void anAnswerItsLedgerCannotTakeHoldsForTheRun()
    {
        QFETCH(QString, ledger);
        QFETCH(QString, told);
        firstUnitPlaysM0();
        secondUnitWithMacrosOfItsOwn();
        pullOut(keyboardId());
        const QString path = ledgerPath();
        QVERIFY(!path.isEmpty());
        m_macroAnswer = MSG_BUTTON_NO;
        bool answered = false;
        std::unique_ptr<storetest::RefusedRead> refused;
        std::unique_ptr<storetest::UnwritableStore> full;
        QByteArray ledgerWhenAnswered;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            if (!answered) {
                answered = true;
                emulator().unplug(m_secondUnit);
                poll();
                QTRY_VERIFY(ctrlOf(m_keyboard) == nullptr);
                QFile file(path);
                if (ledger == "damaged") {
                    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    QVERIFY(file.write("{\"kind\": \"Corvane keyboard le") > 0);
                    file.close();
                }
                QVERIFY(file.open(QIODevice::ReadOnly));
                ledgerWhenAnswered = file.readAll();
                if (ledger == "EIO")
                    refused = std::make_unique<storetest::RefusedRead>(path, storetest::RefusedRead::Step::Read, EIO);
                if (ledger == "full disk")
                    full = std::make_unique<storetest::UnwritableStore>(storetest::UnwritableStore::FullDisk,
                                                                        QFileInfo(path).path(), m_fixture->folder().path());
            }
            this->answer(box);
        });
        plugIn(m_secondUnit);
        settle();
        QVERIFY(answered);
        QVERIFY(!refused || refused->refused() > 0);
        refused.reset();
        full.reset();
        QStringList messages{ question() };
        if (!told.isEmpty())
            messages << text(told.toLatin1().constData())
                            .arg(QDir::toNativeSeparators(path),
                                 QString::fromLocal8Bit(std::strerror(ledger == "EIO" ? EIO : EFBIG)));
        QCOMPARE(m_messages, messages);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), ledgerWhenAnswered);
        QCOMPARE(macroWrites(m_secondUnit), 0);

        plugIn(m_secondUnit);
        settle();
        QCOMPARE(m_messages, messages);
        QTRY_VERIFY(!profiles()->ledger().anyOwed());
        verifyKeyboardIsTheStore("written at its arrival", m_secondUnit, m_keyboard);
    }

    void aMemoryEmptiedElsewhereGetsTheMacrosItsKeysPlay_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("no mark") << QByteArray(8, '\0');
        QTest::newRow("marked, no macros") << QByteArray::fromHex("AA55080000000000");
    }

    // The first unit's macro memory emptied on another computer while it was out, its keys left
    // as they were: nothing is owed, and it gets the macros its keys play.
    void aMemoryEmptiedElsewhereGetsTheMacrosItsKeysPlay()
    {
        QFETCH(QByteArray, head);
        firstUnitPlaysM0();
        pullOut(keyboardId());
        emulator().editMemory(keyboardId(), [&head](emu::KeyboardMemory& memory) {
            std::fill(memory.macro.begin(), memory.macro.end(), 0);
            std::copy(head.begin(), head.end(), memory.macro.begin());
        });
        plugIn(keyboardId());
        settle();
        QCOMPARE(m_messages, QStringList());
        verifyKeyboardIsTheStore("plugged in again");
    }

    // The first unit, its F1 playing M0, filled elsewhere while it was out; plugged in here, the
    // replies to its macro memory's read are lost: nothing is known of that memory, so nothing is
    // written to it, nobody is asked about macros (the user is told that the keyboard leaves a read
    // unanswered), and the macros stay owed. When the read is tried again and answered, the user is
    // asked; kept, nothing is written.
    void aMemoryWhoseReadGoesUnansweredIsWrittenNothing()
    {
        firstUnitPlaysM0();
        pullOut(keyboardId());
        setMacrosOn(keyboardId(), macrosOfItsOwn());
        const emu::Bytes own = emulator().memory(keyboardId()).macro;
        emulator().setFault(keyboardId(), 0x1B, emu::Fault::NoReply, 2);
        emulator().clearReportLog();
        plugIn(keyboardId());
        settle();
        QCOMPARE(m_messages, QStringList{ text("msg_keyboard_reads_unanswered") });
        m_messages.clear();
        QCOMPARE(macroWrites(keyboardId()), 0);
        QVERIFY(emulator().memory(keyboardId()).macro == own);
        QVERIFY(profiles()->ledger().macrosOwed());

        m_macroAnswer = MSG_BUTTON_YES;
        retryReadsAfter(VnHidDevice::ReadRetryFirstMs);
        settle();
        QCOMPARE(m_messages, QStringList{ question() });
        QCOMPARE(macroWrites(keyboardId()), 0);
        QVERIFY(emulator().memory(keyboardId()).macro == own);
        showView("pushButton_DeviceMacro");
        QVERIFY(macroPage()->keyboardPlaysOwnMacros());
    }

    void aLedgerOfTheLastVersion_data()
    {
        QTest::addColumn<bool>("sameMacros"); // the macro data it names is the store's
        QTest::newRow("naming the store's macros") << true;
        QTest::newRow("naming other macro data") << false;
    }

    // The ledger as the last version wrote it (the digest of the macro data delivered, no memory
    // image), and F2 set on another computer to play M1 while the keyboard was out. When the ledger
    // names the store's macros, their image is the one written: the memory is this program's and
    // gets M0 and M1 without a question. Otherwise the memory is not known to be this program's,
    // and the user is asked first.
    void aLedgerOfTheLastVersion()
    {
        QFETCH(bool, sameMacros);
        arrive();
        recordMacro({ 0x04 });
        recordMacro({ 0x06, 0x07 });
        assignMacro(position("kb_key_F1"), "M0");
        verifyKeyboardIsTheStore("M0 on F1");
        const emu::Bytes written = emulator().memory(keyboardId()).macro;
        pullOut(keyboardId());
        const QString path = ledgerPath();
        QVERIFY(!path.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString ledger = QString::fromUtf8(file.readAll());
        file.close();
        QVERIFY(ledger.contains(QStringLiteral("\"macroImage\"")));
        ledger.remove(QRegularExpression(QStringLiteral(",\"macroImage\":\\{[^}]*\\}")));
        ledger.remove(QRegularExpression(QStringLiteral(",\"keptMacroImages\":\\[[^\\]]*\\]")));
        ledger.remove(QRegularExpression(QStringLiteral(",\"macroImageToReplace\":\\{[^}]*\\}")));
        ledger.remove(QRegularExpression(QStringLiteral(",\"macroWriteBroken\":\\d+")));
        QVERIFY(!ledger.contains(QStringLiteral("macroImage")));
        QVERIFY(!ledger.contains(QStringLiteral("macroWriteBroken")));
        if (!sameMacros)
            ledger.replace(QRegularExpression(QStringLiteral("\"macrosDelivered\":\"[0-9a-f]+\"")),
                           QStringLiteral("\"macrosDelivered\":\"0123456789abcdef0123456789abcdef01234567\""));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ledger.toUtf8());
        file.close();
        setKeyOn(keyboardId(), position("kb_key_F2"), MacroKeyType, 1, 1);
        m_macroAnswer = MSG_BUTTON_YES;
        emulator().clearReportLog();

        plugIn(keyboardId());
        settle();
        if (sameMacros) {
            QCOMPARE(m_messages, QStringList());
            QVERIFY(macroWrites(keyboardId()) > 0);
            verifyKeyboardIsTheStore("M1 on F2 elsewhere");
            return;
        }
        QCOMPARE(m_messages, QStringList{ question() });
        QCOMPARE(macroWrites(keyboardId()), 0);
        QVERIFY(emulator().memory(keyboardId()).macro == written);
    }
};

QTEST_MAIN(TestKeyboardMacroMemory)
#include "tst_keyboardmacromemory.moc"
