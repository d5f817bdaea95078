#pragma once
// Small file services: read a text file whole, write one whole, delete a file or a folder tree,
// and the local time as text.

#include "basekit_export.h"

#include "common/regularfile.h"

#include <QString>

#include <string>

class QDateTime;

class BASEKIT_EXPORT CFileAccessInterface
{
public:
    CFileAccessInterface();
    CFileAccessInterface(const CFileAccessInterface& other);
    CFileAccessInterface& operator=(const CFileAccessInterface& other);
    ~CFileAccessInterface();

    // The whole text of the file, CR LF read as one line end; empty when it cannot be read. Only a
    // regular file of at most RegularFile::TextBytes is read.
    std::string readFile(std::string path);
    // The same with the bound of the file's kind; status, when given, tells why a text is empty.
    std::string readFile(std::string path, qint64 maxBytes, RegularFile::Status* status);
    // Replaces the file with the text and one line end. 0 on success, -1 when the file could not
    // be written; a failed write leaves the earlier file as it was. A path that names anything but
    // a regular file (a folder, a FIFO, a device, also through a link) is never written.
    int wirteFile(std::string path, std::string text);
    // Removes a file, or a folder with everything in it. Symbolic links are removed, never
    // followed. The working folder and the folders above it are never removed. False for an
    // empty or missing path, and when something could not be removed.
    bool deleteFileOrFolder(QString path);
    // The local time as "year_MM_dd_hh_mm_ss_zzz".
    std::string GetLocalTimeToString();

    // The text form of a given local time (the format of GetLocalTimeToString).
    static std::string localTimeText(const QDateTime& time);

private:
    std::string m_text;
};
