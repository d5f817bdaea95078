#include "paneldeck/screen/screenworkfolder.h"

#include "paneldeck/screen/screenfileops.h"

#include <QDebug>
#include <QIODevice>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

QString ScreenWorkFolder::s_root;

namespace {

// The first run of digits of a file's base name as a number; -1 when it has none.
qint64 numberOf(const QString& fileName)
{
    static const QRegularExpression digits(QStringLiteral("(\\d{1,12})"));
    const QRegularExpressionMatch m = digits.match(QFileInfo(fileName).completeBaseName());
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// The hidden name a frame at `position` has while its folder is renumbered. A file of that name
// found at start is the frame at that position.
QString movingName(int position)
{
    return QStringLiteral(".moving-%1.png").arg(position);
}

// The position a renumbering name stands for; -1 for any other name.
int movingPosition(const QString& fileName)
{
    static const QRegularExpression moving(QStringLiteral("^\\.moving-(\\d{1,6})\\.png$"));
    const QRegularExpressionMatch m = moving.match(fileName);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The folder of the animation an import replaces, from the moment the animation's folder is
// moved aside until the import holds the animation's name. An older version also left an import
// that was whole under ".gif-ready".
QString replacedFolder()
{
    return ScreenWorkFolder::root() + QStringLiteral("/.gif-replaced");
}

QString readyFolder()
{
    return ScreenWorkFolder::root() + QStringLiteral("/.gif-ready");
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

// Removes the files of a folder and then the folder; false when something stays (`error` says
// why).
bool removeFolder(const QString& folder, QString* error)
{
    QDir dir(folder);
    if (!dir.exists())
        return true;
    ScreenFileOps& ops = ScreenFileOps::current();
    bool ok = true;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& file : files)
        ok = ops.remove(dir.filePath(file), ok ? error : nullptr) && ok;
    return ok && ops.remove(folder, error);
}

// The frames of a folder in order: its image files, with the frames that a renumbering left under
// their hidden names put back at their positions (the other files keep their order around them).
QStringList orderedFrames(const QString& folder)
{
    QDir dir(folder);
    const QStringList regular = ScreenWorkFolder::frameFiles(folder);
    std::map<int, QString> moving;
    for (const QString& name : dir.entryList({ QStringLiteral(".moving-*.png") }, QDir::Files | QDir::Hidden)) {
        const int position = movingPosition(name);
        if (position >= 0)
            moving.emplace(position, name);
    }
    const int total = regular.size() + int(moving.size());
    QStringList out;
    int next = 0;
    for (int position = 0; position < total; ++position) {
        const auto at = moving.find(position);
        if (at != moving.end()) {
            out << at->second;
            moving.erase(at);
        } else if (next < regular.size()) {
            out << regular.at(next++);
        }
    }
    // Positions beyond the frames found (never written so): after the others, in their order.
    for (const auto& rest : moving)
        out << rest.second;
    while (next < regular.size())
        out << regular.at(next++);
    return out;
}

// Renames the frames to the names of their positions. First every frame that is not at its name
// takes the hidden name of its position, in order, then each takes its name, in order: a kill
// between any two steps leaves files that orderedFrames() puts back in this order. A frame that
// cannot take its hidden name undoes the first half: the folder stays as it was. False when the
// frames are not all at their names.
bool renameToPositions(const QString& folder, int kind, const QStringList& files)
{
    QDir dir(folder);
    ScreenFileOps& ops = ScreenFileOps::current();
    QList<int> moved;
    for (int i = 0; i < files.size(); ++i) {
        if (files.at(i) == ScreenWorkFolder::frameFileName(kind, i))
            continue;
        if (files.at(i) != movingName(i)
            && !ops.rename(dir.filePath(files.at(i)), dir.filePath(movingName(i)), nullptr)) {
            qWarning() << "Failed to rename frame file:" << dir.filePath(files.at(i));
            for (int k = moved.size() - 1; k >= 0; --k) {
                const int p = moved.at(k);
                if (files.at(p) != movingName(p))
                    ops.rename(dir.filePath(movingName(p)), dir.filePath(files.at(p)), nullptr);
            }
            return false;
        }
        moved << i;
    }
    bool all = true;
    for (int i : qAsConst(moved)) {
        if (!ops.rename(dir.filePath(movingName(i)), dir.filePath(ScreenWorkFolder::frameFileName(kind, i)), nullptr)) {
            qWarning() << "Failed to rename frame file:" << dir.filePath(movingName(i));
            all = false;
        }
    }
    return all;
}

// The frames of a folder at the names of their positions, from the first on: a folder that could
// not be renumbered holds these, and the rest under names the page does not use.
int framesAtTheirNames(const QString& folder, int kind)
{
    QDir dir(folder);
    int n = 0;
    while (dir.exists(ScreenWorkFolder::frameFileName(kind, n)))
        ++n;
    return n;
}

// Per frame folder, the frame files of the folder that the page does not list (a renumbering
// that could not be made left them under names of other positions): never written over, moved
// or removed. An import's folder has none.
QStringList& unlistedFiles(int kind)
{
    static QStringList unlisted[3];
    if (kind == ScreenWorkFolder::AnimationImport)
        return unlisted[2] = QStringList();
    return unlisted[kind == ScreenWorkFolder::Pictures ? 0 : 1];
}

// Whether the file of a frame position is free for the page's frame there.
bool held(int kind, int index)
{
    return !unlistedFiles(kind).contains(ScreenWorkFolder::frameFileName(kind, index));
}

// What an animation import left when the program ended in its middle, or when one of its steps
// failed. An import takes the animation's place only by taking the animation's name, so the
// animation's folder, when it is there, is the animation (whole: each of its files is replaced
// whole), and what else is found goes. Without it, the animation that was moved aside for an
// import is put back (an import that was whole from an older version when there is none).
// Nothing is removed while the animation's folder is missing.
void settleImport()
{
    ScreenFileOps& ops = ScreenFileOps::current();
    const QString animation = ScreenWorkFolder::folderOf(ScreenWorkFolder::Animation);
    for (const QString& whole : { replacedFolder(), readyFolder() }) {
        if (!exists(animation) && exists(whole) && !ops.rename(whole, animation, nullptr))
            qWarning() << "Failed to put the animation back:" << whole;
    }
    if (!exists(animation))
        return;
    removeFolder(replacedFolder(), nullptr);
    removeFolder(readyFolder(), nullptr);
    removeFolder(ScreenWorkFolder::folderOf(ScreenWorkFolder::AnimationImport), nullptr);
}

} // namespace

QString ScreenWorkFolder::root()
{
    if (!s_root.isEmpty())
        return s_root;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Corvane/images/temppic");
}

void ScreenWorkFolder::setRoot(const QString& folder)
{
    s_root = folder;
}

QString ScreenWorkFolder::folderOf(int kind)
{
    if (kind == Pictures)
        return root() + QStringLiteral("/pic");
    if (kind == AnimationImport)
        return root() + QStringLiteral("/.gif-import");
    if (kind == AnimationAside)
        return replacedFolder();
    return root() + QStringLiteral("/gif");
}

QString ScreenWorkFolder::sampleJsonFile()
{
    return root() + QStringLiteral("/image_json.json");
}

int ScreenWorkFolder::animationKind()
{
    return !exists(folderOf(Animation)) && exists(folderOf(AnimationAside)) ? AnimationAside : Animation;
}

bool ScreenWorkFolder::ensureFolders()
{
    // An animation kept aside by an import goes back before an empty folder could take its place.
    settleImport();
    QDir dir;
    return dir.mkpath(folderOf(Pictures)) && dir.mkpath(folderOf(animationKind()));
}

QString ScreenWorkFolder::frameFileName(int kind, int index)
{
    if (kind == Pictures)
        return index < 10 ? QStringLiteral("pic0%1.png").arg(index) : QStringLiteral("pic%1.png").arg(index);
    if (index < 10)
        return QStringLiteral("00%1.png").arg(index);
    if (index < 100)
        return QStringLiteral("0%1.png").arg(index);
    return QStringLiteral("%1.png").arg(index);
}

QStringList ScreenWorkFolder::frameFiles(const QString& folder)
{
    QDir dir(folder);
    // Every letter case of the suffix ("Frame.PNG" too).
    QStringList files = dir.entryList(QDir::Files | QDir::NoDotAndDotDot);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString& f) { return !f.endsWith(QLatin1String(".png"), Qt::CaseInsensitive); }),
                files.end());
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const qint64 na = numberOf(a);
        const qint64 nb = numberOf(b);
        if ((na < 0) != (nb < 0))
            return nb < 0; // numbered names first
        if (na != nb)
            return na < nb;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return files;
}

QString ScreenWorkFolder::framePath(int kind, int index)
{
    return folderOf(kind) + QLatin1Char('/') + frameFileName(kind, index);
}

int ScreenWorkFolder::listFrames(int kind, int cap)
{
    if (kind == Animation)
        settleImport();
    const QString folder = folderOf(kind);
    QDir dir(folder);
    ScreenFileOps& ops = ScreenFileOps::current();
    // Pieces of writes that never finished (the program ended during one).
    const QStringList pieces = dir.entryList({ QStringLiteral(".*.part") }, QDir::Files | QDir::Hidden);
    for (const QString& piece : pieces)
        ops.remove(dir.filePath(piece), nullptr);
    QStringList files = orderedFrames(folder);
    while (files.size() > cap)
        ops.remove(dir.filePath(files.takeLast()), nullptr);
    QStringList& unlisted = unlistedFiles(kind);
    unlisted.clear();
    if (renameToPositions(folder, kind, files))
        return files.size();
    // The frames that are at their names are listed; the others stay as they are, for a start
    // that can renumber them.
    const int listed = framesAtTheirNames(folder, kind);
    unlisted = orderedFrames(folder);
    for (int i = 0; i < listed; ++i)
        unlisted.removeAll(frameFileName(kind, i));
    qWarning() << "Frame files left out of the list:" << unlisted;
    return listed;
}

QString ScreenWorkFolder::stageFrame(int kind, int index, const QByteArray& png, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (index < 0 || png.isEmpty())
        return fail(QStringLiteral("no picture"));
    if (kind != AnimationImport)
        QDir().mkpath(folderOf(kind));
    const QString staged = folderOf(kind) + QStringLiteral("/.") + frameFileName(kind, index) + QStringLiteral(".part");
    // Written, flushed and on the disk before it may replace a frame: a full disk or a crash never
    // leaves a frame's file cut off.
    QString why;
    if (!ScreenFileOps::current().writeFile(staged, png, &why))
        return fail(why);
    return staged;
}

bool ScreenWorkFolder::commitFrame(const QString& staged, int kind, int index, QString* error)
{
    if (staged.isEmpty() || index < 0)
        return false;
    ScreenFileOps& ops = ScreenFileOps::current();
    if (!held(kind, index)) {
        // A frame the page does not list has that name.
        ops.remove(staged, nullptr);
        if (error)
            *error = ScreenFileOps::reason(EEXIST);
        return false;
    }
    // The rename replaces the frame's file in one step.
    if (!ops.rename(staged, framePath(kind, index), error)) {
        ops.remove(staged, nullptr);
        return false;
    }
    return true;
}

bool ScreenWorkFolder::writeFrame(int kind, int index, const QByteArray& png, QString* error)
{
    const QString staged = stageFrame(kind, index, png, error);
    return !staged.isEmpty() && commitFrame(staged, kind, index, error);
}

std::unique_ptr<QIODevice> ScreenWorkFolder::openFrame(int kind, int index)
{
    return ScreenFileOps::current().open(framePath(kind, index));
}

int ScreenWorkFolder::removeFrame(int kind, int index, int count, bool* ok, QString* error)
{
    // Whether the frame's file is gone, by its removal or by the next file's move onto it.
    bool gone = true;
    QString why;
    int unmoved = count;
    QDir dir(folderOf(kind));
    ScreenFileOps& ops = ScreenFileOps::current();
    if (index >= 0 && index < count && dir.exists()) {
        const QString removed = dir.filePath(frameFileName(kind, index));
        if (held(kind, index) && exists(removed) && !ops.remove(removed, &why))
            gone = false;
        for (int i = index + 1; i < count; ++i) {
            if (!held(kind, i) || !dir.exists(frameFileName(kind, i)))
                continue;
            if (!held(kind, i - 1)) {
                unmoved = i;
                break;
            }
            // A move that cannot be made leaves the files in frame order: the next start closes
            // the gap, and shows the frames the page has.
            if (!ops.rename(dir.filePath(frameFileName(kind, i)), dir.filePath(frameFileName(kind, i - 1)), nullptr)) {
                qWarning() << "Failed to move frame file:" << dir.filePath(frameFileName(kind, i));
                unmoved = i;
                break;
            }
            if (i - 1 == index)
                gone = true;
        }
    }
    if (!gone && error)
        *error = why;
    if (ok)
        *ok = gone;
    return unmoved;
}

bool ScreenWorkFolder::deleteImageFiles(const QString& folder, QString* error)
{
    QDir dir(folder);
    if (!dir.exists()) {
        qWarning() << "Directory does not exist:" << folder;
        return false;
    }
    static const QStringList suffixes = { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                          QStringLiteral("gif"), QStringLiteral("bmp") };
    ScreenFileOps& ops = ScreenFileOps::current();
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Frames the page does not list stay.
    QStringList unlisted;
    for (int kind : { Pictures, Animation, AnimationAside }) {
        if (QFileInfo(folderOf(kind)) == QFileInfo(folder))
            unlisted = unlistedFiles(kind);
    }
    for (const QFileInfo& file : files) {
        if (!suffixes.contains(file.suffix().toLower()) || unlisted.contains(file.fileName()))
            continue;
        if (!ops.remove(file.absoluteFilePath(), error)) {
            qWarning() << "Failed to delete file:" << file.absoluteFilePath();
            return false;
        }
    }
    return true;
}

bool ScreenWorkFolder::beginImport(QString* error)
{
    // Frames an earlier import left would join the new animation: it starts only in an empty
    // folder.
    if (!removeFolder(folderOf(AnimationImport), error))
        return false;
    return ScreenFileOps::current().makeFolder(folderOf(AnimationImport), error);
}

bool ScreenWorkFolder::commitImport(QString* error)
{
    ScreenFileOps& ops = ScreenFileOps::current();
    const QString animation = folderOf(Animation);
    // The animation moves aside (it is aside already when an earlier import could neither take
    // its place nor put it back) ...
    if (exists(animation)) {
        removeFolder(replacedFolder(), nullptr);
        if (!ops.rename(animation, replacedFolder(), error)) {
            discardImport();
            return false;
        }
    }
    // ... and the import takes the animation's name: from here on it is the animation.
    if (!ops.rename(folderOf(AnimationImport), animation, error)) {
        // The animation goes back; when it cannot, it stays aside, where the page reads it, and
        // the next start puts it back.
        if (exists(replacedFolder()) && !ops.rename(replacedFolder(), animation, nullptr))
            qWarning() << "Failed to put the animation back:" << replacedFolder();
        discardImport();
        return false;
    }
    // Every file of the animation's folder is now a frame of the page.
    unlistedFiles(Animation).clear();
    removeFolder(replacedFolder(), nullptr);
    return true;
}

void ScreenWorkFolder::discardImport()
{
    removeFolder(folderOf(AnimationImport), nullptr);
}
