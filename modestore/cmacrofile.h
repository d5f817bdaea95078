#pragma once
// One macro's recording: its name and its actions.

#include "modestore/macromodedata.h"
#include "modestore/modestore_global.h"
#include "modestore/storeerror.h"

#include <cstdint>
#include <string>

class MODESTORE_EXPORT CMacroFile
{
public:
    // A macro without a file: it holds its recording in memory only.
    CMacroFile();
    ~CMacroFile();
    CMacroFile(const CMacroFile&) = delete;
    CMacroFile& operator=(const CMacroFile&) = delete;

    VN_MACRO_FILE_DATA_INFO getMacroDataInfo() const;
    // Stores the recording (name and actions exactly as given; the file keeps the macro's name in the
    // list, for a list that has to be made again). False, and nothing changed, when it
    // holds more than 1000 actions, an action type or delay out of range, or cannot be written
    // (lastError says which).
    bool SetMacroDataInfo(VN_MACRO_FILE_DATA_INFO n_stuMacroData);

    // The macro's file; empty for a macro held in memory.
    std::string getFilePath() const;
    // Why the last SetMacroDataInfo failed (no failure after one that succeeded).
    const modestore::StoreError& lastError() const;

private:
    friend class CMacroMode;
    CMacroFile(std::string filePath, int32_t order);
    // The file's text holding the recording.
    std::string fileText(const VN_MACRO_FILE_DATA_INFO& data) const;

    std::string m_strFilePath;
    int32_t m_nOrder = 0;   // the macro's place among the macros, kept in its file
    std::string m_strName; // the macro's name in the list, kept in its file
    VN_MACRO_FILE_DATA_INFO m_stuData;
    modestore::StoreError m_error;
};
