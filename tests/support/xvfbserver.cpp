/*
 * Starts a private X server as a child process and lets it pick its own display number. The number
 * comes back through a pipe named by -displayfd. The constructor waits until the number and a
 * newline arrive, the pipe closes, or a wait times out. An empty display means the start failed.
 * The destructor stops and reaps any child that was spawned.
 */
#include "xvfbserver.h"

#include <QByteArray>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {
// Limits each wait for more output in milliseconds, not the whole start.
constexpr int StartTimeoutMs = 10000;
}

XvfbServer::XvfbServer(const QSize& screen)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    // Only the read end is marked close-on-exec; the write end stays inheritable so the server can
    // write its number to it.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC); // the server keeps only the write end

    const std::string fd = std::to_string(pipeFds[1]);
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", size, "-noreset"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end is closed, so the read sees end-of-file once the server
    // exits rather than waiting out the timeout.
    close(pipeFds[1]);
    if (spawned != 0) {
        m_pid = -1;
        close(pipeFds[0]);
        return;
    }

    // The server writes its display number and a newline once it accepts connections.
    QByteArray number;
    pollfd pfd = {pipeFds[0], POLLIN, 0};
    while (!number.endsWith('\n') && poll(&pfd, 1, StartTimeoutMs) > 0) {
        char buffer[16];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, int(got));
    }
    close(pipeFds[0]);
    // Output without a closing newline is discarded. isRunning then stays false, while m_pid still
    // lets the destructor stop the child.
    if (number.endsWith('\n'))
        m_display = ":" + number.trimmed();
}

XvfbServer::~XvfbServer()
{
    // m_pid stays -1 when the pipe or the spawn failed, so there is nothing to stop.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // waitpid blocks until the server has exited and reaps it, so no zombie process outlives the
    // object.
    waitpid(m_pid, &status, 0);
}
