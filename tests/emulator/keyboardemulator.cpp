/*
 * Emulates hidapi's C API in-process for tests, so that hid_enumerate, hid_open_path, hid_write,
 * hid_read_timeout and the rest answer from emulated wired keyboards and receivers. All state sits
 * in one never-destroyed State guarded by a single mutex. The Emulator methods configure devices,
 * memories, faults and hooks and read back logs and counters, while the extern "C" functions are
 * what the program under test calls. A write runs receiveLocked, which checks the report against
 * the command protocol, applies it to the KeyboardMemory of the keyboard behind the device, feeds
 * LCD commands to a per-keyboard state machine and answers. Answers reach handle queues at once or
 * through the pending list once due, and readers wait on the condition variable until then.
 */
#include "keyboardemulator.h"

#include <hidapi.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

// A handle as hid_open_path hands it out. The type is opaque to hidapi's callers.
struct hid_device_
{
    // Key into State::devices. It stays set after an unplug, so the handle can still be matched to
    // its device.
    int deviceId = 0;
    std::string path;
    // Reports delivered to this handle, oldest first, capped at Emulator::HandleQueueLimit by
    // deliverLocked; unplug and reset empty it.
    std::deque<emu::Bytes> queue;
    bool nonblocking = false;
    bool dead = false;     // the device went away or the emulator was reset
    bool closing = false;  // hid_close is waiting for readers to leave
    // Count of hid_read_timeout calls waiting on this handle; hid_close waits for it to reach zero
    // before deleting the handle.
    int readersInside = 0;
    // Text that hid_error returns for this handle; writes and reads set it on failure, and nothing
    // here clears it.
    std::wstring error;
};

namespace emu {

namespace {

// Every command report and reply has this size, with the report id at byte 0; checkReport refuses
// any other length.
constexpr int ReportSize = 64;
// The length a reply is cut to under Fault::ShortReply.
constexpr int ShortReplySize = 20;

// One injected fault, matched on the command byte by takeFault. skip counts matching writes passed
// over first, and times counts firings. A rule whose times is negative never expires, because only
// a count falling from positive to zero erases it.
struct FaultRule
{
    uint8_t command = 0;
    Fault fault = Fault::None;
    int times = 1;
    int skip = 0;
};

// One emulated device: a wired keyboard with its own memory, or a receiver that answers from the
// memory of the keyboard named by keyboardId.
struct Device
{
    int id = 0;
    int node = 0; // the number of its device node and paths: its id at first
    DeviceKind kind = DeviceKind::WiredKeyboard;
    DeviceConfig config;
    bool plugged = true;
    int keyboardId = 0;     // whose memory answers (itself for a wired keyboard)
    bool keyboardOn = true; // receivers: the keyboard behind it is switched on
    std::vector<FaultRule> faults;
    // Input reports sent on collection 6 before every reply, when that collection has a path.
    std::vector<Bytes> reportsBeforeReply;
    // Above zero, every answer goes through State::pending and is delivered only once due.
    int replyDelayMs = 0;
    std::vector<std::pair<std::string, Bytes>> lateReplies; // answers held back (path, report)
};

using Clock = std::chrono::steady_clock;

// A report on its way that reaches the handles of its path when it is due.
struct PendingReport
{
    // Never decreases along State::pending, because answerLocked raises each new due to the last
    // one, so the front is the next report due.
    Clock::time_point due;
    int deviceId = 0;
    std::string path;
    Bytes report;
};

// What the keyboard's LCD waits for next.
enum class LcdExpect {
    Nothing,           // a head, or inside an animation upload a frame head or its end
    Bytes,             // raw bytes of a declared length (clock bytes, picture or frame pixels)
    PictureDataHeader, // the data header (12, 0x8000) of a picture
    FrameDataHeader,   // the data header (17, 0x8000) of an animation frame
    DeleteData,        // the data header (14, 0) of a deletion
    End,               // the end command that completes the operation
};

// The operation the progress belongs to; lcdEnd decides from it what to store on the screen.
enum class LcdOperation { None, Time, Date, Page, Picture, Frame, Delete, FrameCount, FrameRate };

// A keyboard's place in an LCD exchange, kept per keyboard id. It returns to its default whenever
// an operation completes, a head arrives or a new transfer drops an unfinished one.
struct LcdProgress
{
    LcdExpect expect = LcdExpect::Nothing;
    LcdOperation operation = LcdOperation::None;
    size_t length = 0; // bytes declared (LcdExpect::Bytes)
    Bytes data;
    // target and index name the frame being uploaded; value holds a page number, frame count or
    // frame rate.
    int target = 0;
    int index = 0;
    int value = 0;
};

// Everything the emulator knows, shared by the Emulator methods and the hidapi functions.
struct State
{
    // Guards every field. Functions named …Locked expect it already held, and as a plain
    // std::mutex it must not be taken again by a hook or edit called under it.
    mutable std::mutex mutex;
    // Notified when reports are queued or become pending, when handles die, and when a close is
    // waiting; readers and hid_close wait on it.
    std::condition_variable changed;
    PathModel model = PathModel::PerCollection;
    // Hands out device ids and the new node numbers of replugged devices. reset does not rewind
    // it, so ids are never reused.
    int nextId = 1;
    std::map<int, Device> devices;
    // Keyed by keyboard id. Only wired keyboards add an entry; receivers read through to their
    // keyboard's.
    std::map<int, KeyboardMemory> memories;
    // Exactly the handles open now; liveHandle checks a pointer against this set before using it.
    std::set<hid_device_*> handles;
    // Every report in either direction, in order, including reports no handle took.
    std::vector<ReportRecord> log;
    std::vector<ProtocolError> errors;
    std::wstring globalError;
    int initCalls = 0;
    int exitCalls = 0;
    int apiCalls = 0;
    int openCalls = 0;
    std::map<int, int> commandWaitsEmpty;           // by device id (commandWaitsThatGotNothing)
    std::set<std::pair<int, uint16_t>> deniedOpens; // device id, collection
    // The vendor and product passed to each hid_enumerate call.
    std::vector<std::pair<uint16_t, uint16_t>> enumerations;
    std::map<int, LcdScreen> screens;               // by keyboard id
    std::map<int, LcdProgress> lcdProgress;         // by keyboard id
    std::deque<PendingReport> pending;              // in the order they were sent
    // Called outside the lock after each write the device took in.
    std::function<void(int, const Bytes&)> writeObserver;
    Emulator::ReplyHook replyHook;
    std::string deviceFolder; // where plugged-in devices have their nodes (empty: nowhere)
};

// Never destroyed: the device library may call hid_exit from its own static destructors, after
// this library's statics would be gone.
State& state()
{
    static State* s = new State;
    return *s;
}

// A device without collections of its own gets the defaultCollections.
std::vector<CollectionConfig> collectionsOf(const Device& d)
{
    if (!d.config.collections.empty())
        return d.config.collections;
    return defaultCollections();
}

// Each device has one path per collection, e.g. "emu:3:col2" for node 3 and collection 2. In the
// Hidraw model the path carries the interface number instead, so collections on one interface
// share it.
std::string pathFor(PathModel model, const Device& d, const CollectionConfig& c)
{
    if (model == PathModel::Hidraw)
        return "emu:" + std::to_string(d.node) + ":if" + std::to_string(c.interfaceNumber);
    return "emu:" + std::to_string(d.node) + ":col" + std::to_string(c.colum);
}

// Empty when the device or collection is unknown; callers treat an empty path as nowhere to
// deliver. Plugged state is not consulted.
std::string pathOfLocked(const State& s, int deviceId, uint16_t colum)
{
    auto it = s.devices.find(deviceId);
    if (it == s.devices.end())
        return {};
    for (const CollectionConfig& c : collectionsOf(it->second)) {
        if (c.colum == colum)
            return pathFor(s.model, it->second, c);
    }
    return {};
}

// Forces each block to its fixed size, padding with zero bytes or cutting. basicInfo is sized
// first because the macro block's size is read from basicInfo[5]: 4 pages give 1024 bytes.
void normaliseMemory(KeyboardMemory& m)
{
    m.basicInfo.resize(KeyboardMemory::BasicInfoSize, 0);
    m.defaultMatrix.resize(KeyboardMemory::MatrixCapacity, 0);
    m.defaultMatrix2.resize(KeyboardMemory::MatrixCapacity, 0);
    m.defaultMatrix3.resize(KeyboardMemory::MatrixCapacity, 0);
    m.keyMatrix2.resize(KeyboardMemory::Profiles * KeyboardMemory::MatrixCapacity, 0);
    m.function.resize(KeyboardMemory::Profiles * KeyboardMemory::FunctionStride, 0);
    m.keyMatrix.resize(KeyboardMemory::Profiles * KeyboardMemory::MatrixCapacity, 0);
    m.keyColours.resize(KeyboardMemory::MatrixCapacity, 0);
    m.macro.resize(size_t(m.basicInfo[5]) * 256, 0);
    m.lightingFrame.resize(KeyboardMemory::MatrixCapacity, 0);
    m.power.resize(KeyboardMemory::PowerSize, 0);
    m.ledMatrix.resize(KeyboardMemory::MatrixCapacity / 3, 0);
}

// Delivers a report from the device to every live handle open on `path`.
void deliverLocked(State& s, int deviceId, const std::string& path, const Bytes& report)
{
    // Logged even when no handle takes the report.
    s.log.push_back({ Direction::FromDevice, deviceId, path, report });
    for (hid_device_* h : s.handles) {
        if (h->dead || h->closing || h->path != path)
            continue;
        if (h->queue.size() >= Emulator::HandleQueueLimit)
            continue; // a full queue loses the new report, as hidraw's does
        h->queue.push_back(report);
    }
    // Wakes readers waiting in hid_read_timeout.
    s.changed.notify_all();
}

// Delivers the reports on their way that are due, in the order they were sent.
void deliverDueLocked(State& s)
{
    // Stops at the first report not yet due; since dues never decrease along the list, nothing
    // after it can be due either.
    const Clock::time_point now = Clock::now();
    while (!s.pending.empty() && s.pending.front().due <= now) {
        // Copied before pop_front destroys the front element.
        const PendingReport p = s.pending.front();
        s.pending.pop_front();
        deliverLocked(s, p.deviceId, p.path, p.report);
    }
}

// An answer of the device: at once, or after the device's reply delay. Reports sent after a
// delayed one wait for it, so the order stays.
void answerLocked(State& s, const Device& d, const std::string& path, const Bytes& report)
{
    // Delivered at once only when there is no delay and nothing is waiting; otherwise a zero-delay
    // reply would overtake one still pending.
    if (d.replyDelayMs <= 0 && s.pending.empty()) {
        deliverLocked(s, d.id, path, report);
        return;
    }
    // A negative delay counts as zero. Raising due to the last pending one keeps the order: with a
    // report due at now+50 ms already queued, a zero-delay reply is also due at now+50 ms rather
    // than now.
    Clock::time_point due = Clock::now() + std::chrono::milliseconds(std::max(0, d.replyDelayMs));
    if (!s.pending.empty())
        due = std::max(due, s.pending.back().due);
    s.pending.push_back({ due, d.id, path, report });
    s.changed.notify_all();
}

// Makes or removes the device node of a device in the device folder, if there is one.
void setNodeLocked(const State& s, const Device& d, bool present)
{
    // An empty folder means no node files are made or removed.
    if (s.deviceFolder.empty())
        return;
    const std::string path = s.deviceFolder + "/hidraw" + std::to_string(d.node);
    if (present) {
        // Opening for append creates an empty node file without truncating one that exists.
        if (std::FILE* node = std::fopen(path.c_str(), "a"))
            std::fclose(node);
    } else {
        std::remove(path.c_str());
    }
}

// Late replies are dropped, and every handle on the device is marked dead and emptied, so waiting
// readers wake and return -1. Reports still in State::pending stay there; deliverLocked later logs
// them but skips the dead handles.
void unplugLocked(State& s, Device& d)
{
    d.plugged = false;
    d.lateReplies.clear();
    setNodeLocked(s, d, false);
    for (hid_device_* h : s.handles) {
        if (h->deviceId == d.id) {
            h->dead = true;
            h->queue.clear();
        }
    }
    s.changed.notify_all();
}

// Only records the problem; the caller decides whether and how to reply.
void protocolError(State& s, int deviceId, const std::string& what, const Bytes& report)
{
    s.errors.push_back({ deviceId, what, report });
}

// Control carries no offset, length or data; Single has a fixed length of 56; Read and Write
// address a block of memory.
enum class Kind { Read, Write, Control, Single };

struct CommandShape
{
    Kind kind = Kind::Control;
    Bytes* block = nullptr; // the memory a read or write addresses
    size_t blockSize = 0;
    size_t stride = 0;      // bytes per profile in a block kept per profile (0: one block)
};

// What a command code addresses in the keyboard's memory. Returns false for an unknown code.
bool shapeFor(uint8_t code, KeyboardMemory& m, CommandShape& shape)
{
    constexpr size_t matrixStride = KeyboardMemory::MatrixCapacity;
    constexpr size_t functionStride = KeyboardMemory::FunctionStride;
    switch (code) {
    // Control commands address no memory.
    case 0x10: case 0x11: case 0x20: case 0x55:
        shape = { Kind::Control, nullptr, 0, 0 };
        return true;
    case 0x12: shape = { Kind::Read, &m.basicInfo, m.basicInfo.size(), 0 }; return true;
    case 0x13: shape = { Kind::Write, &m.basicInfo, m.basicInfo.size(), 0 }; return true;
    // Blocks kept per profile carry a stride, so checkReport can refuse chunks that run into the
    // next profile.
    case 0x14: shape = { Kind::Read, &m.function, m.function.size(), functionStride }; return true;
    case 0x15: shape = { Kind::Write, &m.function, m.function.size(), functionStride }; return true;
    case 0x16: shape = { Kind::Read, &m.defaultMatrix, m.defaultMatrix.size(), 0 }; return true;
    case 0x32: shape = { Kind::Read, &m.defaultMatrix2, m.defaultMatrix2.size(), 0 }; return true;
    case 0x35: shape = { Kind::Read, &m.defaultMatrix3, m.defaultMatrix3.size(), 0 }; return true;
    case 0x17: shape = { Kind::Read, &m.keyMatrix, m.keyMatrix.size(), matrixStride }; return true;
    case 0x18: shape = { Kind::Write, &m.keyMatrix, m.keyMatrix.size(), matrixStride }; return true;
    case 0x34: shape = { Kind::Write, &m.keyMatrix2, m.keyMatrix2.size(), matrixStride }; return true;
    case 0x19: shape = { Kind::Read, &m.keyColours, m.keyColours.size(), 0 }; return true;
    case 0x1A: shape = { Kind::Write, &m.keyColours, m.keyColours.size(), 0 }; return true;
    case 0x1B: shape = { Kind::Read, &m.macro, m.macro.size(), 0 }; return true;
    case 0x1C: shape = { Kind::Write, &m.macro, m.macro.size(), 0 }; return true;
    case 0x1D: shape = { Kind::Write, &m.lightingFrame, m.lightingFrame.size(), 0 }; return true;
    case 0x1F: shape = { Kind::Read, &m.power, m.power.size(), 0 }; return true;
    case 0x21: shape = { Kind::Read, &m.ledMatrix, m.ledMatrix.size(), 0 }; return true;
    // One-report commands; checkReport allows them only offset 0 and length 56.
    case 0x36: case 0x37: case 0x42:
        shape = { Kind::Single, nullptr, 0, 0 };
        return true;
    case 0x40: case 0x41:
        // LCD frames: taken in without being kept; the offset field bounds them.
        shape = { Kind::Write, nullptr, 0x10000, 0 };
        return true;
    default:
        return false;
    }
}

bool allZero(const Bytes& r, size_t from, size_t to)
{
    // Also stops at the report's end, so positions past a short report count as zero.
    for (size_t i = from; i < to && i < r.size(); ++i) {
        if (r[i] != 0)
            return false;
    }
    return true;
}

// Checks a command report against the protocol. Returns an empty text when it is sound.
std::string checkReport(const Bytes& r, bool viaReceiver, KeyboardMemory& m, CommandShape& shape)
{
    // Checks run in a fixed order, and the first failure is the text returned: length, report id,
    // checksum, byte 7, command code, then the rules of the command's kind.
    if (r.size() != size_t(ReportSize))
        return "report length " + std::to_string(r.size());
    if (r[0] != 0x06)
        return "report id " + std::to_string(r[0]);
    // The checksum is little-endian in bytes 5 and 6: 0x34 then 0x12 reads as 0x1234.
    const uint16_t sum = uint16_t(r[5] | (r[6] << 8));
    if (sum != expectedChecksum(r))
        return "checksum";
    if (r[7] != 0)
        return "byte 7 not zero";
    // shape is filled here, before the kind's own checks; the caller uses it only when the
    // returned text is empty.
    if (!shapeFor(r[1], m, shape))
        return "unknown command " + std::to_string(r[1]);
    // The offset is little-endian in bytes 2 and 3, the length is byte 4, and data starts at byte
    // 8.
    const size_t offset = size_t(r[2] | (r[3] << 8));
    const size_t length = r[4];
    switch (shape.kind) {
    case Kind::Control:
        if (offset != 0 || length != 0 || !allZero(r, 8, ReportSize))
            return "control command with data";
        return {};
    case Kind::Single:
        // For Single commands, 0x42 carries no data, while 0x36 and 0x37 carry one byte at 8 that
        // must be 0 or 1.
        if (offset != 0 || length != 56)
            return "single report with offset or length other than 0 / 56";
        if (r[1] == 0x42 ? !allZero(r, 8, ReportSize) : (r[8] > 1 || !allZero(r, 9, ReportSize)))
            return "single report with unexpected data";
        return {};
    case Kind::Read:
    case Kind::Write: {
        // A wired keyboard takes up to 56 data bytes, all of bytes 8 to 63; through a receiver a
        // chunk holds at most 24.
        const size_t chunk = viaReceiver ? 24 : 56;
        if (length == 0)
            return "empty chunk";
        if (length > chunk)
            return "chunk of " + std::to_string(length) + " bytes above " + std::to_string(chunk);
        // E.g. offset 60 with length 10 in a 64-byte block ends at 70 and is refused. The next
        // check works per profile: offset / stride is the profile of the first byte and (offset +
        // length - 1) / stride that of the last. With a stride of 100, offset 90 and length 20
        // span profiles 0 and 1 and are refused.
        if (offset + length > shape.blockSize)
            return "offset " + std::to_string(offset) + " + length " + std::to_string(length)
                + " outside the block of " + std::to_string(shape.blockSize);
        // A block kept per profile is addressed one profile at a time: no chunk runs into the next.
        if (shape.stride && offset / shape.stride != (offset + length - 1) / shape.stride)
            return "offset " + std::to_string(offset) + " + length " + std::to_string(length)
                + " crosses a profile boundary of " + std::to_string(shape.stride) + " bytes";
        // A read carries no data, so its padding starts at byte 8; a write's padding starts after
        // its data.
        const size_t dataEnd = shape.kind == Kind::Read ? 8 : 8 + length;
        if (!allZero(r, dataEnd, ReportSize))
            return "padding not zero";
        return {};
    }
    }
    return {};
}

// Echoes the report id, command, offset and length, puts the status in byte 7, and leaves the data
// and checksum bytes zero.
Bytes makeReply(const Bytes& request, uint8_t status)
{
    Bytes reply(ReportSize, 0);
    reply[0] = 0x06;
    reply[1] = request[1];
    reply[2] = request[2];
    reply[3] = request[3];
    reply[4] = request[4];
    reply[7] = status;
    return reply;
}

// The keyboard carries out a sound command and fills the reply.
void carryOut(const Bytes& r, const CommandShape& shape, KeyboardMemory& m, Device& d, Bytes& reply)
{
    // Runs only after checkReport passed, so every copy below lies inside its block and inside the
    // report.
    const size_t offset = size_t(r[2] | (r[3] << 8));
    const size_t length = r[4];
    switch (shape.kind) {
    case Kind::Read:
        // A read's data goes into the reply from byte 8.
        std::copy_n(shape.block->begin() + long(offset), length, reply.begin() + 8);
        return;
    case Kind::Write:
        // LCD data commands have no block and keep nothing here.
        if (shape.block)
            std::copy_n(r.begin() + 8, length, shape.block->begin() + long(offset));
        // Writing basic info may change the macro page count in basicInfo[5], so the macro block
        // is resized to match and keeps its leading bytes.
        if (r[1] == 0x13)
            m.macro.resize(size_t(m.basicInfo[5]) * 256, 0);
        return;
    case Kind::Single:
        // axisTest and calibration take the single data byte.
        if (r[1] == 0x36)
            m.axisTest = r[8];
        else if (r[1] == 0x37)
            m.calibration = r[8];
        return;
    case Kind::Control:
        // A reset counts itself and copies both default matrices into every profile of keyMatrix
        // and keyMatrix2; the other blocks are left as they are.
        if (r[1] == 0x20) {
            ++m.resets;
            for (int p = 0; p < KeyboardMemory::Profiles; ++p) {
                std::copy(m.defaultMatrix.begin(), m.defaultMatrix.end(),
                          m.keyMatrix.begin() + p * KeyboardMemory::MatrixCapacity);
                std::copy(m.defaultMatrix2.begin(), m.defaultMatrix2.end(),
                          m.keyMatrix2.begin() + p * KeyboardMemory::MatrixCapacity);
            }
        } else if (r[1] == 0x55) {
            // The link query answers 0 in byte 8 only from a receiver whose keyboard is off, and 1
            // otherwise.
            reply[8] = (d.kind == DeviceKind::Receiver && !d.keyboardOn) ? 0 : 1;
        }
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// The LCD: head (0x40), data (0x41) and end (0x42) commands.

constexpr int LcdHeaderSize = 7;
// The argument of the data headers that precede picture and frame pixels.
constexpr int LcdFrameArgument = 0x8000;

struct LcdHeader
{
    uint8_t sub = 0;
    int argument = 0;
    Bytes parameters; // the bytes after the header
};

// Reads the inner header at the start of a command's data. Returns an empty text when sound.
std::string parseLcdHeader(const Bytes& data, LcdHeader& header)
{
    // The header is A5 5A, a sub-command, a big-endian argument, and a CRC over those three bytes
    // stored high byte first; the parameters are the bytes after it.
    if (data.size() < size_t(LcdHeaderSize))
        return "LCD header of " + std::to_string(data.size()) + " bytes";
    if (data[0] != 0xA5 || data[1] != 0x5A)
        return "LCD header without the mark A5 5A";
    const uint16_t crc = lcdCrc(data.data() + 2, 3);
    if (data[5] != uint8_t(crc >> 8) || data[6] != uint8_t(crc & 0xFF))
        return "LCD header CRC";
    header.sub = data[2];
    // Big-endian, unlike the report's little-endian offset.
    header.argument = (data[3] << 8) | data[4];
    header.parameters.assign(data.begin() + LcdHeaderSize, data.end());
    return {};
}

// Renders bytes for event texts: {12, 30, 45} becomes " 12 30 45".
std::string lcdNumbers(const Bytes& bytes)
{
    std::string out;
    for (uint8_t b : bytes)
        out += " " + std::to_string(b);
    return out;
}

// Starts collecting a fresh run of `length` bytes for the operation; target and index keep their
// values.
void expectBytes(LcdProgress& p, LcdOperation operation, size_t length)
{
    p.expect = LcdExpect::Bytes;
    p.operation = operation;
    p.length = length;
    p.data.clear();
}

// Keeps the bytes already collected so lcdEnd can store them.
void expectEnd(LcdProgress& p, LcdOperation operation)
{
    p.expect = LcdExpect::End;
    p.operation = operation;
}

// A head command: one report whose data is a header, or seven zero bytes for an animation head.
std::string lcdHead(LcdScreen& screen, LcdProgress& p, size_t offset, const Bytes& data)
{
    // A head must be a single report at offset 0.
    if (offset != 0)
        return "LCD head at offset " + std::to_string(offset);
    p = LcdProgress(); // a head starts afresh, whatever was left unfinished
    // Seven zero bytes begin an animation upload and clear the frames stored so far.
    if (data.size() == size_t(LcdHeaderSize) && allZero(data, 0, data.size())) {
        screen.uploading = true;
        screen.frames.clear();
        screen.events.push_back("animation head");
        return {};
    }
    LcdHeader h;
    const std::string problem = parseLcdHeader(data, h);
    if (!problem.empty())
        return problem;
    const size_t params = h.parameters.size();
    // Accepted heads: sub 9 with argument 3 declares three time bytes; sub 10 with argument 4
    // declares four date bytes; sub 13 with argument 0 is a delete awaiting its data header; sub
    // 16 with argument 1 and the single parameter 1 is a picture awaiting its data header.
    if (h.sub == 9 && h.argument == 3 && params == 0) {
        expectBytes(p, LcdOperation::Time, 3);
    } else if (h.sub == 10 && h.argument == 4 && params == 0) {
        expectBytes(p, LcdOperation::Date, 4);
    } else if (h.sub == 13 && h.argument == 0 && params == 0) {
        p.expect = LcdExpect::DeleteData;
        p.operation = LcdOperation::Delete;
    } else if (h.sub == 16 && h.argument == 1 && params == 1 && h.parameters[0] == 1) {
        p.expect = LcdExpect::PictureDataHeader;
        p.operation = LcdOperation::Picture;
    } else if ((h.sub == 18 || h.sub == 19) && h.argument == 2 && params == 2) {
        // Sub 18 or 19 with argument 2 carries a target and a value and needs only the end
        // command; 18 records a frame count and 19 a frame rate.
        p.target = h.parameters[0];
        p.value = h.parameters[1];
        expectEnd(p, h.sub == 18 ? LcdOperation::FrameCount : LcdOperation::FrameRate);
    } else if (h.argument == 1 && params == 0 && h.sub != 16) {
        // A page switch; the keyboard takes any page number.
        p.value = h.sub;
        expectEnd(p, LcdOperation::Page);
    } else {
        // Anything else is refused, including sub 16 with argument 1 but the wrong parameters.
        return "LCD head with sub-command " + std::to_string(h.sub) + ", argument " + std::to_string(h.argument)
            + " and " + std::to_string(params) + " parameter bytes";
    }
    return {};
}

// A data command: raw bytes the last header declared, or a header of its own.
std::string lcdData(LcdScreen& screen, LcdProgress& p, size_t offset, const Bytes& data)
{
    // While bytes are declared, a report continues the run unless it comes at offset 0 after some
    // bytes were already taken; such a report is treated as a new header below.
    if (p.expect == LcdExpect::Bytes && !(offset == 0 && !p.data.empty())) {
        // Chunks must follow on without gaps: after two chunks of 24 bytes the next must be at
        // offset 48.
        if (offset != p.data.size())
            return "LCD data at offset " + std::to_string(offset) + " after " + std::to_string(p.data.size())
                + " bytes";
        if (p.data.size() + data.size() > p.length)
            return "LCD data beyond the " + std::to_string(p.length) + " bytes declared";
        p.data.insert(p.data.end(), data.begin(), data.end());
        if (p.data.size() < p.length)
            return {};
        // A frame needs no end command. It is stored as soon as its last byte arrives, and the
        // progress is cleared.
        if (p.operation == LcdOperation::Frame) {
            screen.frames.push_back({ p.target, p.index, p.data });
            screen.events.push_back("frame " + std::to_string(p.index) + " target " + std::to_string(p.target));
            p = LcdProgress();
        } else {
            expectEnd(p, p.operation);
        }
        return {};
    }
    // Outside a run of bytes, only headers at offset 0 are taken.
    if (offset != 0)
        return "LCD data at offset " + std::to_string(offset) + " with nothing declared";
    if (p.expect == LcdExpect::Bytes) {
        // A new transfer while pixels were still missing: the unfinished one is dropped.
        screen.events.push_back("dropped an unfinished transfer");
        p = LcdProgress();
    }
    LcdHeader h;
    const std::string problem = parseLcdHeader(data, h);
    if (!problem.empty())
        return problem;
    // A frame head carries three parameters: 2, the target and the frame index. It is taken only
    // inside an animation upload.
    if (h.sub == 16 && h.argument == 3 && h.parameters.size() == 3 && h.parameters[0] == 2) {
        if (!screen.uploading)
            return "LCD frame head outside an animation upload";
        if (p.expect != LcdExpect::Nothing) {
            // The previous frame was left unfinished (a step of it failed): it is dropped.
            screen.events.push_back("dropped an unfinished transfer");
            p = LcdProgress();
        }
        p.expect = LcdExpect::FrameDataHeader;
        p.operation = LcdOperation::Frame;
        p.target = h.parameters[1];
        p.index = h.parameters[2];
        return {};
    }
    // The frame's data header is taken only right after its frame head, and it declares
    // LcdScreen::FrameBytes of pixels.
    if (h.parameters.empty() && h.sub == 17 && h.argument == LcdFrameArgument
        && p.expect == LcdExpect::FrameDataHeader) {
        const int target = p.target;
        const int index = p.index;
        expectBytes(p, LcdOperation::Frame, LcdScreen::FrameBytes);
        p.target = target;
        p.index = index;
        return {};
    }
    // A picture's data header is taken only after a picture head.
    if (h.parameters.empty() && h.sub == 12 && h.argument == LcdFrameArgument
        && p.expect == LcdExpect::PictureDataHeader) {
        expectBytes(p, LcdOperation::Picture, LcdScreen::FrameBytes);
        return {};
    }
    // The deletion's data header moves a delete head on to waiting for its end.
    if (h.parameters.empty() && h.sub == 14 && h.argument == 0 && p.expect == LcdExpect::DeleteData) {
        expectEnd(p, LcdOperation::Delete);
        return {};
    }
    return "unexpected LCD data header with sub-command " + std::to_string(h.sub) + " and argument "
        + std::to_string(h.argument);
}

std::string lcdEnd(LcdScreen& screen, LcdProgress& p)
{
    // With nothing pending inside an upload, the end closes the animation; the frames stay stored.
    if (p.expect == LcdExpect::Nothing && screen.uploading) {
        screen.uploading = false;
        screen.events.push_back("animation end");
        return {};
    }
    // Otherwise an end is taken only once an operation waits for it.
    if (p.expect != LcdExpect::End)
        return "LCD end with nothing to complete";
    const std::string targetAndValue = "target " + std::to_string(p.target) + " value " + std::to_string(p.value);
    switch (p.operation) {
    case LcdOperation::Time:
        screen.time = p.data;
        screen.events.push_back("time" + lcdNumbers(p.data));
        break;
    case LcdOperation::Date:
        screen.date = p.data;
        screen.events.push_back("date" + lcdNumbers(p.data));
        break;
    case LcdOperation::Page:
        screen.page = p.value;
        screen.events.push_back("page " + std::to_string(p.value));
        break;
    case LcdOperation::Picture:
        screen.pictures.push_back(p.data);
        screen.events.push_back("picture");
        break;
    case LcdOperation::Delete:
        screen.pictures.clear();
        screen.events.push_back("delete all");
        break;
    case LcdOperation::FrameCount:
        screen.events.push_back("frame count " + targetAndValue);
        break;
    case LcdOperation::FrameRate:
        screen.events.push_back("frame rate " + targetAndValue);
        break;
    // A frame never reaches this switch, since lcdData clears the progress when a frame completes.
    case LcdOperation::None:
    case LcdOperation::Frame:
        break;
    }
    // Each end returns the keyboard to waiting for a new head.
    p = LcdProgress();
    return {};
}

// The keyboard takes in a sound LCD command. Returns an empty text, or what was wrong with it.
std::string lcdReceiveLocked(State& s, int keyboardId, const Bytes& r)
{
    // operator[] creates an empty screen and progress if the keyboard has none yet.
    LcdScreen& screen = s.screens[keyboardId];
    LcdProgress& progress = s.lcdProgress[keyboardId];
    const size_t offset = size_t(r[2] | (r[3] << 8));
    // checkReport has already limited r[4] to one chunk, so these bytes lie inside the 64-byte
    // report.
    const Bytes data(r.begin() + 8, r.begin() + 8 + r[4]);
    if (r[1] == 0x40)
        return lcdHead(screen, progress, offset, data);
    if (r[1] == 0x41)
        return lcdData(screen, progress, offset, data);
    // Any other command reaching this point is 0x42, the end.
    return lcdEnd(screen, progress);
}

bool isLcdCommand(uint8_t command)
{
    return command == 0x40 || command == 0x41 || command == 0x42;
}

// Returns the first rule for this command that is not still skipping. Each matching rule with skip
// left counts one down and is passed over, so a later rule for the same command can fire
// meanwhile. With times 2 and skip 1, the first matching write is passed over, the next two get
// the fault, and then the rule is erased.
Fault takeFault(Device& d, uint8_t command)
{
    for (auto it = d.faults.begin(); it != d.faults.end(); ++it) {
        if (it->command != command)
            continue;
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        const Fault f = it->fault;
        if (it->times > 0 && --it->times == 0)
            d.faults.erase(it);
        return f;
    }
    return Fault::None;
}

// Delivers the ordinary reply to a command, or what the reply hook puts in its place.
void deliverReplyLocked(State& s, const Device& d, const std::string& path, const Bytes& command, const Bytes& reply)
{
    // The hook runs under the lock and may change, drop or add reports. Each report left still
    // goes through answerLocked, so the reply delay and ordering apply to it.
    if (!s.replyHook) {
        answerLocked(s, d, path, reply);
        return;
    }
    std::vector<Bytes> reports{ reply };
    s.replyHook(d.id, command, reports);
    for (const Bytes& report : reports)
        answerLocked(s, d, path, report);
}

int releaseLateRepliesLocked(State& s, Device& d)
{
    // The clear after the move leaves lateReplies in a defined empty state; held replies go out in
    // the order they were held.
    const std::vector<std::pair<std::string, Bytes>> late = std::move(d.lateReplies);
    d.lateReplies.clear();
    for (const auto& reply : late)
        answerLocked(s, d, reply.first, reply.second);
    return int(late.size());
}

// The device receives a report written on `h`. Returns what hid_write returns.
int receiveLocked(State& s, hid_device_* h, const Bytes& report)
{
    // hid_write calls this only for a handle that is not dead. Only reset removes devices, and it
    // kills every handle first, so the device is present.
    Device& d = s.devices.at(h->deviceId);
    // A one-byte report has no command byte and is matched as command 0.
    const uint8_t command = report.size() > 1 ? report[1] : 0;
    // The fault is taken first, so a write that fails still uses up one firing of its rule.
    const Fault fault = takeFault(d, command);
    // A failed write is not logged and never reaches the device.
    if (fault == Fault::FailedWrite) {
        h->error = L"write failed";
        return -1;
    }
    // A short write reports 32 bytes written and is neither logged nor processed.
    if (fault == Fault::ShortWrite)
        return 32;

    // hid_write watches the log grow to learn that the device took the report in.
    s.log.push_back({ Direction::ToDevice, d.id, h->path, report });
    // Answers held back go out before the device takes on the next command.
    releaseLateRepliesLocked(s, d);

    // The collection the report arrives on.
    if (s.model == PathModel::PerCollection && h->path != pathOfLocked(s, d.id, 2)) {
        // In the per-collection model, commands are taken only on collection 2's path; a report
        // written elsewhere is recorded as an error and gets no reply.
        protocolError(s, d.id, "command written to an input collection", report);
        return int(report.size());
    }

    // The report is logged, and then the device goes away without answering.
    if (fault == Fault::Unplug) {
        unplugLocked(s, d);
        return int(report.size());
    }
    // On a wired keyboard this fault has no effect, and the command is handled normally.
    if (fault == Fault::KeyboardOff && d.kind == DeviceKind::Receiver) {
        d.keyboardOn = false;
        return int(report.size());
    }

    const bool viaReceiver = d.kind == DeviceKind::Receiver;
    const std::string path = h->path;
    // What the keyboard sends on its input collection while it works on the command.
    const auto streamReports = [&s, &d, viaReceiver]() {
        // Nothing streams while a receiver's keyboard is off, or when collection 6 has no path.
        if (viaReceiver && !d.keyboardOn)
            return;
        const std::string inputPath = pathOfLocked(s, d.id, 6);
        if (inputPath.empty())
            return;
        for (const Bytes& input : d.reportsBeforeReply)
            deliverLocked(s, d.id, inputPath, input);
    };
    // Input reports go out before the reply, so the host sees them first.
    const auto answer = [&](const Bytes& reply) {
        streamReports();
        answerLocked(s, d, path, reply);
    };

    // Echoes status 0 without checking or carrying out the command; reports shorter than 8 bytes
    // or with another id get nothing.
    if (fault == Fault::Acknowledge) {
        if (report.size() >= 8 && report[0] == 0x06)
            answer(makeReply(report, 0x00));
        return int(report.size());
    }

    KeyboardMemory& m = s.memories.at(d.keyboardId);
    CommandShape shape;
    const std::string problem = checkReport(report, viaReceiver, m, shape);
    if (!problem.empty()) {
        protocolError(s, d.id, problem, report);
        // A refused report gets a status 0x0F reply only when it has the full size and report id
        // 6.
        if (report.size() == size_t(ReportSize) && report[0] == 0x06)
            answer(makeReply(report, 0x0F));
        return int(report.size());
    }

    // Through the receiver only the link query and the battery read are answered while the
    // keyboard is off: the receiver answers them itself.
    if (viaReceiver && !d.keyboardOn && command != 0x55 && command != 0x1F)
        return int(report.size());

    Bytes reply = makeReply(report, 0x00);
    if (fault == Fault::Status0F || fault == Fault::StatusFE) {
        // A refused read or link query still carries the data it would have had (nothing changes
        // in the keyboard for these), so only the status tells the refusal.
        if (shape.kind == Kind::Read || command == 0x55)
            carryOut(report, shape, m, d, reply);
        reply[7] = fault == Fault::Status0F ? 0x0F : 0xFE;
        answer(reply);
        return int(report.size());
    }
    // LCD commands pass through the LCD state machine before carryOut; one the state machine
    // refuses gets status 0x0F, and nothing is kept.
    if (isLcdCommand(command)) {
        const std::string lcdProblem = lcdReceiveLocked(s, d.keyboardId, report);
        if (!lcdProblem.empty()) {
            protocolError(s, d.id, lcdProblem, report);
            reply[7] = 0x0F;
            answer(reply);
            return int(report.size());
        }
    }
    // For LCD commands carryOut keeps nothing: the head and data commands have no block, and the
    // end command is a Single with no effect.
    carryOut(report, shape, m, d, reply);
    // The command takes effect and input reports stream, but no reply follows.
    if (fault == Fault::NoReply) {
        streamReports();
        return int(report.size());
    }
    streamReports();
    if (fault == Fault::StaleBeforeEcho || fault == Fault::TwoStaleBeforeEcho) {
        Bytes stale(ReportSize, 0);
        stale[0] = 0x06;
        // A reply to a different command, which the host must pass over to find its own: 0x14
        // answers a 0x12, and 0x12 answers anything else.
        stale[1] = uint8_t(command == 0x12 ? 0x14 : 0x12); // the answer to another command
        answerLocked(s, d, path, stale);
        if (fault == Fault::TwoStaleBeforeEcho)
            answerLocked(s, d, path, stale);
    }
    // Bytes from 20 on are dropped from the reply.
    if (fault == Fault::ShortReply)
        reply.resize(ShortReplySize);
    // Held until the next write to this device or releaseLateReplies; the reply hook is not
    // applied to it.
    if (fault == Fault::LateReply) {
        d.lateReplies.emplace_back(path, reply);
        return int(report.size());
    }
    deliverReplyLocked(s, d, path, report, reply);
    return int(report.size());
}

// Counts the call even for a bad handle. The pointer is only looked up in the set and is not
// dereferenced, so a closed and deleted handle is caught without being read.
bool liveHandle(State& s, hid_device_* h, const char* call)
{
    ++s.apiCalls;
    if (h && s.handles.count(h))
        return true;
    protocolError(s, 0, std::string(call) + " on a handle that is not open", {});
    return false;
}

// calloc zeroes the buffer, which terminates the copy, and it pairs with the free in
// hid_free_enumeration. Returns nullptr if allocation fails.
wchar_t* wideCopy(const std::wstring& text)
{
    auto* out = static_cast<wchar_t*>(std::calloc(text.size() + 1, sizeof(wchar_t)));
    if (out)
        std::copy(text.begin(), text.end(), out);
    return out;
}

// The keys of a matrix of `count` keys, three bytes each.
std::vector<Key> keysOf(const Bytes& matrix, size_t from, int count)
{
    std::vector<Key> keys;
    // The bound keeps all three bytes of each key inside the matrix, so a short matrix yields
    // fewer keys.
    for (int k = 0; k < count && from + 3 * size_t(k) + 2 < matrix.size(); ++k) {
        const size_t at = from + 3 * size_t(k);
        keys.push_back({ matrix[at], matrix[at + 1], matrix[at + 2] });
    }
    return keys;
}

// An ordinary key sends a HID keyboard usage; a modifier key sets its bit of the modifier byte;
// the Fn keys are 1 (left) and 2 (right).
Key usageKey(uint8_t usage)
{
    return { 16, 0, usage };
}

Key modifierKey(uint8_t bit)
{
    return { 16, bit, 0 };
}

Key fnKey(uint8_t side)
{
    return { 96, side, 0 };
}

// The shipped keyboard's default key matrix, row by row from the top left.
std::vector<Key> shippedKeys()
{
    // A key's position in this list is its index in the default matrix, which keyIndexOf returns.
    std::vector<Key> keys;
    const auto usages = [&keys](std::initializer_list<uint8_t> list) {
        for (uint8_t usage : list)
            keys.push_back(usageKey(usage));
    };
    usages({ 41, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72 }); // Esc, F1-F12, PrtSc, ScrLk, Pause
    usages({ 53, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 45, 46, 42, 73, 74, 75 }); // `, 1-0, -, =, Bksp, Ins, Home, PgUp
    usages({ 43, 20, 26, 8, 21, 23, 28, 24, 12, 18, 19, 47, 48, 49, 76, 77, 78 }); // Tab, Q-P, [, ], \, Del, End, PgDn
    usages({ 57, 4, 22, 7, 9, 10, 11, 13, 14, 15, 51, 52, 40 });                   // Caps, A-L, ;, ', Enter
    keys.push_back(modifierKey(0x02));                                             // left Shift
    usages({ 29, 27, 6, 25, 5, 17, 16, 54, 55, 56 });                              // Z-M, comma, period, slash
    keys.push_back(modifierKey(0x20));                                             // right Shift
    usages({ 82 });                                                                // Up
    for (uint8_t bit : { 0x01, 0x08, 0x04 })                                       // left Ctrl, Win, Alt
        keys.push_back(modifierKey(bit));
    usages({ 44 });                                                                // Space
    keys.push_back(modifierKey(0x40));                                             // right Alt
    keys.push_back(fnKey(1));                                                      // Fn
    usages({ 101 });                                                               // Menu
    keys.push_back(modifierKey(0x10));                                             // right Ctrl
    usages({ 80, 81, 79 });                                                        // Left, Down, Right
    return keys;
}

} // namespace

std::vector<Key> KeyboardMemory::defaultKeys() const
{
    // Reads keyCount() keys from the start of defaultMatrix.
    return keysOf(defaultMatrix, 0, keyCount());
}

std::vector<Key> KeyboardMemory::keys(int profile) const
{
    // Profile p's matrix starts at p × MatrixCapacity in keyMatrix; an out-of-range profile gives
    // no keys.
    if (profile < 0 || profile >= Profiles)
        return {};
    return keysOf(keyMatrix, size_t(profile) * MatrixCapacity, keyCount());
}

int KeyboardMemory::keyIndexOf(const Key& key) const
{
    // Returns the index of the first equal key in the default matrix, or -1 when there is none.
    const std::vector<Key> all = defaultKeys();
    const auto it = std::find(all.begin(), all.end(), key);
    return it == all.end() ? -1 : int(it - all.begin());
}

// Macro block layout: the mark AA 55, then the used size and the macro count as little-endian
// words at 2 and 4, then one offset word per macro from byte 8. Each macro is an action-count
// word, two more bytes, and four bytes per action. Reading stops at the first problem and keeps
// the macros read before it. One macro of two actions needs 8 + 2 + 4 + 8 = 22 used bytes, with
// its offset word at 10.
MacroMemory readMacroMemory(const std::vector<uint8_t>& block)
{
    MacroMemory memory;
    const auto word = [&block](size_t at) { return int(block[at] | (block[at + 1] << 8)); };
    if (block.size() < 8) {
        memory.problem = "a macro memory of " + std::to_string(block.size()) + " bytes";
        return memory;
    }
    memory.marked = block[0] == 0xAA && block[1] == 0x55;
    if (!memory.marked) {
        memory.problem = "no mark AA 55";
        return memory;
    }
    memory.usedSize = word(2);
    const size_t used = size_t(memory.usedSize);
    const size_t count = size_t(word(4));
    // The used size must fit inside the block and hold the header and the offset table.
    if (used > block.size() || 8 + 2 * count > used) {
        memory.problem = "used size " + std::to_string(used) + " does not hold " + std::to_string(count)
            + " macros in " + std::to_string(block.size()) + " bytes";
        return memory;
    }
    for (size_t m = 0; m < count; ++m) {
        const size_t offset = size_t(word(8 + 2 * m));
        // Each macro must start after the offset table and have its four-byte head inside the used
        // size.
        if (offset < 8 + 2 * count || offset + 4 > used) {
            memory.problem = "macro " + std::to_string(m) + " at offset " + std::to_string(offset);
            return memory;
        }
        const size_t actions = size_t(word(offset));
        if (offset + 4 + 4 * actions > used) {
            memory.problem = "macro " + std::to_string(m) + " with " + std::to_string(actions)
                + " actions runs past the used size";
            return memory;
        }
        std::vector<MacroAction> macro;
        for (size_t a = 0; a < actions; ++a) {
            const size_t at = offset + 4 + 4 * a;
            // An action is a little-endian delay, a code, and a byte whose low seven bits are the
            // type and whose top bit marks a press.
            macro.push_back({ word(at), block[at + 2], block[at + 3] & 0x7F, (block[at + 3] & 0x80) != 0 });
        }
        memory.macros.push_back(macro);
    }
    return memory;
}

// Builds the layout readMacroMemory reads, packing the macros right after the offset table and
// filling the rest of the block with filler. Returns an empty block when the used size exceeds
// `size` or the 16-bit field.
Bytes macroMemoryBlock(const std::vector<std::vector<MacroAction>>& macros, size_t size, uint8_t filler)
{
    size_t used = 8 + 2 * macros.size();
    for (const std::vector<MacroAction>& macro : macros)
        used += 4 + 4 * macro.size();
    if (used > size || used > 0xFFFF)
        return {};
    Bytes block(size, filler);
    const auto put = [&block](size_t at, size_t value) {
        block[at] = uint8_t(value & 0xFF);
        block[at + 1] = uint8_t(value >> 8);
    };
    block[0] = 0xAA;
    block[1] = 0x55;
    put(2, used);
    put(4, macros.size());
    put(6, 0);
    // The first macro starts right after the offset table.
    size_t offset = 8 + 2 * macros.size();
    for (size_t m = 0; m < macros.size(); ++m) {
        put(8 + 2 * m, offset);
        put(offset, macros[m].size());
        put(offset + 2, 0);
        offset += 4;
        for (const MacroAction& action : macros[m]) {
            // Only the delay's low 16 bits are kept.
            put(offset, size_t(action.delay) & 0xFFFF);
            block[offset + 2] = uint8_t(action.code);
            block[offset + 3] = uint8_t((action.type & 0x7F) | (action.pressed ? 0x80 : 0));
            offset += 4;
        }
    }
    return block;
}

void setLighting(KeyboardMemory& memory, const Lighting& lighting, int profile)
{
    // Out-of-range profiles and short function blocks are ignored.
    const size_t base = size_t(profile) * KeyboardMemory::FunctionStride;
    if (profile < 0 || profile >= KeyboardMemory::Profiles || base + function::SpeedDown >= memory.function.size())
        return;
    memory.function[base + function::Mode] = uint8_t(lighting.mode);
    memory.function[base + function::Brightness] = uint8_t(lighting.brightness);
    // The speed is stored inverted, as 4 minus the speed: speed 2 stores 2 and speed 4 stores 0;
    // lightingOf undoes this.
    memory.function[base + function::SpeedDown] = uint8_t(4 - lighting.speed);
}

Lighting lightingOf(const KeyboardMemory& memory, int profile)
{
    const size_t base = size_t(profile) * KeyboardMemory::FunctionStride;
    // Out-of-range profiles and short function blocks read as a default Lighting.
    if (profile < 0 || profile >= KeyboardMemory::Profiles || base + function::SpeedDown >= memory.function.size())
        return {};
    return { memory.function[base + function::Mode], memory.function[base + function::Brightness],
             4 - memory.function[base + function::SpeedDown] };
}

namespace shipped {

DeviceConfig keyboard()
{
    DeviceConfig config;
    config.vendorId = VendorId;
    config.productId = ProductId;
    return config;
}

DeviceConfig receiver()
{
    DeviceConfig config;
    config.vendorId = VendorId;
    config.productId = ReceiverProductId;
    return config;
}

// Puts the key count in basicInfo[4] and the macro page count in basicInfo[5], and writes the
// shipped keys as the default matrix and into every profile. It then clears the macro area and
// sets lighting mode 0, brightness 4 and speed 2.
KeyboardMemory memory()
{
    KeyboardMemory m;
    const std::vector<Key> keys = shippedKeys();
    m.basicInfo[4] = uint8_t(keys.size());
    m.basicInfo[5] = uint8_t(MacroPages);
    for (size_t k = 0; k < keys.size(); ++k) {
        m.defaultMatrix[3 * k] = keys[k].type;
        m.defaultMatrix[3 * k + 1] = keys[k].first;
        m.defaultMatrix[3 * k + 2] = keys[k].second;
    }
    for (int p = 0; p < KeyboardMemory::Profiles; ++p)
        std::copy(m.defaultMatrix.begin(), m.defaultMatrix.end(), m.keyMatrix.begin() + p * KeyboardMemory::MatrixCapacity);
    m.macro.assign(size_t(MacroPages) * 256, 0);
    setLighting(m, { 0, 4, 2 });
    m.function[function::OwnColours] = 1; // the effects' own colours, white when they are off
    m.function[function::Red] = m.function[function::Green] = m.function[function::Blue] = 255;
    return m;
}

} // namespace shipped

std::vector<CollectionConfig> defaultCollections()
{
    // Used by devices configured without collections; receiveLocked and its input streaming look
    // up collections 2 and 6 by number.
    return { { 2, 0xFF02, 0x0002, 1 }, { 3, 0x000C, 0x0001, 1 }, { 6, 0xFF06, 0x0006, 1 } };
}

// Starts from 0xFFFF. For each byte it XORs the byte in, then shifts right eight times, XORing
// 0xA001 whenever a 1 bit falls out.
uint16_t lcdCrc(const uint8_t* data, size_t length)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// Sums bytes 1 to 63, skipping the checksum bytes 5 and 6 and, for 0x36 and 0x37, byte 8, and
// keeps the low 16 bits. A report whose only nonzero bytes after the id are 0x12 and 0x38 sums to
// 0x4A.
uint16_t expectedChecksum(const Bytes& report)
{
    unsigned sum = 0;
    const bool travelCommand = report.size() > 1 && (report[1] == 0x36 || report[1] == 0x37);
    for (size_t i = 1; i < report.size() && i < size_t(ReportSize); ++i) {
        if (i == 5 || i == 6 || (travelCommand && i == 8))
            continue;
        sum += report[i];
    }
    return uint16_t(sum);
}

Emulator& Emulator::instance()
{
    // Never destroyed, like the State.
    static Emulator* e = new Emulator;
    return *e;
}

// Open handles stay in the set, marked dead and emptied, so the program can still close them. Node
// files are removed before the folder is forgotten, and nextId is kept so old ids do not return.
void Emulator::reset(PathModel model)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (hid_device_* h : s.handles) {
        h->dead = true;
        h->queue.clear();
    }
    s.model = model;
    for (const auto& device : s.devices)
        setNodeLocked(s, device.second, false);
    s.deviceFolder.clear();
    s.devices.clear();
    s.memories.clear();
    s.log.clear();
    s.errors.clear();
    s.initCalls = s.exitCalls = s.apiCalls = s.openCalls = 0;
    s.commandWaitsEmpty.clear();
    s.deniedOpens.clear();
    s.enumerations.clear();
    s.screens.clear();
    s.lcdProgress.clear();
    s.pending.clear();
    s.writeObserver = nullptr;
    s.replyHook = nullptr;
    s.changed.notify_all();
}

PathModel Emulator::pathModel() const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().model;
}

int Emulator::addKeyboard(const DeviceConfig& config, const KeyboardMemory& memory)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    Device d;
    d.id = s.nextId++;
    d.node = d.id;
    d.kind = DeviceKind::WiredKeyboard;
    d.config = config;
    d.keyboardId = d.id;
    KeyboardMemory m = memory;
    // The blocks are brought to their fixed sizes before the memory is stored.
    normaliseMemory(m);
    s.memories[d.id] = m;
    // The keyboard's LCD starts blank, with nothing in progress.
    s.screens[d.id] = LcdScreen();
    s.lcdProgress[d.id] = LcdProgress();
    s.devices[d.id] = d;
    setNodeLocked(s, d, true);
    return d.id;
}

int Emulator::addReceiver(const DeviceConfig& config, int keyboardId)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A receiver needs a keyboard that has a memory, i.e. one added by addKeyboard; otherwise the
    // call returns 0, which is never a device id since ids start at 1.
    if (!s.memories.count(keyboardId))
        return 0;
    Device d;
    d.id = s.nextId++;
    d.node = d.id;
    d.kind = DeviceKind::Receiver;
    d.config = config;
    d.keyboardId = keyboardId;
    s.devices[d.id] = d;
    setNodeLocked(s, d, true);
    return d.id;
}

void Emulator::plug(int deviceId)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    // Does nothing for an unknown or already plugged device.
    if (it == s.devices.end() || it->second.plugged)
        return;
    Device& d = it->second;
    // The kernel frees a node's number only when its last handle closes: while the host still
    // holds the old ones, the device comes back under a new number (numbers and ids never meet).
    const bool held = std::any_of(s.handles.begin(), s.handles.end(),
                                  [&d](const hid_device_* h) { return h->deviceId == d.id; });
    if (held)
        d.node = s.nextId++;
    d.plugged = true;
    setNodeLocked(s, d, true);
}

// Makes node files in the new folder for every plugged device; files in a previous folder are left
// in place.
void Emulator::setDeviceFolder(const std::string& folder)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.deviceFolder = folder;
    for (const auto& device : s.devices) {
        if (device.second.plugged)
            setNodeLocked(s, device.second, true);
    }
}

void Emulator::unplug(int deviceId)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    if (it != s.devices.end())
        unplugLocked(s, it->second);
}

bool Emulator::isPlugged(int deviceId) const
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    return it != s.devices.end() && it->second.plugged;
}

// Any device id is accepted, but only receivers consult the flag.
void Emulator::setKeyboardOn(int receiverId, bool on)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(receiverId);
    if (it != s.devices.end())
        it->second.keyboardOn = on;
}

// Denies or allows opening the path of one collection; hid_open_path checks it.
void Emulator::setOpenDenied(int deviceId, uint16_t colum, bool denied)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (denied)
        s.deniedOpens.insert({ deviceId, colum });
    else
        s.deniedOpens.erase({ deviceId, colum });
}

std::string Emulator::pathOf(int deviceId, uint16_t colum) const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return pathOfLocked(state(), deviceId, colum);
}

// times 0 adds nothing, and a negative count never expires; rules are tried in the order they were
// added.
void Emulator::setFault(int deviceId, uint8_t command, Fault fault, int times, int skip)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    if (it != s.devices.end() && times != 0)
        it->second.faults.push_back({ command, fault, times, skip });
}

void Emulator::clearFaults()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& entry : s.devices)
        entry.second.faults.clear();
}

void Emulator::setReportsBeforeReply(int deviceId, const std::vector<Bytes>& reports)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    if (it != s.devices.end())
        it->second.reportsBeforeReply = reports;
}

// Only answers sent later use the new delay; reports already pending keep their due times.
void Emulator::setReplyDelay(int deviceId, int milliseconds)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    if (it != s.devices.end())
        it->second.replyDelayMs = milliseconds;
}

// Returns how many held replies went out, or 0 for an unknown device.
int Emulator::releaseLateReplies(int deviceId)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    return it == s.devices.end() ? 0 : releaseLateRepliesLocked(s, it->second);
}

// Dropped when the device is unknown or unplugged, when a receiver's keyboard is off, or when the
// collection has no path.
void Emulator::pushInputReport(int deviceId, uint16_t colum, const Bytes& report)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    if (it == s.devices.end() || !it->second.plugged)
        return;
    if (it->second.kind == DeviceKind::Receiver && !it->second.keyboardOn)
        return;
    const std::string path = pathOfLocked(s, deviceId, colum);
    if (!path.empty())
        deliverLocked(s, deviceId, path, report);
}

// The three-byte report 0x07, value, event goes to collection 6 of the keyboard itself when that
// keyboard is plugged. Otherwise it goes to every plugged receiver of the keyboard whose keyboard
// is on. deviceId may name the keyboard or one of its receivers.
void Emulator::sendKeyboardEvent(int deviceId, uint8_t value, uint8_t event)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    if (it == s.devices.end())
        return;
    const int keyboardId = it->second.keyboardId;
    const Bytes report{ 0x07, value, event };
    auto wired = s.devices.find(keyboardId);
    if (wired != s.devices.end() && wired->second.plugged) {
        const std::string path = pathOfLocked(s, keyboardId, 6);
        if (!path.empty())
            deliverLocked(s, keyboardId, path, report);
        return;
    }
    for (const auto& entry : s.devices) {
        const Device& d = entry.second;
        if (d.kind != DeviceKind::Receiver || d.keyboardId != keyboardId || !d.plugged || !d.keyboardOn)
            continue;
        const std::string path = pathOfLocked(s, d.id, 6);
        if (!path.empty())
            deliverLocked(s, d.id, path, report);
    }
}

KeyboardMemory Emulator::memory(int deviceId) const
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    if (it == s.devices.end())
        return {};
    // A receiver's id yields its keyboard's memory, returned as a copy.
    return s.memories.at(it->second.keyboardId);
}

void Emulator::editMemory(int deviceId, const std::function<void(KeyboardMemory&)>& edit)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    if (it == s.devices.end())
        return;
    KeyboardMemory& m = s.memories.at(it->second.keyboardId);
    // The edit runs under the lock, so it must not call back into the emulator; the memory is
    // normalised afterwards.
    edit(m);
    normaliseMemory(m);
}

LcdScreen Emulator::lcd(int deviceId) const
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.devices.find(deviceId);
    if (it == s.devices.end())
        return {};
    // Through a receiver this is its keyboard's screen.
    auto screen = s.screens.find(it->second.keyboardId);
    return screen == s.screens.end() ? LcdScreen() : screen->second;
}

std::vector<ReportRecord> Emulator::reportLog() const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().log;
}

// Returns every logged write to the device, including reports that later failed the protocol
// checks; failed and short writes were never logged. A negative command returns all of them.
std::vector<Bytes> Emulator::commandsReceived(int deviceId, int command) const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    std::vector<Bytes> out;
    for (const ReportRecord& r : state().log) {
        if (r.direction != Direction::ToDevice || r.deviceId != deviceId)
            continue;
        if (command >= 0 && (r.bytes.size() < 2 || r.bytes[1] != command))
            continue;
        out.push_back(r.bytes);
    }
    return out;
}

void Emulator::clearReportLog()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().log.clear();
}

std::vector<ProtocolError> Emulator::protocolErrors() const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().errors;
}

void Emulator::clearProtocolErrors()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().errors.clear();
}

int Emulator::initCalls() const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().initCalls;
}

int Emulator::exitCalls() const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().exitCalls;
}

int Emulator::openHandles() const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return int(state().handles.size());
}

int Emulator::apiCalls() const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().apiCalls;
}

std::vector<std::pair<uint16_t, uint16_t>> Emulator::enumerations() const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().enumerations;
}

int Emulator::commandWaitsThatGotNothing(int deviceId) const
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.commandWaitsEmpty.find(deviceId);
    return it == s.commandWaitsEmpty.end() ? 0 : it->second;
}

int Emulator::openCalls() const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().openCalls;
}

// Stored under the lock but called outside it by hid_write, so the observer may call the emulator.
void Emulator::setWriteObserver(std::function<void(int deviceId, const Bytes& report)> observer)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().writeObserver = std::move(observer);
}

void Emulator::setReplyHook(ReplyHook hook)
{
    // The hook, unlike the write observer, runs under the lock.
    std::lock_guard<std::mutex> lock(state().mutex);
    state().replyHook = std::move(hook);
}

// Counts the reports queued on all handles open on that collection's path.
int Emulator::queuedReports(int deviceId, uint16_t colum) const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const std::string path = pathOfLocked(state(), deviceId, colum);
    size_t count = 0;
    for (const hid_device_* h : state().handles) {
        if (!path.empty() && h->path == path)
            count += h->queue.size();
    }
    return int(count);
}

} // namespace emu

// ---------------------------------------------------------------------------------------------
// The hidapi C API, answered by the emulated devices.

using emu::State;

extern "C" {

// Only counts the call; it always returns 0.
int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    State& s = emu::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.apiCalls;
    ++s.initCalls;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    State& s = emu::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.apiCalls;
    ++s.exitCalls;
    // Handles still open at exit are recorded as an error and left open.
    if (!s.handles.empty())
        emu::protocolError(s, 0, "hid_exit while handles are open", {});
    // hid_exit may come when the process ends, after the test has no way left to ask: the test
    // names a file that outlives the process.
    if (const char* logPath = std::getenv("CORVANE_EMULATOR_EXIT_LOG")) {
        // Appends one line with the number of handles still open.
        if (FILE* log = std::fopen(logPath, "a")) {
            std::fprintf(log, "hid_exit open=%zu\n", s.handles.size());
            std::fclose(log);
        }
    }
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                   unsigned short product_id)
{
    State& s = emu::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.apiCalls;
    s.enumerations.push_back({ vendor_id, product_id });
    hid_device_info* first = nullptr;
    hid_device_info** tail = &first;
    for (const auto& entry : s.devices) {
        const emu::Device& d = entry.second;
        if (!d.plugged)
            continue;
        // A zero vendor or product matches any.
        if ((vendor_id && vendor_id != d.config.vendorId) || (product_id && product_id != d.config.productId))
            continue;
        // Adds one entry per collection, with devices in id order, linked through tail.
        for (const emu::CollectionConfig& c : emu::collectionsOf(d)) {
            auto* node = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
            // On allocation failure the entries built so far are returned.
            if (!node)
                return first;
            const std::string path = emu::pathFor(s.model, d, c);
            // strdup and wideCopy allocate with the malloc family, which hid_free_enumeration
            // frees.
            node->path = strdup(path.c_str());
            node->vendor_id = d.config.vendorId;
            node->product_id = d.config.productId;
            node->serial_number = emu::wideCopy(L"EMU" + std::to_wstring(d.id));
            node->release_number = d.config.releaseNumber;
            node->manufacturer_string = emu::wideCopy(L"Emulated");
            node->product_string = emu::wideCopy(d.kind == emu::DeviceKind::Receiver ? L"Receiver" : L"Keyboard");
            node->usage_page = c.usagePage;
            node->usage = c.usage;
            node->interface_number = c.interfaceNumber;
            node->bus_type = HID_API_BUS_USB;
            *tail = node;
            tail = &node->next;
        }
    }
    return first;
}

// Only the call count needs the lock; the list belongs to the caller and is freed outside it.
void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    {
        State& s = emu::state();
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.apiCalls;
    }
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path)
{
    State& s = emu::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.apiCalls;
    ++s.openCalls;
    if (!path) {
        s.globalError = L"no path";
        return nullptr;
    }
    // Only plugged devices can be opened, and each successful call makes a new handle, even for a
    // path that is already open.
    for (const auto& entry : s.devices) {
        const emu::Device& d = entry.second;
        if (!d.plugged)
            continue;
        for (const emu::CollectionConfig& c : emu::collectionsOf(d)) {
            if (emu::pathFor(s.model, d, c) != path)
                continue;
            // A denied collection denies its path, shared or not.
            for (const emu::CollectionConfig& other : emu::collectionsOf(d)) {
                if (s.deniedOpens.count({ d.id, other.colum }) && emu::pathFor(s.model, d, other) == path) {
                    s.globalError = L"permission denied";
                    return nullptr;
                }
            }
            // The handle lives in State::handles until hid_close erases and deletes it.
            auto* h = new hid_device_;
            h->deviceId = d.id;
            h->path = path;
            s.handles.insert(h);
            return h;
        }
    }
    // A failed open leaves its text in globalError, which hid_error(nullptr) returns.
    s.globalError = L"no such device";
    return nullptr;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    State& s = emu::state();
    std::function<void(int, const emu::Bytes&)> observer;
    emu::Bytes report;
    int deviceId = 0;
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!emu::liveHandle(s, dev, "hid_write"))
            return -1;
        // A dead handle, null data or a zero length fails with -1 and an error text.
        if (dev->dead || !data || length == 0) {
            dev->error = L"device gone";
            return -1;
        }
        report.assign(data, data + length);
        // The log size before the write; growth afterwards means the device took the report in.
        const size_t logged = s.log.size();
        result = emu::receiveLocked(s, dev, report);
        if (s.log.size() > logged) { // the device took the report in
            observer = s.writeObserver;
            deviceId = dev->deviceId;
        }
    }
    // The observer runs after the lock is released and gets the report as written.
    if (observer)
        observer(deviceId, report);
    return result;
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length,
                                                 int milliseconds)
{
    State& s = emu::state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!emu::liveHandle(s, dev, "hid_read_timeout"))
        return -1;
    // Counted so that hid_close can wait for this reader to leave.
    ++dev->readersInside;
    auto ready = [dev] { return !dev->queue.empty() || dev->dead || dev->closing; };
    // A negative timeout waits without limit, and 0 polls once.
    const auto deadline = emu::Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    for (;;) {
        // Due reports are delivered on each pass, so delayed replies arrive while a reader waits
        // even when nothing else happens.
        emu::deliverDueLocked(s);
        if (ready() || milliseconds == 0)
            break;
        const bool forever = milliseconds < 0;
        if (!forever && emu::Clock::now() >= deadline)
            break;
        // Wake for the next report on its way, or at the deadline.
        if (s.pending.empty()) {
            if (forever)
                s.changed.wait(lock);
            else
                s.changed.wait_until(lock, deadline);
        } else {
            const auto next = s.pending.front().due;
            s.changed.wait_until(lock, forever ? next : std::min(next, deadline));
        }
    }
    --dev->readersInside;
    int result = 0;
    // A closing handle returns -1 even with reports queued. Otherwise the oldest report is copied,
    // cut to the caller's length.
    if (!dev->queue.empty() && !dev->closing) {
        const emu::Bytes report = dev->queue.front();
        dev->queue.pop_front();
        const size_t n = std::min(length, report.size());
        if (data && n > 0)
            std::memcpy(data, report.data(), n);
        result = int(n);
    } else if (dev->dead || dev->closing) {
        dev->error = L"device gone";
        result = -1;
    } else if (milliseconds > 0 && dev->path == emu::pathOfLocked(s, dev->deviceId, 2)) {
        ++s.commandWaitsEmpty[dev->deviceId];
    }
    // Only a close waiting for the last reader to leave needs telling; waking every other reader at
    // each timeout would cost the program a wake-up a real hidraw read never makes.
    if (dev->closing && dev->readersInside == 0)
        s.changed.notify_all();
    return result;
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    // An unknown handle is treated as blocking here; hid_read_timeout then records the bad handle
    // and returns -1.
    bool nonblocking = false;
    {
        State& s = emu::state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.handles.count(dev))
            nonblocking = dev->nonblocking;
    }
    // Nonblocking handles poll with timeout 0; the others wait without limit.
    return hid_read_timeout(dev, data, length, nonblocking ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock)
{
    State& s = emu::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!emu::liveHandle(s, dev, "hid_set_nonblocking"))
        return -1;
    // A dead handle cannot change mode.
    if (dev->dead)
        return -1;
    dev->nonblocking = nonblock != 0;
    return 0;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    State& s = emu::state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // A null handle returns at once without counting the call.
    if (!dev)
        return;
    if (!emu::liveHandle(s, dev, "hid_close"))
        return;
    // A close during a read is recorded as an error. The closing flag makes the reader return -1,
    // and the close waits until every reader has left before freeing the handle.
    if (dev->readersInside > 0) {
        emu::protocolError(s, dev->deviceId, "hid_close while a read is in progress on the handle", {});
        dev->closing = true;
        s.changed.notify_all();
        s.changed.wait(lock, [dev] { return dev->readersInside == 0; });
    }
    // Once the handle is erased, any later call with this pointer fails liveHandle.
    s.handles.erase(dev);
    delete dev;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev)
{
    State& s = emu::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.apiCalls;
    // The returned text stays owned by the emulator; it is "Success" when no error was set.
    if (!dev)
        return s.globalError.empty() ? L"Success" : s.globalError.c_str();
    if (!s.handles.count(dev))
        return L"not an open handle";
    return dev->error.empty() ? L"Success" : dev->error.c_str();
}

} // extern "C"
