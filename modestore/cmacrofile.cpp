#include "modestore/cmacrofile.h"

CMacroFile::CMacroFile() = default;
CMacroFile::CMacroFile(std::string filePath) : m_strFilePath(std::move(filePath)) {}
CMacroFile::~CMacroFile() = default;
VN_MACRO_FILE_DATA_INFO CMacroFile::getMacroDataInfo() const { return m_stuData; }
bool CMacroFile::SetMacroDataInfo(VN_MACRO_FILE_DATA_INFO data) { m_stuData = std::move(data); return true; }
std::string CMacroFile::getFilePath() const { return m_strFilePath; }
