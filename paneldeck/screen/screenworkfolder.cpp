#include "paneldeck/screen/screenworkfolder.h"

#include "paneldeck/screen/screenfileops.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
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

// The folders of an animation import once it is whole, and of the animation it replaced while
// that is removed.
QString readyFolder()
{
    return ScreenWorkFolder::root() + QStringLiteral("/.gif-ready");
}

QString replacedFolder()
{
    return ScreenWorkFolder::root() + QStringLiteral("/.gif-replaced");
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

// Removes the files of a folder and then the folder; false when something stays.
bool removeFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return true;
    ScreenFileOps& ops = ScreenFileOps::current();
    bool ok = true;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& file : files)
        ok = ops.remove(dir.filePath(file), nullptr) && ok;
    return ops.remove(folder, nullptr) && ok;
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
// cannot take its hidden name undoes the first half: the folder stays as it was.
void renameToPositions(const QString& folder, int kind, const QStringList& files)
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
            return;
        }
        moved << i;
    }
    for (int i : qAsConst(moved)) {
        if (!ops.rename(dir.filePath(movingName(i)), dir.filePath(ScreenWorkFolder::frameFileName(kind, i)), nullptr))
            qWarning() << "Failed to rename frame file:" << dir.filePath(movingName(i));
    }
}

// What an animation import left when the program ended in its middle: once it was whole it
// replaces the animation; before that it is dropped and the animation stays.
void settleImport()
{
    ScreenFileOps& ops = ScreenFileOps::current();
    const QString animation = ScreenWorkFolder::folderOf(ScreenWorkFolder::Animation);
    if (exists(readyFolder())) {
        if (exists(animation)) {
            removeFolder(replacedFolder());
            ops.rename(animation, replacedFolder(), nullptr);
        }
        ops.rename(readyFolder(), animation, nullptr);
    }
    removeFolder(replacedFolder());
    removeFolder(ScreenWorkFolder::folderOf(ScreenWorkFolder::AnimationImport));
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
    return root() + QStringLiteral("/gif");
}

QString ScreenWorkFolder::sampleJsonFile()
{
    return root() + QStringLiteral("/image_json.json");
}

bool ScreenWorkFolder::ensureFolders()
{
    QDir dir;
    return dir.mkpath(folderOf(Pictures)) && dir.mkpath(folderOf(Animation));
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
    renameToPositions(folder, kind, files);
    return files.size();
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

QByteArray ScreenWorkFolder::readFrame(int kind, int index)
{
    return ScreenFileOps::current().read(framePath(kind, index));
}

int ScreenWorkFolder::removeFrame(int kind, int index, int count, bool* ok, QString* error)
{
    bool good = true;
    int unmoved = count;
    QDir dir(folderOf(kind));
    ScreenFileOps& ops = ScreenFileOps::current();
    if (index >= 0 && index < count && dir.exists()) {
        // A frame file that stays is replaced by the next one's move, when that can be made.
        const QString removed = dir.filePath(frameFileName(kind, index));
        if (exists(removed) && !ops.remove(removed, error))
            good = false;
        for (int i = index + 1; i < count; ++i) {
            if (!dir.exists(frameFileName(kind, i)))
                continue;
            if (!ops.rename(dir.filePath(frameFileName(kind, i)), dir.filePath(frameFileName(kind, i - 1)), error)) {
                qWarning() << "Failed to move frame file:" << dir.filePath(frameFileName(kind, i));
                good = false;
                unmoved = i;
                break;
            }
        }
    }
    if (ok)
        *ok = good;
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
    for (const QFileInfo& file : files) {
        if (!suffixes.contains(file.suffix().toLower()))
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
    discardImport();
    return ScreenFileOps::current().makeFolder(folderOf(AnimationImport), error);
}

bool ScreenWorkFolder::commitImport(QString* error)
{
    ScreenFileOps& ops = ScreenFileOps::current();
    const QString animation = folderOf(Animation);
    // Marked whole first: from here on the next start completes the replacement.
    if (!ops.rename(folderOf(AnimationImport), readyFolder(), error)) {
        discardImport();
        return false;
    }
    removeFolder(replacedFolder());
    if (exists(animation) && !ops.rename(animation, replacedFolder(), error)) {
        ops.rename(readyFolder(), folderOf(AnimationImport), nullptr);
        discardImport();
        return false;
    }
    if (!ops.rename(readyFolder(), animation, error)) {
        ops.rename(replacedFolder(), animation, nullptr);
        ops.rename(readyFolder(), folderOf(AnimationImport), nullptr);
        discardImport();
        return false;
    }
    removeFolder(replacedFolder());
    return true;
}

void ScreenWorkFolder::discardImport()
{
    removeFolder(folderOf(AnimationImport));
}
