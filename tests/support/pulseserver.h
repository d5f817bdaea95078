#pragma once
// A PulseAudio server of the test's own, reached at socketPath() (PULSE_SERVER=serverAddress()):
// a null sink "speakers" stands for the machine's output and is the default sink; the test adds
// what plays (a tone into the speakers, a microphone source, ...) as lines of a server script.
// Where no pulseaudio program is installed or it does not start, isRunning() is false.

#include "tempfolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

class PulseServer
{
public:
    explicit PulseServer(const QString& extraScript = QString())
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            return;
        const QString script = QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                                              "load-module module-null-sink sink_name=speakers\n"
                                              "set-default-sink speakers\n")
                                   .arg(socketPath())
            + extraScript;
        const QString scriptPath = m_folder.write(QStringLiteral("test.pa"), script.toUtf8());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_folder.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_folder.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("pulseaudio"),
                        { "-n", "-F", scriptPath, "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                          "--log-target=stderr" });
        if (!m_process.waitForStarted(5000))
            return;
        // Ready once its socket takes connections.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000 && m_process.state() == QProcess::Running) {
            if (QFile::exists(socketPath())) {
                m_running = true;
                return;
            }
            m_process.waitForReadyRead(50);
        }
    }

    ~PulseServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool isRunning() const { return m_running; }
    QString socketPath() const { return m_folder.filePath(QStringLiteral("native")); }
    QString serverAddress() const { return QStringLiteral("unix:") + socketPath(); }

    // A script line that plays a tone of the frequency into the speakers.
    static QString tone(double frequency)
    {
        return QStringLiteral("load-module module-sine sink=speakers frequency=%1\n").arg(frequency);
    }

private:
    TempFolder m_folder;
    QProcess m_process;
    bool m_running = false;
};
