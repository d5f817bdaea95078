/*
 * Carries out the store's file steps on a POSIX system, using Qt for paths and listings. A write
 * goes to a new file beside the target, named by the target, a mark and six random letters or
 * digits. That file is flushed to disk and then renamed over the target, so the target holds its
 * old or its new text whole; removeLeftovers deletes such files that a write left behind. Reads go
 * through RegularFile with a size cap, and folder listings keep names byte for byte. Four hooks,
 * empty until a setter fills them, let a test watch or fail steps: a report sink, read faults, and
 * calls before each rename and removal.
 */
#include "modestore/storefiles.h"

#include "common/regularfile.h"
#include "vnsystemreason.h"
#include "vnuuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modestore::files {

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString qPath(const std::string& path)
{
    return QString::fromStdString(path);
}

// The canonical form of a path that may not exist yet: its nearest existing ancestor resolved,
// the rest appended as written.
QString resolvedPath(const QString& path)
{
    QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    QString head = absolute;
    // Walks up from the absolute path, moving each missing last name into rest, until an ancestor
    // exists. For example, /a/b/c with only /a present canonicalizes /a, resolving its links, and
    // appends b/c.
    while (!head.isEmpty()) {
        const QFileInfo info(head);
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            return QDir::cleanPath(rest.isEmpty() ? canonical : canonical + QLatin1Char('/') + rest);
        }
        const int slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        const QString name = head.mid(slash + 1);
        rest = rest.isEmpty() ? name : name + QLatin1Char('/') + rest;
        head = head.left(slash);
        // An empty head means only the root is left above rest, so the root is joined to rest
        // without an existence check.
        if (head.isEmpty())
            return QDir::cleanPath(QLatin1Char('/') + rest);
    }
    // Reached only when the loop ends without finding an existing ancestor; the cleaned absolute
    // path is then returned as it is.
    return absolute;
}

// What names a temporary file as the store's, between the file's name and six random characters.
const char* const TEMPORARY_MARK = ".corvane-new-";
// isTemporaryOf requires exactly this many letters or digits after the mark.
constexpr size_t TEMPORARY_RANDOM = 6;

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Six random letters and digits, as temporary files beside a store file end.
std::string temporarySuffix()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(TEMPORARY_RANDOM, 'x');
    // sizeof alphabet counts the terminating null, so bounded(62) picks from the 62 letters and
    // digits and never the null.
    for (char& c : suffix)
        c = alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))];
    return suffix;
}

// Writes the whole buffer, going on after interruptions; false with errno set when it cannot.
bool writeAll(int fd, const char* data, size_t size)
{
    // write may take fewer bytes than asked, so the loop advances by what it took. For example,
    // 4096 written of 10000 leaves 5904 for the next call; EINTR simply retries.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Each hook below lives in a function-local static, made on first use and empty until a setter
// fills it. An empty hook tests false, so callers then take the real step.
ReportSink& reportSink()
{
    static ReportSink sink;
    return sink;
}

BeforeRenameHook& beforeRenameHook()
{
    static BeforeRenameHook hook;
    return hook;
}

BeforeRemoveHook& beforeRemoveHook()
{
    static BeforeRemoveHook hook;
    return hook;
}

ReadFaultHook& readFaultHook()
{
    static ReadFaultHook hook;
    return hook;
}

// The error number the test's disk fails the step with; 0 when it runs.
int faultOf(const std::string& path, ReadStep step)
{
    const ReadFaultHook& hook = readFaultHook();
    return hook ? hook(path, step) : 0;
}

// Fills reason only when the caller asked for one, and returns Unreadable so callers can return
// the result directly.
ReadResult unreadable(int error, Reason* reason)
{
    if (reason != nullptr)
        *reason = systemReason(error);
    return ReadResult::Unreadable;
}

} // namespace

std::string systemText(int error)
{
    return VnSystemReason::systemText(error);
}

Reason systemReason(int error)
{
    return Reason(systemText(error), error);
}

// A new hook, or an empty one, takes effect for every later call.
void setReadFaultHook(ReadFaultHook hook)
{
    readFaultHook() = std::move(hook);
}

ReadResult readFile(const std::string& path, std::string& text, long long maxBytes, Reason* reason)
{
    QByteArray content;
    int error = 0;
    // A disk of a test that refuses to open the file: it is opened only when it would be read.
    if (readFaultHook() && RegularFile::check(qPath(path), maxBytes) == RegularFile::Status::Ok) {
        // The check runs only when a hook is set, so without one the file is examined once, by
        // RegularFile::read. With a hook, an Open fault fires only for a regular file under the
        // cap.
        if (const int refused = faultOf(path, ReadStep::Open))
            return unreadable(refused, reason);
    }
    switch (RegularFile::read(qPath(path), maxBytes, content, &error)) {
    case RegularFile::Status::Ok:
        // The Read fault comes after a read that worked, so a test can fail a file the system
        // would read.
        if (const int refused = faultOf(path, ReadStep::Read))
            return unreadable(refused, reason);
        // text is assigned only here; on every other result it keeps what the caller passed in.
        text.assign(content.constData(), size_t(content.size()));
        return ReadResult::Ok;
    case RegularFile::Status::Missing:
    // A folder at the path counts as Missing, like no entry at all.
    case RegularFile::Status::Folder:
        return ReadResult::Missing;
    case RegularFile::Status::TooLarge:
        return ReadResult::TooLarge;
    case RegularFile::Status::NotRegular:
        return ReadResult::NotRegular;
    case RegularFile::Status::Unreadable:
        break;
    }
    // When RegularFile gives no error number, EIO is used, so the reason always carries a nonzero
    // system number.
    return unreadable(error != 0 ? error : EIO, reason);
}

PathKind pathKind(const std::string& path, Reason* reason)
{
    struct stat status {};
    if (path.empty())
        return PathKind::Missing;
    // The Examine fault comes before lstat, so a test can make any path unexaminable.
    if (const int refused = faultOf(path, ReadStep::Examine)) {
        if (reason != nullptr)
            *reason = systemReason(refused);
        return PathKind::Unreadable;
    }
    // lstat sees a link itself rather than where it leads. ENOENT, or ENOTDIR for a component that
    // is a file, means no such path; any other error, such as EACCES, means the path cannot be
    // examined now.
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return PathKind::Missing;
        if (reason != nullptr)
            *reason = systemReason(errno);
        return PathKind::Unreadable;
    }
    // A link counts as RegularFile only when stat, following it, reaches a regular file. A link
    // that leads nowhere is Other, never Missing.
    if (S_ISLNK(status.st_mode) && ::stat(path.c_str(), &status) != 0)
        return PathKind::Other; // a link that leads nowhere
    return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

namespace {

// Callers pass either a system reason with its number or a plain text, which the Reason
// constructor gives number 0.
bool failWith(Reason* reason, const Reason& why)
{
    if (reason != nullptr)
        *reason = why;
    return false;
}

} // namespace

std::string writtenContent(const std::string& text)
{
    // The text ends with a line end, as a text file does.
    return text + '\n';
}

bool writeTemporary(const std::string& path, const std::string& text, std::string& temporary, Reason* reason)
{
    if (path.empty())
        return failWith(reason, "no file name");
    const std::string content = writtenContent(text);
    // The size counts the added line end, so a text of exactly MAX_FILE_SIZE bytes is refused,
    // since with the newline it is one byte over.
    if (static_cast<long long>(content.size()) > MAX_FILE_SIZE)
        return failWith(reason, "larger than the store reads back");

    int fd = -1;
    // O_EXCL makes open fail with EEXIST rather than reuse a name that exists. Up to 16 random
    // names are tried, and any other error stops at once. temporary keeps the last name tried,
    // even on failure.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = path + TEMPORARY_MARK + temporarySuffix();
        // The mode 0666 is narrowed by the process umask.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failWith(reason, systemReason(errno));
    }
    if (fd < 0)
        return failWith(reason, "no free name for a temporary file");

    // Written and on the disk before it may take the file's name.
    if (!writeAll(fd, content.data(), content.size()) || ::fsync(fd) != 0) {
        // errno is saved before close and unlink, which may change it.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return failWith(reason, systemReason(error));
    }
    // close may still report an error of the writes, so a failed close also removes the temporary
    // and fails.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failWith(reason, systemReason(error));
    }
    return true;
}

bool renameTemporary(const std::string& temporary, const std::string& path, Reason* reason)
{
    // The hook runs while both the temporary and the target exist, just before the rename.
    if (const BeforeRenameHook& hook = beforeRenameHook())
        hook(temporary, path);
    // rename replaces path in one step within the folder, so a reader sees the old or the new
    // text, never a mix. On failure the temporary stays for the caller to remove.
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return failWith(reason, systemReason(errno));
    return true;
}

bool writeFile(const std::string& path, const std::string& text, Reason* reason)
{
    std::string temporary;
    if (!writeTemporary(path, text, temporary, reason))
        return false;
    // A failed rename leaves the temporary behind, so it is removed here; a failed writeTemporary
    // has already removed its own.
    if (!renameTemporary(temporary, path, reason)) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool writeStoreFile(const std::string& path, const std::string& text, StoreError& error, StoreError::Subject subject)
{
    Reason reason;
    if (writeFile(path, text, &reason))
        return true;
    // Beside kind and reason, only subject and path are set; the error's other members keep what
    // they held.
    error.subject = subject;
    error.path = path;
    report("Cannot write " + path + ": " + reason);
    return error.fail(StoreError::Unwritable, reason);
}

bool writeExportFile(const std::string& path, const std::string& text, StoreError& error)
{
    Reason reason;
    if (writeFile(path, text, &reason))
        return true;
    // Unlike writeStoreFile, this leaves subject as it was.
    error.path = path;
    report("Cannot write the export " + path + ": " + reason);
    return error.fail(StoreError::ExportFailed, reason);
}

bool removeFile(const std::string& path)
{
    // An empty path is refused before the hook runs.
    if (path.empty())
        return false;
    if (const BeforeRemoveHook& hook = beforeRemoveHook())
        hook(path);
    // A file already gone (ENOENT) counts as removed, so removing the same path twice succeeds
    // both times.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool setAside(const std::string& path, const std::string& reason)
{
    const std::string target = path + ".bad";
    // An earlier file of that name gives way; a folder of that name stays and the rename fails.
    if (pathKind(target) != PathKind::Other)
        ::unlink(target.c_str());
    // errno still holds rename's error on the next line, as nothing runs in between.
    const bool renamed = ::rename(path.c_str(), target.c_str()) == 0;
    const std::string outcome = renamed ? "renamed to " + target : "it could not be renamed: " + systemText(errno);
    // shortText caps the reason at 160 characters in the report.
    report("Store file " + path + " cannot be used (" + shortText(reason) + "); " + outcome);
    return renamed;
}

bool makeFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
    // mkpath creates every missing ancestor and returns true when the folder already exists.
    return QDir().mkpath(qPath(folder));
}

bool isTemporaryOf(const std::string& temporary, const std::string& file, bool earlier)
{
    const size_t mark = std::strlen(TEMPORARY_MARK);
    // The temporary must be longer than the file name and start with it byte for byte.
    if (temporary.size() <= file.size() || temporary.compare(0, file.size(), file) != 0)
        return false;
    size_t random = file.size() + mark;
    // Example: for file "list.json" (9 bytes), "list.json.corvane-new-aB3x9Z" has the 13-byte
    // mark, so the random part starts at 22 and the whole must be 28 bytes. With earlier set,
    // "list.json.aB3x9Z" also passes: a dot, then six characters.
    if (temporary.compare(file.size(), mark, TEMPORARY_MARK) != 0) {
        if (!earlier || temporary[file.size()] != '.')
            return false;
        random = file.size() + 1; // the last version's "<file>.XXXXXX"
    }
    if (temporary.size() != random + TEMPORARY_RANDOM)
        return false;
    // Each trailing character must be an ASCII letter or digit, as temporarySuffix makes them.
    return std::all_of(temporary.begin() + long(random), temporary.end(), isLetterOrDigit);
}

void removeLeftovers(const std::string& folder)
{
    // The files the store writes beside a temporary file: lists, profiles, macros, defaults, ledger.
    static const QRegularExpression storeFile(QStringLiteral("^[A-Za-z0-9_-]{1,64}\\.(mode|macro|json)$"));
    const QDir dir(qPath(folder));
    // NoSymLinks keeps links out, so nothing a link leads to is removed. Hidden and System add
    // entries the default filter leaves out.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const std::string name = entry.fileName().toStdString();
        // rfind takes the last mark, so the part before it must itself be a store file name. That
        // is 1 to 64 letters, digits, '_' or '-', then .mode, .macro or .json; the tail must be a
        // temporary's.
        const size_t mark = name.rfind(TEMPORARY_MARK);
        if (mark == std::string::npos || !isTemporaryOf(name, name.substr(0, mark))
            || !storeFile.match(QString::fromStdString(name.substr(0, mark))).hasMatch())
            continue;
        const std::string path = entry.absoluteFilePath().toStdString();
        // removeFile also returns true for a file gone meanwhile, so that case is reported too.
        if (removeFile(path))
            report("Removed " + path + ", the temporary file of a write that did not finish");
    }
}

std::vector<std::string> filesEndingWith(const std::string& folder, const std::string& suffix,
                                         std::vector<std::string>* notUtf8)
{
    std::vector<std::string> names;
    // Any failure yields an empty list, the same as a folder with no match; listFilesEndingWith
    // tells the two apart.
    if (!listFilesEndingWith(folder, suffix, names, nullptr, notUtf8))
        names.clear();
    return names;
}

bool listFilesEndingWith(const std::string& folder, const std::string& suffix, std::vector<std::string>& names,
                         Reason* reason, std::vector<std::string>* notUtf8)
{
    // names is emptied first, so no earlier content survives any return; notUtf8 is only appended
    // to.
    names.clear();
    const auto refused = [reason](int error) {
        if (reason != nullptr)
            *reason = systemReason(error);
        return false;
    };
    if (const int error = faultOf(folder, ReadStep::List))
        return refused(error);
    // The names as the folder holds them, byte for byte: a name decoded for display and encoded
    // again is not always the one on the disk.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return errno == ENOENT || errno == ENOTDIR || refused(errno);
    // readdir gives null at the end (errno untouched) and on a failure (errno set): errno is cleared
    // before each call.
    const dirent* entry = nullptr;
    while ((errno = 0, entry = ::readdir(dir)) != nullptr) {
        const std::string name = entry->d_name;
        // folder must end with '/', as the name is appended directly. A name equal to the suffix
        // alone is skipped, and "." and ".." never pass as regular files.
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0
            || pathKind(folder + name) != PathKind::RegularFile)
            continue;
        // QString::fromUtf8 replaces invalid bytes, so a name that changes on the round trip is
        // not UTF-8 and goes to notUtf8 instead of names.
        if (QString::fromUtf8(name.data(), int(name.size())).toStdString() != name) {
            if (notUtf8 != nullptr)
                notUtf8->push_back(name);
            continue;
        }
        names.push_back(name);
    }
    // errno is read right after the loop, before closedir can change it. A nonzero value means
    // readdir failed midway, so the partial list is dropped.
    const int listError = errno;
    ::closedir(dir);
    if (listError != 0) {
        names.clear();
        return refused(listError);
    }
    // Sorted by std::string's byte order, so the result does not depend on the order the folder
    // returns entries in.
    std::sort(names.begin(), names.end());
    if (notUtf8 != nullptr)
        std::sort(notUtf8->begin(), notUtf8->end());
    return true;
}

namespace {

bool isDirectlyIn(const std::string& path, const std::string& folder)
{
    // folder must end with '/'. Then /s/p/a.mode is directly in /s/p/, but /s/p/x/a.mode is not,
    // and neither is /s/p/ itself.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
        && path.find('/', folder.size()) == std::string::npos;
}

} // namespace

bool PendingFiles::concerns(const std::string& folder) const
{
    // A folder counts when its files cannot be read now, or when a pending new text or removal is
    // for a file directly in it.
    if (cannotReadIn(folder))
        return true;
    for (const auto& entry : texts) {
        if (isDirectlyIn(entry.first, folder))
            return true;
    }
    for (const std::string& path : removed) {
        if (isDirectlyIn(path, folder))
            return true;
    }
    return false;
}

bool PendingFiles::cannotReadIn(const std::string& folder) const
{
    // A nonempty record makes every folder count, whatever it is; otherwise only an unreadable
    // file directly in the folder does.
    if (!record.empty())
        return true;
    for (const std::string& path : unreadable) {
        if (isDirectlyIn(path, folder))
            return true;
    }
    return false;
}

const std::pair<const std::string, std::pair<std::string, Reason>>*
PendingFiles::refusedIn(const std::string& folder) const
{
    // Returns the first entry in refused's own order for a file directly in folder, or nullptr.
    // The pointer points into refused, so it must not outlive that entry.
    for (const auto& entry : refused) {
        if (isDirectlyIn(entry.first, folder))
            return &entry;
    }
    return nullptr;
}

std::string newKey()
{
    return VnUuid::GenerateRandom().toString(std::string(), false);
}

bool isKey(const std::string& key)
{
    // Accepts 1 to 64 ASCII letters, digits, '_' or '-': exactly the base names removeLeftovers
    // recognises before .mode, .macro or .json.
    if (key.empty() || key.size() > 64)
        return false;
    for (const char c : key) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '_' && c != '-')
            return false;
    }
    return true;
}

std::string parentFolder(const std::string& folder)
{
    size_t end = folder.size();
    // Trailing slashes are skipped before the last slash is sought. "/a/b/" and "/a/b" give "/a/",
    // "/a" gives "/", and "a", "/" or an empty folder give "".
    while (end > 0 && folder[end - 1] == '/')
        --end;
    const size_t slash = end == 0 ? std::string::npos : folder.find_last_of('/', end - 1);
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string withSuffix(const std::string& path, const std::string& suffix)
{
    // The suffix is added only when it is missing: "x" with ".json" gives "x.json", and "x.json"
    // stays as it is. An empty suffix leaves any path as it is.
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return path;
    return path + suffix;
}

bool isInsideFolders(const std::string& path, const std::vector<std::string>& folders)
{
    // Both sides go through resolvedPath, so a path through a link or ".." is judged by where it
    // leads, even for a file not yet created.
    const QString file = resolvedPath(qPath(path));
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        // A root of "/" holds every path.
        const QString root = resolvedPath(qPath(folder));
        // A sibling whose name only starts like the folder ("MacroData2") is not inside it.
        if (file == root || file.startsWith(root + QLatin1Char('/')) || root == QLatin1String("/"))
            return true;
    }
    return false;
}

bool naturalLess(const std::string& a, const std::string& b)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    size_t j = 0;
    // Runs of digits compare by number, other characters by value. For example, "file9" is less
    // than "file10", because the run "9" is shorter than "10".
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t endA = i;
            size_t endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Leading zeros aside, the longer run of digits is the larger number.
            std::string numberA = a.substr(i, endA - i);
            std::string numberB = b.substr(j, endB - j);
            numberA.erase(0, std::min(numberA.find_first_not_of('0'), numberA.size()));
            numberB.erase(0, std::min(numberB.find_first_not_of('0'), numberB.size()));
            // After zeros are stripped, "007" and "7" are equal, so the comparison goes on past
            // both runs.
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            if (numberA != numberB)
                return numberA < numberB;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // When one side runs out, the shorter remainder is smaller, so "ab" comes before "abc". Equal
    // remainders give false both ways, so "a007" and "a7" order as equal.
    return a.size() - i < b.size() - j;
}

std::string shortText(const std::string& text)
{
    constexpr size_t limit = 160;
    // A 200-byte text keeps its first 160 bytes, followed by "...".
    return text.size() <= limit ? text : text.substr(0, limit) + "...";
}

void report(const std::string& line)
{
    // With a sink set, the line goes only to the sink.
    if (const ReportSink& sink = reportSink()) {
        sink(line);
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once, so each line appears in stdout before the next step runs.
    std::fflush(stdout);
}

void setReportSink(ReportSink sink)
{
    reportSink() = std::move(sink);
}

void setBeforeRenameHook(BeforeRenameHook hook)
{
    beforeRenameHook() = std::move(hook);
}

void setBeforeRemoveHook(BeforeRemoveHook hook)
{
    beforeRemoveHook() = std::move(hook);
}

} // namespace modestore::files
