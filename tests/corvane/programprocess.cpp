/*
 * Runs the real program as a child process in its own temporary folder tree: an offscreen Qt
 * platform, the XDG runtime, home, data, configuration and cache variables pointing inside that
 * tree, and the emulator libraries preloaded. The constructor only builds the environment and
 * start() hands it to the process, so changes made through environment() must come before start().
 * Every wait or report calls read() first, which appends standard output and error to m_output and
 * m_errors.
 */
#include "programprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <csignal>

namespace {

const QString ProgramPath = QStringLiteral(CORVANE_PROGRAM_PATH);

} // namespace

ProgramProcess::ProgramProcess(int keyboards, const QStringList& preload)
{
    for (const char* sub : { "run", "home", "data", "config", "cache" })
        QDir(m_folder.path()).mkpath(sub);
    // The XDG base directory rules expect the runtime folder to be reachable by its owner only.
    QFile::setPermissions(m_folder.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert("QT_QPA_PLATFORM", "offscreen");
    m_environment.insert("XDG_RUNTIME_DIR", m_folder.filePath("run"));
    m_environment.insert("HOME", m_folder.filePath("home"));
    m_environment.insert("XDG_DATA_HOME", m_folder.filePath("data"));
    m_environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
    m_environment.insert("XDG_CACHE_HOME", m_folder.filePath("cache"));
    m_environment.insert("CORVANE_EMULATED_KEYBOARDS", QString::number(keyboards));
    // The emulator's hidapi functions come before the system's; the sanitizer runtime is then not
    // the first library, which it accepts when told so.
    const QStringList libraries = QStringList { QStringLiteral(CORVANE_EMULATOR_LIBRARY),
                                                QStringLiteral(CORVANE_PROGRAM_EMULATOR) }
                                  + preload;
    m_environment.insert("LD_PRELOAD", libraries.join(QLatin1Char(' ')));
    const QString asan = m_environment.value("ASAN_OPTIONS");
    // Keeps options the test run already set: "halt_on_error=1" becomes
    // "halt_on_error=1:verify_asan_link_order=0", and an empty value gives just the new option.
    m_environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
}

ProgramProcess::~ProgramProcess()
{
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(BudgetMs);
    }
}

bool ProgramProcess::start()
{
    m_process.setProcessEnvironment(m_environment);
    m_process.start(ProgramPath, QStringList());
    return m_process.waitForStarted(BudgetMs);
}

void ProgramProcess::read()
{
    m_output += m_process.readAllStandardOutput();
    m_errors += m_process.readAllStandardError();
}

bool ProgramProcess::waitForLine(const QByteArray& line, int budgetMs)
{
    const QDeadlineTimer deadline(budgetMs);
    read();
    // The search covers all output since start, so a line printed before this call also counts.
    while (!lines().contains(line)) {
        if (!isRunning() || deadline.hasExpired())
            return false;
        // Short waits let the deadline and the program's end be checked about every 100 ms.
        m_process.waitForReadyRead(100);
        read();
    }
    return true;
}

QList<QByteArray> ProgramProcess::lines() const
{
    return m_output.split('\n');
}

bool ProgramProcess::signal(int number)
{
    if (isRunning())
        ::kill(pid_t(m_process.processId()), number);
    return waitForEnd();
}

bool ProgramProcess::waitForEnd(int budgetMs)
{
    // A program that has already ended counts as ended without waiting.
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
        // Empty files are left out, and so is any path without "DeviceData".
        if (QFileInfo(path).size() > 0 && path.contains("DeviceData"))
            files << path;
    }
    return files;
}

bool sanitizerSpoke(const QByteArray& errors)
{
    // "runtime error:" also catches undefined-behaviour reports that lack the word "Sanitizer".
    return errors.contains("Sanitizer") || errors.contains("runtime error:");
}
