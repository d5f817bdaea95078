#pragma once
// The real program as a separate process on the keyboard emulator: its own runtime, home, data,
// configuration and cache folders, the emulator's library and the program emulator preloaded (so
// the program's hidapi calls reach emulated keyboards), and any further library a test preloads.

#include "tempfolder.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

class ProgramProcess
{
public:
    static constexpr int BudgetMs = 120000;

    // `keyboards` emulated keyboards; `preload` further libraries loaded after the emulator's.
    explicit ProgramProcess(int keyboards, const QStringList& preload = QStringList());
    ~ProgramProcess();

    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    QProcessEnvironment& environment() { return m_environment; }
    const TempFolder& folder() const { return m_folder; }

    bool start();
    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // Waits for a whole line of standard output; false when the program ended or the time ran out.
    bool waitForLine(const QByteArray& line, int budgetMs = BudgetMs);
    // The lines of standard output so far.
    QList<QByteArray> lines() const;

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

    TempFolder m_folder;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

// Whether a sanitizer reported anything.
bool sanitizerSpoke(const QByteArray& errors);
