#pragma once
// The keyboard emulator: the keyboard's side of the protocol behind the hidapi C API.
//
// The emulator library exports hid_init, hid_exit, hid_enumerate, hid_free_enumeration,
// hid_open_path, hid_write, hid_read, hid_read_timeout, hid_set_nonblocking, hid_close and
// hid_error. A test executable links it ahead of HidLink, so these definitions take the place of
// hidapi's for the whole process and the real device library talks to emulated keyboards.
//
// Devices are USB devices: a wired keyboard, or a 2.4 GHz receiver that reaches a keyboard by
// radio. Each carries collections 2 (commands), 3 and 6 (input reports). The keyboard behind a
// receiver may be the same keyboard as a wired device (one memory, two ways in).
//
// Every report a device receives is checked against the command protocol; what breaks it is kept
// as a protocol error for the test to assert on. Every report in both directions is logged.
// All members are thread-safe.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace emu {

using Bytes = std::vector<uint8_t>;

// How hid paths are laid out.
enum class PathModel {
    PerCollection, // one path per collection; a report reaches only the handles of its collection
    Hidraw,        // the collections of one interface share a path; every report reaches every handle of it
};

enum class DeviceKind { WiredKeyboard, Receiver };

// A fault the device plays when it receives a given command.
enum class Fault {
    None,
    StaleBeforeEcho,    // one report answering something else, then the echo
    TwoStaleBeforeEcho, // two such reports, then the echo
    ShortReply,         // the echo is shorter than 64 bytes
    Status0F,           // the echo carries status 0x0F (refused); a read or link query still carries its data
    StatusFE,           // the echo carries status 0xFE (refused); the same
    NoReply,            // the command is taken in but never answered
    FailedWrite,        // the write fails (-1); the keyboard never sees the report
    ShortWrite,         // the write takes only 32 bytes; the keyboard never sees the report
    Unplug,             // the device is unplugged when the command arrives
    Acknowledge,        // the echo carries status 0; the command is neither checked nor carried out
    KeyboardOff,        // through a receiver: the keyboard switches off (or leaves its range) as the
                        // command arrives; the command is lost and never answered
    LateReply,          // the command is carried out and its answer held back: it comes late, just
                        // before the device answers the next command (the device answers in order),
                        // or when the test releases it (releaseLateReplies)
};

struct CollectionConfig
{
    uint16_t colum = 2;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    int interfaceNumber = 1;
};

// The collections a device carries when its configuration names none: 2 (usage page 0xFF02,
// usage 2), 3 (0x000C, 1) and 6 (0xFF06, 6), all on interface 1.
std::vector<CollectionConfig> defaultCollections();

struct DeviceConfig
{
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t releaseNumber = 0x0100;
    std::vector<CollectionConfig> collections; // empty: collections 2, 3 and 6 on interface 1
};

// One key of a key matrix as the keyboard keeps it: its type and two codes (for an ordinary key
// type 16, the modifier bits and the HID keyboard usage).
struct Key
{
    uint8_t type = 0;
    uint8_t first = 0;
    uint8_t second = 0;

    bool operator==(const Key& other) const
    {
        return type == other.type && first == other.first && second == other.second;
    }
    bool operator!=(const Key& other) const { return !(*this == other); }
};

// One action of a macro in the keyboard's macro memory.
struct MacroAction
{
    int delay = 0;        // milliseconds
    int code = 0;         // the key or button code
    int type = 0;         // the action type, without the press bit
    bool pressed = false; // the press bit (bit 7 of the type byte)
};

// The keyboard's macro memory read the way the keyboard plays it: the mark AA 55, the used size,
// the number of macros, an offset per macro, then each macro's action count and its actions
// (delay, code, type). `problem` says what does not hold together (empty when all does); the
// macros read up to that point are kept.
struct MacroMemory
{
    bool marked = false;
    int usedSize = 0;
    std::vector<std::vector<MacroAction>> macros;
    std::string problem;
};
MacroMemory readMacroMemory(const std::vector<uint8_t>& block);
// The keyboard's macro memory holding these macros, laid out as the keyboard keeps them (mark,
// used size, count, the offsets, then the records one after the other) in a block of `size` bytes
// whose bytes past the used size are `filler`. Empty when they do not fit.
Bytes macroMemoryBlock(const std::vector<std::vector<MacroAction>>& macros, size_t size, uint8_t filler = 0);

// The settings blocks a keyboard keeps. Sizes are the keyboard's capacity.
struct KeyboardMemory
{
    static constexpr int Profiles = 10;
    static constexpr int MatrixCapacity = 512;   // bytes per key matrix (three bytes a key)
    static constexpr int FunctionStride = 64;    // bytes per profile in the function block
    static constexpr int BasicInfoSize = 57;
    static constexpr int PowerSize = 10;

    Bytes basicInfo = Bytes(BasicInfoSize, 0);   // byte 4 key count, byte 5 macro pages
    // The key matrices come in three kinds: kind 1 has its default (read 0x16) and a matrix per
    // profile (read 0x17, write 0x18); kind 2 its default (read 0x32) and a matrix per profile
    // (write 0x34); kind 3 only its default (read 0x35).
    Bytes defaultMatrix = Bytes(MatrixCapacity, 0);
    Bytes defaultMatrix2 = Bytes(MatrixCapacity, 0);
    Bytes defaultMatrix3 = Bytes(MatrixCapacity, 0);
    Bytes function = Bytes(Profiles * FunctionStride, 0);
    Bytes keyMatrix = Bytes(Profiles * MatrixCapacity, 0);
    Bytes keyMatrix2 = Bytes(Profiles * MatrixCapacity, 0);
    Bytes keyColours = Bytes(MatrixCapacity, 0);
    Bytes macro;                                  // macro pages x 256 (sized from basicInfo)
    Bytes lightingFrame = Bytes(MatrixCapacity, 0);
    Bytes power = Bytes(PowerSize, 0);
    Bytes ledMatrix = Bytes(MatrixCapacity / 3, 0);
    int axisTest = 0;        // last start (1) or stop (0) of the travel test
    int calibration = 0;     // last start (1) or stop (0) of the calibration
    int resets = 0;          // key assignment resets received

    int keyCount() const { return basicInfo.size() > 4 ? basicInfo[4] : 0; }
    int macroPages() const { return basicInfo.size() > 5 ? basicInfo[5] : 0; }
    // The keys of the default matrix and of a profile's key matrix, key index by key index.
    std::vector<Key> defaultKeys() const;
    std::vector<Key> keys(int profile = 0) const;
    // The key index of a key in the default matrix; -1 when the keyboard has no such key.
    int keyIndexOf(const Key& key) const;
    MacroMemory macros() const { return readMacroMemory(macro); }
};

// The function block of a profile as the keyboard keeps it (64 bytes a profile): byte 0 the
// profile, lighting in bytes 1 to 11, system settings in bytes 12 to 26.
namespace function {
constexpr size_t Mode = 1;        // lighting mode: 0 the wave, 10 a still light, 18 off, 32 music
constexpr size_t Brightness = 2;  // 0 to 4 (full)
constexpr size_t SpeedDown = 3;   // 4 - speed: 0 at the top speed, 4 at the slowest
constexpr size_t Direction = 4;
constexpr size_t OwnColours = 5;  // non-zero: the effect's own colours, 0: the colour below
constexpr size_t Red = 6;
constexpr size_t Green = 7;
constexpr size_t Blue = 8;
} // namespace function

// The lighting of a profile in the terms the pages use (speed 0 slowest to 4 fastest).
struct Lighting
{
    int mode = 0;
    int brightness = 0;
    int speed = 0;
};
void setLighting(KeyboardMemory& memory, const Lighting& lighting, int profile = 0);
Lighting lightingOf(const KeyboardMemory& memory, int profile = 0);

// The keyboard of the shipped device list (data/config/DeviceList.json), with the 87 keys its
// layout file draws (data/xml/RGB-87K-Keyboard-LCD.xml) in the keyboard's own order, four pages
// (1 KiB) of macro memory and an LCD: every profile's key matrix starts as the default one, and
// profile 0 lights the wave in its own colours at full brightness and middle speed (white when its
// own colours are switched off).
namespace shipped {
constexpr uint16_t VendorId = 0x3151;
constexpr uint16_t ProductId = 0x0920;
constexpr uint16_t ReceiverProductId = 0x0921;
constexpr int KeyCount = 87;
constexpr int MacroPages = 4;
DeviceConfig keyboard();
DeviceConfig receiver();
KeyboardMemory memory();
} // namespace shipped

// The events a keyboard reports (the event byte of its input report, with the value it carries).
namespace event {
constexpr uint8_t Keyboard = 0x10;       // with value 1 settings changed, 2 reset to defaults, 3 colours changed
constexpr uint8_t SettingsChanged = 1;
constexpr uint8_t ResetToDefaults = 2;
constexpr uint8_t ColoursChanged = 3;
constexpr uint8_t TravelBit = 0x40;      // travel event: 0x40 | travel (0..63), value = key index
// A key event of kind 1..3, pressed or released; value = key index.
constexpr uint8_t key(int kind, bool pressed)
{
    return uint8_t(0x20 + 2 * (kind - 1) + (pressed ? 0 : 1));
}
} // namespace event

// The keyboard's LCD as it was reached through the LCD commands 0x40 (head), 0x41 (data) and
// 0x42 (end). Every inner header is checked (mark A5 5A, CRC-16/MODBUS of its sub-command and
// argument); pictures and animation frames are reassembled from their data reports.
struct LcdFrame
{
    int target = 0; // 1 the animation page, 0 the start-up animation
    int index = 0;
    Bytes pixels;   // 32,768 bytes
};

struct LcdScreen
{
    static constexpr int FrameBytes = 32768;

    // One line per completed operation, in order: "time 12 34 56", "date 20 25 5 6", "page 13",
    // "picture", "delete all", "animation head", "frame 3 target 1", "animation end",
    // "frame count target 1 value 20", "frame rate target 1 value 10".
    std::vector<std::string> events;
    int page = -1;                 // the page last switched to
    Bytes time;                    // hour, minute, second as last received
    Bytes date;                    // year / 100, year % 100, month, day as last received
    std::vector<Bytes> pictures;   // pictures received since the last deletion
    std::vector<LcdFrame> frames;  // animation frames received since the last animation head
    bool uploading = false;        // between an animation head and its end
};

// CRC-16/MODBUS (initial value 0xFFFF, reflected polynomial 0xA001, no final XOR).
uint16_t lcdCrc(const uint8_t* data, size_t length);

enum class Direction { ToDevice, FromDevice };

struct ReportRecord
{
    Direction direction = Direction::ToDevice;
    int deviceId = 0;
    std::string path;
    Bytes bytes;
};

struct ProtocolError
{
    int deviceId = 0;
    std::string what;
    Bytes report;
};

class Emulator
{
public:
    static constexpr size_t HandleQueueLimit = 64;

    // The one emulator of the process (the hidapi functions are global too).
    static Emulator& instance();

    // Removes every device and handle record, clears logs, faults and counters and selects the
    // path model. Handles still open become dead (reads and writes fail).
    void reset(PathModel model = PathModel::PerCollection);
    PathModel pathModel() const;

    // A wired keyboard with its own memory. Returns its device id. The device starts plugged in.
    int addKeyboard(const DeviceConfig& config, const KeyboardMemory& memory = KeyboardMemory());
    // A receiver that reaches the keyboard of `keyboardId` (its memory is shared). The device
    // starts plugged in, with the keyboard switched on.
    int addReceiver(const DeviceConfig& config, int keyboardId);

    // Plugging a device back in while handles on its old paths are still open (the host has not
    // closed them yet) gives it new paths and a new node, as the kernel numbers hidraw nodes anew
    // while the old numbers are held; pathOf tells the new ones. Otherwise it comes back on its
    // old paths. Plugging in a device that is plugged in changes nothing.
    void plug(int deviceId);
    void unplug(int deviceId);
    // The folder in which every plugged-in device has a device node "hidraw<number>" (its device
    // id, unless it came back under a new number, see plug), as the kernel makes one in /dev:
    // made when the device comes (added or plugged in), removed when it goes (pulled out, also by
    // a fault, or removed by a reset). Nodes of the devices already plugged in are made at once.
    // Empty (the default): no nodes. A reset empties it.
    void setDeviceFolder(const std::string& folder);
    bool isPlugged(int deviceId) const;
    // The keyboard behind a receiver switched on or off.
    void setKeyboardOn(int receiverId, bool on);
    // A collection that enumerates but cannot be opened (no permission on its device node): every
    // open of its path fails. In the hidraw model this denies the collections sharing that path.
    void setOpenDenied(int deviceId, uint16_t colum, bool denied);

    // The hid path of a collection (empty when the device has no such collection).
    std::string pathOf(int deviceId, uint16_t colum) const;

    // The device plays `fault` when it receives `command`: after letting `skip` such commands pass,
    // for the next `times` of them (-1: until cleared).
    void setFault(int deviceId, uint8_t command, Fault fault, int times = 1, int skip = 0);
    void clearFaults();

    // Input reports the device sends after it has taken in each command and before it answers, on
    // its collection 6 (on a shared hidraw node the command's handle sees them too), as a keyboard
    // that streams live travel does. An empty list stops them.
    void setReportsBeforeReply(int deviceId, const std::vector<Bytes>& reports);
    // Every answer of the device comes this many milliseconds after its command (0: at once).
    void setReplyDelay(int deviceId, int milliseconds);
    // The answers the device holds back (Fault::LateReply) come now, in order; returns how many.
    int releaseLateReplies(int deviceId);

    // An input report sent by the device on a collection (for a receiver: only while its keyboard
    // is on). Queued on every open handle that the report reaches. As the kernel's hidraw does, a
    // handle keeps at most HandleQueueLimit reports: a report that finds its queue full is lost.
    void pushInputReport(int deviceId, uint16_t colum, const Bytes& report);

    // An input report of the keyboard (report id 7, value, event) on collection 6 of the way the
    // keyboard is reached: its cable when the wired device is plugged in, else every receiver that
    // reaches it with the keyboard switched on. `deviceId` names the keyboard or a receiver of it.
    void sendKeyboardEvent(int deviceId, uint8_t value, uint8_t event);

    // Reading and changing the keyboard's memory (of a keyboard or a receiver's keyboard).
    KeyboardMemory memory(int deviceId) const;
    void editMemory(int deviceId, const std::function<void(KeyboardMemory&)>& edit);

    // The keyboard's LCD (of a keyboard or a receiver's keyboard).
    LcdScreen lcd(int deviceId) const;

    std::vector<ReportRecord> reportLog() const;
    // Only the reports the host wrote that reached the device, optionally of one command.
    std::vector<Bytes> commandsReceived(int deviceId, int command = -1) const;
    void clearReportLog();
    std::vector<ProtocolError> protocolErrors() const;
    void clearProtocolErrors();

    // What the keyboard answers, changed by a test (the fuzz targets feed arbitrary replies): the
    // hook is handed every reply to a command the keyboard carried out (not the refusals of a
    // fault or of a broken command) with the command it answers and the reports to deliver in its place, in order (at first the reply
    // alone); it may change, drop or add reports. It runs under the emulator's lock and must not
    // call the emulator. An empty hook delivers the replies as they are; reset() removes the hook.
    using ReplyHook = std::function<void(int deviceId, const Bytes& command, std::vector<Bytes>& reports)>;
    void setReplyHook(ReplyHook hook);
    // Reports waiting, not yet read, in the queues of the handles open on a collection's path.
    int queuedReports(int deviceId, uint16_t colum) const;

    // hid_init and hid_exit calls since the last reset. hid_exit also appends a line
    // "hid_exit open=<handles still open>" to the file named by CORVANE_EMULATOR_EXIT_LOG.
    int initCalls() const;
    int exitCalls() const;
    int openHandles() const;
    // hidapi calls answered by the emulator since the last reset.
    int apiCalls() const;
    // The vendor and product ids of every hid_enumerate call since the last reset, in order.
    std::vector<std::pair<uint16_t, uint16_t>> enumerations() const;
    // hid_open_path calls since the last reset, whether they succeeded or not.
    int openCalls() const;
    // Reads on the command collection of the device since the last reset that waited for a report
    // (a time limit above 0) and got none by their limit: each is a caller held for nothing.
    int commandWaitsThatGotNothing(int deviceId) const;

    // Called, on the writing thread and outside the emulator's lock, for every report the host
    // wrote that reached a device (with the device id); a reset removes it.
    void setWriteObserver(std::function<void(int deviceId, const Bytes& report)> observer);

private:
    Emulator() = default;
};

// Sum of bytes 1..63 with bytes 5 and 6 taken as zero (and byte 8 for the travel-test commands):
// what the keyboard expects in bytes 5 and 6 of a command report.
uint16_t expectedChecksum(const Bytes& report);

} // namespace emu
