/*
 * Starts the program in a temporary folder tree with its own XDG folders, its own device folder
 * and the emulator libraries preloaded, then talks to it line by line. ask() writes a command to
 * standard input and waits for an answer line. waitFor() scans the collected output lines from
 * m_seen onward until one matches, the process ends or the budget runs out. Standard error is kept
 * whole for the sanitizer check.
 */
#include "programprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <csignal>

ProgramProcess::ProgramProcess(int keyboards, const QStringList& preload)
{
    for (const char* sub : { "run", "home", "data", "config", "cache", "dev" })
        QDir(m_folder.path()).mkpath(QLatin1String(sub));
    // Only the owner may use the runtime folder, as XDG asks of it.
    QFile::setPermissions(m_folder.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_environment = QProcessEnvironment::systemEnvironment();
    // Offscreen unless the caller's environment names a platform (a measurement on a display).
    if (!m_environment.contains("QT_QPA_PLATFORM"))
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
    m_environment.insert("XDG_RUNTIME_DIR", m_folder.filePath("run"));
    m_environment.insert("HOME", m_folder.filePath("home"));
    m_environment.insert("XDG_DATA_HOME", m_folder.filePath("data"));
    m_environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
    m_environment.insert("XDG_CACHE_HOME", m_folder.filePath("cache"));
    // Neither the machine's udev daemon nor its /dev: the device folder of its own is watched.
    m_environment.insert("CORVANE_UDEV_CONTROL", m_folder.filePath("no-udev-control"));
    m_environment.insert("CORVANE_DEVICE_FOLDER", deviceFolder());
    m_environment.insert("CORVANE_EMULATED_KEYBOARDS", QString::number(keyboards));
    // The emulator's hidapi functions come before the system's; the sanitizer runtime is then not
    // the first library, which it accepts when told so.
    const QStringList libraries = QStringList { QStringLiteral(CORVANE_EMULATOR_LIBRARY),
                                                QStringLiteral(CORVANE_PROGRAM_EMULATOR) }
                                  + preload;
    m_environment.insert("LD_PRELOAD", libraries.join(QLatin1Char(' ')));
    const QString asan = m_environment.value("ASAN_OPTIONS");
    // Added to any options the caller set, joined with ':' as sanitizer options are.
    m_environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
}

ProgramProcess::~ProgramProcess()
{
    if (isRunning()) {
        m_process.kill();
        // Kills the process and waits within the budget, so the child has ended before the object
        // goes.
        m_process.waitForFinished(BudgetMs);
    }
}

bool ProgramProcess::start()
{
    m_process.setProcessEnvironment(m_environment);
    m_process.start(QStringLiteral(CORVANE_PROGRAM_PATH), QStringList());
    return m_process.waitForStarted(BudgetMs);
}

void ProgramProcess::read()
{
    // Output comes in arbitrary pieces, so a last line without its newline stays in m_pending
    // until the newline arrives.
    m_pending += m_process.readAllStandardOutput();
    int end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        m_lines << m_pending.left(end);
        m_pending.remove(0, end + 1);
    }
    m_errors += m_process.readAllStandardError();
}

template<typename Match>
QByteArray ProgramProcess::waitFor(const Match& match, int budgetMs)
{
    const QDeadlineTimer deadline(budgetMs);
    read();
    // next starts at m_seen, so lines from before the last ask() never match, and read() fetches
    // more output after each pass.
    for (int next = m_seen;; read()) {
        for (; next < m_lines.size(); ++next) {
            if (match(m_lines.at(next)))
                return m_lines.at(next);
        }
        // When the process has ended or the deadline has passed, the result is a null array, and
        // waitForLine() reads that as no match.
        if (!isRunning() || deadline.hasExpired())
            return QByteArray();
        // Waits at most 100 ms, so the deadline and the end of the process are checked often.
        m_process.waitForReadyRead(100);
    }
}

bool ProgramProcess::waitForLine(const QByteArray& line, int budgetMs)
{
    return !waitFor([&line](const QByteArray& l) { return l == line; }, budgetMs).isNull();
}

QByteArray ProgramProcess::waitForLineStartingWith(const QByteArray& prefix, int budgetMs)
{
    return waitFor([&prefix](const QByteArray& l) { return l.startsWith(prefix); }, budgetMs);
}

QByteArray ProgramProcess::ask(const QByteArray& command, const QByteArray& answer)
{
    read();
    // Marks where this command's answers begin, so an earlier line with the same prefix cannot
    // answer it.
    m_seen = m_lines.size();
    m_process.write(command + '\n');
    return waitForLineStartingWith(answer);
}

bool ProgramProcess::signal(int number)
{
    if (isRunning())
        ::kill(pid_t(m_process.processId()), number);
    return waitForEnd();
}

bool ProgramProcess::waitForEnd(int budgetMs)
{
    const bool ended = !isRunning() || m_process.waitForFinished(budgetMs);
    read();
    return ended;
}

QByteArray ProgramProcess::errors()
{
    read();
    return m_errors;
}

QStringList ProgramProcess::storeFiles() const
{
    QStringList files;
    QDirIterator it(m_folder.filePath("data"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only files that are not empty and whose path contains DeviceData count as store files.
        if (QFileInfo(path).size() > 0 && path.contains("DeviceData"))
            files << path;
    }
    return files;
}

bool sanitizerSpoke(const QByteArray& errors)
{
    // Looks for sanitizer report text on standard error, such as a sanitizer's name or a "runtime
    // error:" line.
    return errors.contains("Sanitizer") || errors.contains("runtime error:");
}
