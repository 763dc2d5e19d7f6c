// The benchmark's virtual X display: Xvfb writes the display number it picked to a pipe
// (-displayfd) once it accepts connections.
#include "bench/viewer_startup/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "bench/viewer_startup/ChildProcess.h"

extern char** environ;

namespace corvane::bench {

namespace {

constexpr int kReadyTimeoutMilliseconds = 10000;

// Reads the display number line from fd, waiting at most the ready timeout.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    char c = 0;
    pollfd readable{fd, POLLIN, 0};
    while (poll(&readable, 1, kReadyTimeoutMilliseconds) > 0 && read(fd, &c, 1) == 1 && c != '\n') {
        number += c;
    }
    return c == '\n' ? number : "";
}

} // namespace

XvfbServer::XvfbServer()
{
    const std::string program = FindOnPath("Xvfb");
    int ends[2];
    if (program.empty() || pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    // The write end becomes the child's descriptor 3; dup2 leaves it open across exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string arguments[] = {program, "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    char* argv[std::size(arguments) + 1] = {};
    for (size_t i = 0; i < std::size(arguments); ++i) {
        argv[i] = arguments[i].data();
    }
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned) {
        const std::string number = ReadDisplayNumber(ends[0]);
        if (!number.empty()) {
            display = ":" + number;
        }
    } else {
        pid = 0;
    }
    close(ends[0]);
}

XvfbServer::~XvfbServer()
{
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace corvane::bench
