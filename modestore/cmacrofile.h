#pragma once
// One macro's recording: its name and its actions.

#include "modestore/macromodedata.h"
#include "modestore/modestore_global.h"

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
    // Stores the recording (name and actions exactly as given). False, and nothing changed, when it
    // holds more than 1000 actions or cannot be written.
    bool SetMacroDataInfo(VN_MACRO_FILE_DATA_INFO n_stuMacroData);

    // The macro's file; empty for a macro held in memory.
    std::string getFilePath() const;

private:
    friend class CMacroMode;
    explicit CMacroFile(std::string filePath);

    std::string m_strFilePath;
    VN_MACRO_FILE_DATA_INFO m_stuData;
};
