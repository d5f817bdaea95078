#pragma once
// The real program as a separate process on the keyboard emulator, for the tests that start it and
// the program benchmark: its own runtime, home, data, configuration and cache folders, the
// emulator's library and the program fixture preloaded (tests/corvane/programemulator.cpp: the
// program's hidapi calls reach emulated keyboards of the shipped model), and any further library a
// test preloads. The program watches a device folder of its own, as where no udev daemon runs: the
// fixture makes the keyboards' device nodes there.
//
// The test reads the fixture's lines and sends it commands (ask); a program still running at the
// end is killed.

#include "tempfolder.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

class ProgramProcess
{
public:
    static constexpr int BudgetMs = 120000;

    // `keyboards` emulated keyboards; `preload` further libraries loaded after the fixture. The
    // environment (environment()) may be changed until start().
    explicit ProgramProcess(int keyboards, const QStringList& preload = QStringList());
    ~ProgramProcess();

    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    QProcessEnvironment& environment() { return m_environment; }
    const TempFolder& folder() const { return m_folder; }
    // The folder watched in place of /dev, where the fixture makes the keyboards' device nodes.
    QString deviceFolder() const { return m_folder.filePath(QStringLiteral("dev")); }

    bool start();
    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // Waits for a whole line of standard output, since the start or the last command sent; false
    // when the program ended or the time ran out.
    bool waitForLine(const QByteArray& line, int budgetMs = BudgetMs);
    // The first line that begins with `prefix`, since the start or the last command sent; a null
    // array when none came.
    QByteArray waitForLineStartingWith(const QByteArray& prefix, int budgetMs = BudgetMs);
    // Sends a command line to the fixture and returns the first line starting with `answer` that
    // came after it; a null array when none came.
    QByteArray ask(const QByteArray& command, const QByteArray& answer);
    // The whole lines of standard output so far.
    const QList<QByteArray>& lines() const { return m_lines; }

    // Sends the signal and waits for the end; false when the program did not end in time.
    bool signal(int number);
    // Waits for the end of a program that ends by itself.
    bool waitForEnd(int budgetMs = BudgetMs);
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    int exitCode() const { return m_process.exitCode(); }
    // Everything the program wrote to standard error (complete once it ended).
    QByteArray errors();

    // The settings files of the store that hold something.
    QStringList storeFiles() const;

private:
    void read();
    template<typename Match>
    QByteArray waitFor(const Match& match, int budgetMs);

    TempFolder m_folder;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QByteArray m_pending;
    QList<QByteArray> m_lines;
    int m_seen = 0; // lines before this one are not looked at again
    QByteArray m_errors;
};

// Whether a sanitizer reported anything.
bool sanitizerSpoke(const QByteArray& errors);
