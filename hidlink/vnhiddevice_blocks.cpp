// The keyboard's settings blocks: the records of the settings mapped onto its key matrix, function
// block, key colours and macro memory and back, and what is kept of each block as the keyboard
// last held it (the reads of all settings and of failed blocks: vnhiddevice_reads.cpp). Every
// write is sent; only while a keyboard that came back is brought in step (a resync, right after
// its blocks were read) does a write the keyboard already holds send nothing.

#include "vnhiddevice.h"
#include "vnhiddevice_results.h"

#include "common/functionfields.h"
#include "common/keytables.h"
#include "common/macrokeys.h"
#include "common/macromemory.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <new>
#include <vector>

using corvane::device_results::lostReply;
using corvane::device_results::validProfile;
using corvane::SystemBlockFields;

namespace {

constexpr int MacroCountReadLength = int(corvane::MacroMemoryHeadBytes);
constexpr int LightBlockStart = 1;   // bytes 1..11 of the function block: lighting
constexpr int SystemBlockStart = 12; // bytes 12..26: system settings

} // namespace

int VnHidDevice::WriteDeviceBasicInfoData(int, HID_BASIC_INFO info)
{
    return HidWriteBasicInfo(info);
}

int VnHidDevice::WriteDeviceResetKeyData(int)
{
    const int result = HidResetDevice();
    if (result == ResultDone)
        m_keyMatrixKnown = false;
    return result;
}

void VnHidDevice::ForgetStoredBlocks()
{
    ForgetBlocks(AllBlocks);
    m_macroImageKnown = 0;
}

bool VnHidDevice::KeyboardHolds(std::array<uint8_t, MatrixBufferSize>& stored, bool& known, const uint8_t* wanted,
                                int length, const std::function<int(uint8_t*)>& readBack)
{
    if (!known) {
        std::array<uint8_t, MatrixBufferSize> block{};
        if (readBack(block.data()) != ResultDone)
            return false;
        stored = block;
        known = true;
    }
    return std::equal(wanted, wanted + length, stored.begin());
}

int VnHidDevice::ReadDeviceKeyData(int profile, DEVICE_KEY_DATA& data)
{
    if (!validProfile(profile))
        return ResultBadProfile;
    if (!KeyLayoutKnown() || UsableKeyCount() == 0) {
        // No position stands for a key of the keyboard (its layout is not known, or it has no
        // keys): every entry is its table row, whatever the keyboard's matrix holds.
        data = KeyDataFromMatrix(std::array<uint8_t, MatrixBufferSize>{}, false);
        if (profile == 0)
            NoteBlockRead(ReadKeys, ResultNotReachable);
        return ResultNotReachable;
    }
    std::array<uint8_t, MatrixBufferSize> matrix{};
    const int result = HidReadKeyMatrix(profile, matrix.data(), m_matrixSize);
    if (profile == 0) {
        if (result == ResultDone)
            m_keyMatrixBlock = matrix;
        NoteBlockRead(ReadKeys, result);
    }
    if (result != ResultDone)
        return result;
    data = KeyDataFromMatrix(matrix);
    return ResultDone;
}

DEVICE_KEY_DATA VnHidDevice::KeyDataFromMatrix(const std::array<uint8_t, MatrixBufferSize>& matrix,
                                               bool mapped) const
{
    DEVICE_KEY_DATA read;
    read.DeviceKeyDataInfo.resize(MaxKeys);
    for (int i = 0; i < MaxKeys; ++i) {
        DEVICE_KEY_INFO& entry = read.DeviceKeyDataInfo[size_t(i)];
        entry.KeyData.KeyIndex = i;
        if (i < KeyPositionCount) {
            const DEFAULT_KEY_ROW& row = DefaultKeyTable[i];
            entry.KeyData.KeyType = entry.DefaultKeyData.KeyType = row.keyType;
            entry.KeyData.KeyCodel = entry.DefaultKeyData.KeyCodel = row.modifier;
            entry.KeyData.KeyCodeh = entry.DefaultKeyData.KeyCodeh = row.usage;
        }
    }
    for (int j = 0; mapped && j < KeyPositionCount; ++j) {
        const int k = m_keyPositionMap[size_t(j)];
        if (k == NoKey)
            continue;
        KEY_INFO& key = read.DeviceKeyDataInfo[size_t(j)].KeyData;
        key.KeyType = matrix[size_t(3 * k)];
        key.KeyCodel = matrix[size_t(3 * k + 1)];
        key.KeyCodeh = matrix[size_t(3 * k + 2)];
    }
    return read;
}

int VnHidDevice::WriteDeviceKeyData(int profile, DEVICE_KEY_DATA data, KEYMATRIXTYPE type)
{
    if (data.DeviceKeyDataInfo.empty())
        return ResultNotReachable;
    if (!validProfile(profile))
        return ResultBadProfile;
    if (!KeyLayoutKnown())
        return ResultNotReachable;
    std::array<uint8_t, MatrixBufferSize> matrix = m_defaultKeyMatrix;
    const size_t entries = data.DeviceKeyDataInfo.size();
    for (int j = 0; j < KeyPositionCount && size_t(j) < entries; ++j) {
        const int k = m_keyPositionMap[size_t(j)];
        if (k == NoKey)
            continue;
        const KEY_INFO& key = data.DeviceKeyDataInfo[size_t(j)].KeyData;
        matrix[size_t(3 * k)] = uint8_t(key.KeyType);
        matrix[size_t(3 * k + 1)] = uint8_t(key.KeyCodel);
        matrix[size_t(3 * k + 2)] = uint8_t(key.KeyCodeh);
    }
    const int length = UsableKeyCount() * 3;
    // In a resync, the keyboard already playing these keys is written nothing.
    if (profile == 0 && type == KEY_MATRIX_TYPE_1 && ResyncRunning()
        && KeyboardHolds(m_keyMatrixBlock, m_keyMatrixKnown, matrix.data(), length,
                         [this](uint8_t* block) { return HidReadKeyMatrix(0, block, m_matrixSize); }))
        return ResultDone;
    const int result = HidWriteKeyMatrix(profile, type, matrix.data(), length);
    if (profile == 0 && type == KEY_MATRIX_TYPE_1) {
        // A write that stopped halfway leaves a matrix nobody knows.
        m_keyMatrixBlock = matrix;
        m_keyMatrixKnown = false;
        if (result == ResultDone)
            NoteBlockWritten(ReadKeys);
    }
    return result;
}

int VnHidDevice::ReadFunctionBlock(std::array<uint8_t, FunctionTransferSize>& block)
{
    const int result = HidReadFunction(block.data(), FunctionTransferSize, 0);
    if (result == ResultDone)
        std::copy_n(block.begin(), FunctionBlockSize, m_functionBlock.begin());
    NoteBlockRead(ReadFunction, result);
    return result;
}

int VnHidDevice::WriteFunctionBlock(int profile)
{
    std::array<uint8_t, FunctionTransferSize> block{};
    std::copy(m_functionBlock.begin(), m_functionBlock.end(), block.begin());
    return HidWriteFunction(block.data(), FunctionTransferSize, profile * FunctionTransferSize);
}

void VnHidDevice::SetFunction(const LIGHT_INFO& light)
{
    uint8_t* b = m_functionBlock.data() + LightBlockStart;
    b[0] = light.byLedmode;
    b[1] = light.bylight;
    b[2] = uint8_t(4 - light.byspeed); // the keyboard counts speed the other way round
    b[3] = light.byfx;
    b[4] = light.by7color;
    b[5] = light.bycolorR;
    b[6] = light.bycolorG;
    b[7] = light.bycolorB;
    b[8] = light.byLightColorIndex;
    b[9] = light.byRet1;
    b[10] = 0;
}

void VnHidDevice::SetFunction(const SYSTEM_DATA_INFO& system)
{
    int i = SystemBlockStart;
    for (auto field : SystemBlockFields)
        m_functionBlock[size_t(i++)] = system.*field;
}

void VnHidDevice::FillLight(LIGHT_INFO& light) const
{
    const uint8_t* b = m_functionBlock.data() + LightBlockStart;
    light.byLedmode = b[0];
    light.bylight = b[1];
    light.byspeed = uint8_t(4 - b[2]);
    light.byfx = b[3];
    light.by7color = b[4];
    light.bycolorR = b[5];
    light.bycolorG = b[6];
    light.bycolorB = b[7];
    light.byLightColorIndex = b[8];
    light.byRet1 = b[9];
}

void VnHidDevice::FillSystem(SYSTEM_DATA_INFO& system) const
{
    int i = SystemBlockStart;
    for (auto field : SystemBlockFields)
        system.*field = m_functionBlock[size_t(i++)];
}

int VnHidDevice::ReadDeviceFuncData(int profile, LIGHT_INFO& light, SYSTEM_DATA_INFO& system)
{
    if (!validProfile(profile))
        return ResultBadProfile;
    std::array<uint8_t, FunctionTransferSize> block{};
    const int result = ReadFunctionBlock(block);
    if (result != ResultDone)
        return result;
    FillLight(light);
    FillSystem(system);
    return ResultDone;
}

int VnHidDevice::PrepareFunctionWrite(int profile)
{
    if (!validProfile(profile))
        return ResultBadProfile;
    if (m_functionBlockRead)
        return ResultDone;
    // A block whose reads are failing is left to its retry.
    if (m_failingBlocks & ReadFunction)
        return ResultNotReachable;
    // Without the keyboard's block the other half would go out as zeros: read it first.
    std::array<uint8_t, FunctionTransferSize> block{};
    const int result = ReadFunctionBlock(block);
    TellUnanswered();
    return result;
}

int VnHidDevice::WriteDeviceFuncData(int profile, LIGHT_INFO light)
{
    const int ready = PrepareFunctionWrite(profile);
    if (ready != ResultDone)
        return ready;
    const std::array<uint8_t, FunctionBlockSize> held = m_functionBlock;
    SetFunction(light);
    m_functionBlock[0] = uint8_t(profile);
    return SendFunctionBlock(profile, held);
}

int VnHidDevice::WriteDeviceFuncData(int profile, SYSTEM_DATA_INFO system)
{
    const int ready = PrepareFunctionWrite(profile);
    if (ready != ResultDone)
        return ready;
    const std::array<uint8_t, FunctionBlockSize> held = m_functionBlock;
    SetFunction(system);
    return SendFunctionBlock(profile, held);
}

int VnHidDevice::SendFunctionBlock(int profile, const std::array<uint8_t, FunctionBlockSize>& held)
{
    // In a resync the stored block is the keyboard's (profile 0) as just read: one that already
    // holds the settings is written nothing.
    if (profile == 0 && ResyncRunning() && held == m_functionBlock)
        return ResultDone;
    const int result = WriteFunctionBlock(profile);
    // A write that stopped halfway leaves a block nobody knows: the next write reads it first.
    // Another profile's block is not the one stored.
    m_functionBlockRead = false;
    if (profile == 0 && result == ResultDone)
        NoteBlockWritten(ReadFunction);
    return result;
}

int VnHidDevice::ReadDeviceCustomLightData(int, CUSTOM_MODE_COLOR_DATA& data)
{
    if (!KeyLayoutKnown()) {
        NoteBlockRead(ReadColours, ResultNotReachable);
        return ResultNotReachable;
    }
    std::array<uint8_t, MatrixBufferSize> colours{};
    const int result = HidReadKeyColor(colours.data(), m_matrixSize);
    if (result == ResultDone)
        m_colourBlock = colours;
    NoteBlockRead(ReadColours, result);
    if (result != ResultDone)
        return result;
    data = ColoursFromBlock(colours);
    return ResultDone;
}

CUSTOM_MODE_COLOR_DATA VnHidDevice::ColoursFromBlock(const std::array<uint8_t, MatrixBufferSize>& colours) const
{
    CUSTOM_KEY_COLOR blank;
    blank.byLightAlpha = 255;
    CUSTOM_MODE_COLOR set;
    set.CustomColorData.assign(MaxKeys, blank);
    CUSTOM_MODE_COLOR_DATA read;
    read.CustomModeSelect = 0;
    read.ColorData.assign(2, set);
    std::vector<CUSTOM_KEY_COLOR>& keys = read.ColorData[0].CustomColorData;
    for (int j = 0; j < KeyPositionCount; ++j) {
        const int k = m_keyPositionMap[size_t(j)];
        if (k == NoKey)
            continue;
        keys[size_t(j)].byLightColorR = colours[size_t(3 * k)];
        keys[size_t(j)].byLightColorG = colours[size_t(3 * k + 1)];
        keys[size_t(j)].byLightColorB = colours[size_t(3 * k + 2)];
    }
    return read;
}

int VnHidDevice::WriteDeviceCustomLightData(int profile, CUSTOM_MODE_COLOR_DATA data)
{
    // A profile that names no set of the record sends nothing.
    if (profile < 0 || data.ColorData.empty() || profile >= int(data.ColorData.size()))
        return ResultNotReachable;
    if (!KeyLayoutKnown())
        return ResultNotReachable;
    // The keyboard keeps one set of key colours: set 0 is what it gets.
    const std::vector<CUSTOM_KEY_COLOR>& keys = data.ColorData[0].CustomColorData;
    std::array<uint8_t, MatrixBufferSize> colours{};
    for (int j = 0; j < KeyPositionCount && size_t(j) < keys.size(); ++j) {
        const int k = m_keyPositionMap[size_t(j)];
        if (k == NoKey)
            continue;
        colours[size_t(3 * k)] = keys[size_t(j)].byLightColorR;
        colours[size_t(3 * k + 1)] = keys[size_t(j)].byLightColorG;
        colours[size_t(3 * k + 2)] = keys[size_t(j)].byLightColorB;
    }
    const int length = UsableKeyCount() * 3;
    if (ResyncRunning()
        && KeyboardHolds(m_colourBlock, m_coloursKnown, colours.data(), length,
                         [this](uint8_t* block) { return HidReadKeyColor(block, m_matrixSize); }))
        return ResultDone;
    const int result = HidWriteKeyColor(colours.data(), length);
    m_colourBlock = colours;
    m_coloursKnown = false;
    if (result == ResultDone)
        NoteBlockWritten(ReadColours);
    return result;
}

int VnHidDevice::WriteSynDeviceLightData(QVector<LIGHT_COLOR> frame)
{
    // Frames come many times a second: one that cannot be sent is dropped at once, and so is one
    // that comes while a retry's ask waits for its answer.
    if (RetryRunning() || !KeyLayoutKnown(false))
        return ResultNotReachable;
    std::array<uint8_t, MatrixBufferSize> colours{};
    for (int j = 0; j < KeyPositionCount && j < frame.size(); ++j) {
        const int k = m_keyPositionMap[size_t(j)];
        if (k == NoKey)
            continue;
        const LIGHT_COLOR& led = frame.at(j);
        colours[size_t(3 * k)] = uint8_t(uint16_t(led.byColorR * led.byAlpha) >> 8);
        colours[size_t(3 * k + 1)] = uint8_t(uint16_t(led.byColorG * led.byAlpha) >> 8);
        colours[size_t(3 * k + 2)] = uint8_t(uint16_t(led.byColorB * led.byAlpha) >> 8);
    }
    return HidWriteKeyColorSynCLight(colours.data(), UsableKeyCount() * 3);
}

int VnHidDevice::ReadDeviceMacroCount(int& count)
{
    std::vector<uint8_t> head(size_t(MacroCountReadLength), 0);
    const int result = HidReadMacroInfo(head.data(), MacroCountReadLength);
    if (result == ResultDone) {
        count = head[4] | (head[5] << 8);
        m_macroCount = count;
        m_macroImage = head;
        m_macroImageKnown = head.size();
        m_macroHead = std::move(head);
    }
    NoteBlockRead(ReadMacroCount, result);
    return result;
}

bool VnHidDevice::LastMacroHead(std::vector<uint8_t>& head) const
{
    if (m_macroHead.empty())
        return false;
    head = m_macroHead;
    return true;
}

int VnHidDevice::ReadDeviceMacroImage(std::vector<uint8_t>& image)
{
    const corvane::MacroMemoryHead head = corvane::macroMemoryHead(m_macroHead.data(), m_macroHead.size());
    const size_t capacity = size_t(MacroMemorySize() < 0 ? 0 : MacroMemorySize());
    const size_t used = size_t(head.usedSize);
    // A used size the keyboard reports is not trusted: nothing is read past its macro memory.
    if (!head.marked || used < 8 || used > capacity)
        return ResultNotReachable;
    std::vector<uint8_t> bytes(used, 0);
    const size_t first = std::min(used, m_macroHead.size());
    std::copy_n(m_macroHead.begin(), first, bytes.begin());
    if (used > first) {
        const auto readRest = [&] {
            return HidReadMacroInfo(bytes.data() + first, int(used - first), int(first));
        };
        int result = readRest();
        if (lostReply(result))
            result = readRest();
        if (result != ResultDone)
            return result;
    }
    m_macroImage = bytes;
    m_macroImageKnown = used;
    image = std::move(bytes);
    return ResultDone;
}

int VnHidDevice::WriteDeviceMacroData(VN_MACRO_DEVICE_DATA_INFO data)
{
    m_macroWriteBroken = false;
    const size_t macros = data.macroDataInfo.size();
    if (macros == 0)
        return 0;
    // Whether the macros fit is known only once the keyboard's macro memory is.
    if (DeviceConnectStatus() != DEVICE_ADDED || !KeyLayoutKnown())
        return ResultNotUsable;
    const size_t used = corvane::macroMemoryBytes(data);
    const size_t capacity = size_t(m_basicInfo.MacroPages()) * 256;
    if (used > capacity)
        return int(std::min<size_t>(((used - capacity) >> 2) + 1, INT_MAX));

    std::vector<uint8_t> block;
    try {
        block = corvane::macroMemoryImage(data);
        block.resize(capacity, 0);
    } catch (const std::bad_alloc&) {
        return ResultNoHandle;
    }
    // In a resync, the keyboard already playing these macros is written nothing: what it holds of
    // the used size is compared. The part not known is read back on from the part known, and only
    // when that part matches: a memory whose start differs is written without more reads.
    if (ResyncRunning()) {
        const size_t known = std::min(m_macroImageKnown, used);
        bool holds = std::equal(block.begin(), block.begin() + std::ptrdiff_t(known), m_macroImage.begin());
        if (holds && known < used) {
            std::vector<uint8_t> rest(used - known, 0);
            holds = HidReadMacroInfo(rest.data(), int(rest.size()), int(known)) == ResultDone;
            if (holds) {
                m_macroImage.resize(known);
                m_macroImage.insert(m_macroImage.end(), rest.begin(), rest.end());
                m_macroImageKnown = used;
                holds = std::equal(rest.begin(), rest.end(), block.begin() + std::ptrdiff_t(known));
            }
        }
        if (holds) {
            m_macroCount = int(macros);
            m_macroCountKnown = true;
            return 0;
        }
    }
    const int result = HidWriteMacroInfo(block.data(), int(capacity));
    m_macroCount = int(macros);
    m_macroCountKnown = result == ResultDone;
    // A write that stopped halfway leaves a memory nobody knows.
    m_macroImage = block;
    m_macroImageKnown = result == ResultDone ? capacity : 0;
    m_macroWriteBroken = result != ResultDone;
    return result == ResultDone ? 0 : result;
}

int VnHidDevice::ReadDeviceMacroData(VN_MACRO_DEVICE_DATA_INFO& data)
{
    data.macroDataInfo.clear();
    return 0;
}

int VnHidDevice::WriteDeviceProfileIndex(int)
{
    // The keyboard stays on profile 0; the chosen profile's settings follow as ordinary writes.
    // Its function block is not asked for while its reads are failing: that is left to its retry.
    if (m_failingBlocks & ReadFunction)
        return ResultNotReachable;
    std::array<uint8_t, FunctionTransferSize> block{};
    const int result = HidReadFunction(block.data(), FunctionTransferSize, 0);
    if (result != ResultDone)
        return result;
    const uint8_t profileZero = 0;
    return HidWriteFunction(&profileZero, 1, 0);
}
