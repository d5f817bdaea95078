/*
 * Holds one macro's recording and, when it has a path, its file. SetMacroDataInfo checks the
 * actions, writes the text built by fileText, and only then replaces the recording in memory, so a
 * refused or failed write keeps the earlier recording. The private constructor, used by
 * CMacroMode, sets the path and order; the default one keeps the macro in memory only.
 */
#include "modestore/cmacrofile.h"

#include "modestore/storechange.h"
#include "modestore/storefiles.h"
#include "modestore/storejson.h"

CMacroFile::CMacroFile() = default;

CMacroFile::CMacroFile(std::string filePath, int32_t order)
    : m_strFilePath(std::move(filePath))
    , m_nOrder(order)
{
}

CMacroFile::~CMacroFile() = default;

VN_MACRO_FILE_DATA_INFO CMacroFile::getMacroDataInfo() const
{
    return m_stuData;
}

bool CMacroFile::SetMacroDataInfo(VN_MACRO_FILE_DATA_INFO n_stuMacroData)
{
    // Reset first so that a refusal names this file and a success reports no failure.
    m_error.reset(modestore::StoreError::Macro);
    m_error.path = m_strFilePath;
    std::string reason;
    if (!modestore::json::checkBounds(n_stuMacroData.macroActions, reason)) {
        modestore::files::report("Macro not stored: " + reason);
        return m_error.fail(modestore::StoreError::Refused, reason);
    }
    // With an empty path the write is skipped, and the recording is kept in memory only.
    if (!m_strFilePath.empty()
        && (!modestore::files::readyToWrite(m_strFilePath, m_error, modestore::StoreError::Macro)
            || !modestore::files::writeStoreFile(m_strFilePath, fileText(n_stuMacroData), m_error,
                                                 modestore::StoreError::Macro)))
        return false;
    m_stuData = std::move(n_stuMacroData);
    m_error.reset(modestore::StoreError::Macro);
    return true;
}

std::string CMacroFile::fileText(const VN_MACRO_FILE_DATA_INFO& data) const
{
    modestore::json::MacroFile file;
    // The list name set by CMacroMode wins: with m_strName "M1" and a recording named "Test", the
    // file holds "M1".
    file.macroName = m_strName.empty() ? data.macroName : m_strName;
    file.order = m_nOrder;
    file.macroActions = data.macroActions;
    return modestore::json::encode(file);
}

std::string CMacroFile::getFilePath() const
{
    return m_strFilePath;
}

const modestore::StoreError& CMacroFile::lastError() const
{
    return m_error;
}
