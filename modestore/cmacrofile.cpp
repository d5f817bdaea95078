#include "modestore/cmacrofile.h"

#include "modestore/storefiles.h"
#include "modestore/storejson.h"

#include <QDebug>
#include <QString>

CMacroFile::CMacroFile() = default;

CMacroFile::CMacroFile(std::string filePath)
    : m_strFilePath(std::move(filePath))
{
}

CMacroFile::~CMacroFile() = default;

VN_MACRO_FILE_DATA_INFO CMacroFile::getMacroDataInfo() const
{
    return m_stuData;
}

bool CMacroFile::SetMacroDataInfo(VN_MACRO_FILE_DATA_INFO n_stuMacroData)
{
    std::string reason;
    if (!modestore::json::checkBounds(n_stuMacroData.macroActions, reason)) {
        qDebug().noquote() << "Macro not stored:" << QString::fromStdString(reason);
        return false;
    }
    if (!m_strFilePath.empty()) {
        modestore::json::MacroFile file;
        file.macroName = n_stuMacroData.macroName;
        file.macroActions = n_stuMacroData.macroActions;
        if (!modestore::files::writeFile(m_strFilePath, modestore::json::encode(file)))
            return false;
    }
    m_stuData = std::move(n_stuMacroData);
    return true;
}

std::string CMacroFile::getFilePath() const
{
    return m_strFilePath;
}
