#pragma once
// The real program started offscreen with the keyboard emulator standing in for hidapi (its
// library and the program fixture preloaded, see programemulator.cpp), in folders of its own. The
// test reads the fixture's lines and sends it commands; a program still running at the end is
// killed.

#include "emulatedprogram.h"
#include "tempfolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <functional>

class RunningProgram
{
public:
    static constexpr int BudgetMs = 120000;

    // Sets up files in the program's folders before it starts and adds to its environment.
    using Preparation = std::function<void(const TempFolder& folder, QProcessEnvironment& environment)>;

    // Starts the program. `environment`: variables for the program and its fixture on top of the
    // test's own (the number of keyboards, their lighting, ...).
    explicit RunningProgram(const QMap<QString, QString>& environment = {}, const Preparation& prepare = Preparation())
    {
        QProcessEnvironment env = emulatedprogram::environment(m_folder.path(), QStringLiteral(CORVANE_EMULATOR_LIBRARY),
                                                               QStringLiteral(CORVANE_PROGRAM_EMULATOR));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (auto it = environment.cbegin(); it != environment.cend(); ++it)
            env.insert(it.key(), it.value());
        if (prepare)
            prepare(m_folder, env);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(CORVANE_PROGRAM_PATH), QStringList());
    }

    ~RunningProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(BudgetMs);
        }
    }

    // The folder below which the program keeps everything of its own.
    QString folder() const { return m_folder.path(); }

    bool waitForLine(const QByteArray& line, int timeoutMs = BudgetMs)
    {
        return !waitFor([&line](const QByteArray& l) { return l == line; }, timeoutMs).isNull();
    }

    // The first line that begins with `prefix`, since the start or the last command sent; a null
    // array when none came.
    QByteArray waitForLineStartingWith(const QByteArray& prefix, int timeoutMs = BudgetMs)
    {
        return waitFor([&prefix](const QByteArray& l) { return l.startsWith(prefix); }, timeoutMs);
    }

    // Sends a command to the fixture and returns its first answer line starting with `answer`
    // after the lines that were there before.
    QByteArray ask(const QByteArray& command, const QByteArray& answer)
    {
        m_seen = m_lines.size();
        m_process.write(command + '\n');
        return waitForLineStartingWith(answer);
    }

    // The files of the store that hold something.
    QStringList storeFiles() const
    {
        QStringList files;
        QDirIterator it(m_folder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).size() > 0 && path.contains("DeviceData"))
                files << path;
        }
        return files;
    }

    bool waitForStoreFile() const
    {
        const QDeadlineTimer deadline(BudgetMs);
        while (storeFiles().isEmpty()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(100);
        }
        return true;
    }

    // SIGTERM, then the end; the program's standard error.
    QByteArray terminate()
    {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        m_process.waitForFinished(BudgetMs);
        return m_process.readAllStandardError();
    }

    QProcess& process() { return m_process; }
    const QList<QByteArray>& lines() const { return m_lines; }

    static bool sanitizerSpoke(const QByteArray& errors)
    {
        return errors.contains("Sanitizer") || errors.contains("runtime error:");
    }

private:
    template <class Match>
    QByteArray waitFor(const Match& match, int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            for (int i = m_seen; i < m_lines.size(); ++i) {
                if (match(m_lines[i]))
                    return m_lines[i];
            }
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return QByteArray();
            m_process.waitForReadyRead(100);
            m_pending += m_process.readAllStandardOutput();
            int end = 0;
            while ((end = m_pending.indexOf('\n')) >= 0) {
                m_lines << m_pending.left(end);
                m_pending.remove(0, end + 1);
            }
        }
    }

    TempFolder m_folder;
    QProcess m_process;
    QByteArray m_pending;
    QList<QByteArray> m_lines;
    int m_seen = 0; // lines before this one are not looked at again
};
