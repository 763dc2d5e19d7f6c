// Child processes of the start-up benchmark: posix_spawn, then wait4 for the exit status
// and the resource usage, with a pidfd to wait no longer than the timeout.
#include "bench/viewer_startup/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace corvane::bench {

namespace {

// The bench's environment with each NAME=value of settings added, replacing an entry of
// the same name.
std::vector<std::string> Environment(const std::vector<std::string>& settings)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& setting : settings) {
            replaced = replaced || setting.substr(0, setting.find('=')) == name;
        }
        if (!replaced) {
            entries.push_back(text);
        }
    }
    entries.insert(entries.end(), settings.begin(), settings.end());
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Waits for the child's exit up to timeoutSeconds; false on timeout.
bool AwaitExit(pid_t pid, double timeoutSeconds)
{
    // Through syscall: this glibc's <sys/pidfd.h> declares pidfd_open without C linkage.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        return true; // wait4 alone then, without a timeout
    }
    pollfd exited{pidfd, POLLIN, 0};
    const int ready = poll(&exited, 1, static_cast<int>(timeoutSeconds * 1000));
    close(pidfd);
    return ready != 0;
}

} // namespace

ChildRun RunChild(const ChildLaunch& launch)
{
    ChildRun run;
    std::vector<std::string> arguments = launch.arguments;
    std::vector<std::string> environment = Environment(launch.settings);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!launch.workingFolder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, launch.workingFolder.c_str());
    }

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failure = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        return run;
    }
    run.started = true;
    if (!AwaitExit(pid, launch.timeoutSeconds)) {
        run.timedOut = true;
        kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMebibytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss counts kibibytes
    if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    }
    return run;
}

std::string FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

} // namespace corvane::bench
