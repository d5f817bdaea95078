#pragma once
// Shared pieces of the store's tests: a store folder that cannot be written (read-only, or a full
// disk), a snapshot of every file under a folder, and sample records.

#include "common/records.h"
#include "modestore/macromodedata.h"

#include "macroaction.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace storetest {

// Every file under the folder with its content, by path relative to the folder.
inline QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// Sets the permissions of the folder and everything in it.
inline void setTreePermissions(const QString& folder, QFileDevice::Permissions dirs, QFileDevice::Permissions files)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList entries;
    while (it.hasNext())
        entries << it.next();
    for (const QString& entry : entries)
        QFile::setPermissions(entry, QFileInfo(entry).isDir() ? dirs : files);
    QFile::setPermissions(folder, dirs);
}

// While it lives, nothing under the folder can be written: either the folder is read-only (for a
// test running as root, the process acts as an unprivileged user meanwhile), or the disk is full
// (no file may grow beyond 0 bytes).
class UnwritableStore
{
public:
    enum Kind { ReadOnly, FullDisk };

    UnwritableStore(Kind kind, const QString& folder, const QString& tempRoot)
        : m_kind(kind)
        , m_folder(folder)
        , m_tempRoot(tempRoot)
    {
        if (m_kind == ReadOnly) {
            const auto read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
            const auto exec = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
            QFile::setPermissions(m_tempRoot, read | exec | QFileDevice::WriteOwner);
            setTreePermissions(m_folder, read | exec, read);
            if (geteuid() == 0)
                m_droppedRoot = seteuid(65534) == 0;
        } else {
            m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_saved);
            rlimit none = m_saved;
            none.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &none);
        }
    }

    ~UnwritableStore()
    {
        if (m_kind == ReadOnly) {
            if (m_droppedRoot)
                seteuid(0);
            const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
            setTreePermissions(m_folder, all, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::setPermissions(m_tempRoot, all);
        } else {
            setrlimit(RLIMIT_FSIZE, &m_saved);
            std::signal(SIGXFSZ, m_previousHandler);
        }
    }

    // False when the folder could not be made read-only for this process (running as root where
    // no unprivileged user can be taken on).
    bool isEffective() const { return m_kind == FullDisk || geteuid() != 0; }

    UnwritableStore(const UnwritableStore&) = delete;
    UnwritableStore& operator=(const UnwritableStore&) = delete;

private:
    Kind m_kind;
    QString m_folder;
    QString m_tempRoot;
    bool m_droppedRoot = false;
    rlimit m_saved{};
    void (*m_previousHandler)(int) = SIG_DFL;
};

inline VN_MACRO_ACTION_INFO action(int flags, int type, int code, int delay)
{
    return macroAction(flags, type, code, delay);
}

// A recording of n actions whose codes start at first.
inline VN_MACRO_FILE_DATA_INFO recording(int n, int first)
{
    VN_MACRO_FILE_DATA_INFO data;
    for (int i = 0; i < n; ++i)
        data.macroActions.macroActionInfo.push_back(action(i % 2, 1 + i % 5, first + i, 1 + i * 7));
    return data;
}

// A whole settings record with keys, colours, lighting and system settings set from a seed.
inline DEVICE_DATA_INFO deviceData(int seed, int keys = 4)
{
    DEVICE_DATA_INFO data;
    data.headInfo.wValidFlag = uint16_t(0xA55A + seed);
    data.headInfo.wReserved = seed;
    for (int i = 0; i < keys; ++i) {
        DEVICE_KEY_INFO key;
        key.KeyData.KeyIndex = i;
        key.KeyData.KeyType = 16;
        key.KeyData.KeyCodel = seed;
        key.KeyData.KeyCodeh = 4 + i + seed;
        key.DefaultKeyData.KeyIndex = i;
        key.DefaultKeyData.KeyType = 16;
        key.DefaultKeyData.KeyCodeh = 4 + i;
        data.KeySetInfo.DeviceKeyDataInfo.push_back(key);
    }
    data.LightInfo.byLedmode = uint8_t(seed);
    data.LightInfo.bylight = uint8_t(seed + 1);
    data.LightInfo.bycolorR = 255;
    data.SystemInfo.WinFlag = uint8_t(seed % 2);
    data.SystemInfo.ReportSelectItem = uint8_t(seed + 3);
    DEVICE_DPI_INFO dpi;
    dpi.byXValue_L = uint8_t(seed);
    data.DpiSetInfo.DpiDataInfo.push_back(dpi);
    data.DpiSetInfo.DpiSelect = seed;
    CUSTOM_MODE_COLOR set;
    CUSTOM_KEY_COLOR colour;
    colour.byLightColorG = uint8_t(seed + 9);
    set.CustomColorData.assign(3, colour);
    data.CustomModeColorData.ColorData.push_back(set);
    data.CustomModeColorData.CustomModeSelect = 0;
    return data;
}

// The names a user may type that must never reach a file name, and come back as typed.
inline std::vector<std::pair<const char*, std::string>> oddNames()
{
    return {
        { "slash", "a/b" },
        { "dot dot", "../../escape" },
        { "back slash", "..\\..\\escape" },
        { "quotes", "\"quoted\" 'name'" },
        { "emoji", "\xF0\x9F\x98\x80 smile" },
        { "1000 characters", std::string(1000, 'n') },
        { "control characters", std::string("tab\there\nnew line") },
        { "dot", "." },
    };
}

} // namespace storetest
