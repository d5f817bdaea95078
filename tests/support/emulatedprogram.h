#pragma once
// How the real program is started on the keyboard emulator, for the program tests and the program
// benchmark: in folders of its own below a root folder (made here: the user's data in "data", the
// configuration in "config"), with the emulator's library and the program fixture preloaded (see
// tests/corvane/programemulator.cpp), and a device folder of its own watched instead of the
// machine's udev and /dev.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

namespace emulatedprogram {

// The folder in which the fixture makes the device nodes of the keyboards it plugs in.
inline QString deviceFolder(const QString& root)
{
    return QDir(root).filePath(QStringLiteral("dev"));
}

// The program's environment: the caller's own with the program's folders below `root`, the
// offscreen platform unless one is named, and the two libraries preloaded in this order.
inline QProcessEnvironment environment(const QString& root, const QString& emulatorLibrary, const QString& fixture)
{
    const QDir folder(root);
    for (const char* sub : { "run", "home", "data", "config", "cache", "dev" })
        folder.mkpath(QLatin1String(sub));
    QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("CORVANE_UDEV_CONTROL"), folder.filePath(QStringLiteral("no-udev-control")));
    env.insert(QStringLiteral("CORVANE_DEVICE_FOLDER"), deviceFolder(root));
    // The emulator's hidapi functions come before the system's; a sanitizer runtime is then not
    // the first library, which it accepts when told so.
    env.insert(QStringLiteral("LD_PRELOAD"), emulatorLibrary + QLatin1Char(' ') + fixture);
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("verify_asan_link_order=0"));
    return env;
}

} // namespace emulatedprogram
