#include "modestore/cmacrofile.h"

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
    m_error.reset(modestore::StoreError::Macro);
    m_error.path = m_strFilePath;
    std::string reason;
    if (!modestore::json::checkBounds(n_stuMacroData.macroActions, reason)) {
        modestore::files::report("Macro not stored: " + reason);
        return m_error.fail(modestore::StoreError::Refused, reason);
    }
    if (!m_strFilePath.empty()) {
        modestore::json::MacroFile file;
        file.macroName = m_strName.empty() ? n_stuMacroData.macroName : m_strName;
        file.order = m_nOrder;
        file.macroActions = n_stuMacroData.macroActions;
        if (!modestore::files::writeStoreFile(m_strFilePath, modestore::json::encode(file), m_error,
                                              modestore::StoreError::Macro))
            return false;
    }
    m_stuData = std::move(n_stuMacroData);
    m_error.reset(modestore::StoreError::Macro);
    return true;
}

std::string CMacroFile::getFilePath() const
{
    return m_strFilePath;
}

const modestore::StoreError& CMacroFile::lastError() const
{
    return m_error;
}
