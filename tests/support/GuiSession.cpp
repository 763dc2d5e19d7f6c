// User commands, message pumping and screenshot reading for gui tests.
#include "tests/support/GuiSession.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <thread>

// Runs shell commands as child processes while the calling thread keeps dispatching window
// messages, so a window under test can react to what a command does. RunUser joins the two parts:
// it starts a UserCommand and pumps until the child has ended and the caller's condition holds.
// The child inherits the test's environment through environ.
extern char** environ;

namespace corvane::testing {

UserCommand::UserCommand(const std::string& command)
{
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        // With no child to wait for, Done answers true at once and exitCode stays -1.
        pid = -1;
    }
}

UserCommand::~UserCommand()
{
    // Done collects a child that has already ended, so the kill goes only to one still running;
    // the wait afterwards leaves no zombie.
    if (pid > 0 && !Done()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool UserCommand::Done()
{
    // A collected pid must not be waited for again.
    if (pid <= 0 || finished) {
        return true;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        finished = true;
        // A command ended by a signal has no exit status and reports -1.
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return finished;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Asked only once the queue is empty, so the condition sees the effect of the messages
        // dispatched.
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void PumpFor(std::chrono::milliseconds duration)
{
    PumpUntil([] { return false; }, duration);
}

bool RunUser(const std::string& command, const std::function<bool()>& until)
{
    UserCommand user(command);
    // The condition is not asked before the command has ended. On timeout, leaving this function
    // destroys the command and so kills it.
    return PumpUntil([&] { return user.Done() && until(); });
}

std::string ArtifactPath(const char* name)
{
    std::filesystem::create_directories("gui-artifacts");
    return (std::filesystem::current_path() / "gui-artifacts" / name).string();
}

std::string Point(LONG x, LONG y) { return std::to_string(x) + " " + std::to_string(y); }

std::string ScreenPixel(const std::string& shot, LONG x, LONG y)
{
    const std::string command = "convert '" + shot + "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                                " -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:";
    FILE* pipe = popen(command.c_str(), "r");
    char text[64] = {};
    if (pipe != nullptr) {
        // Without output from convert the result is an empty string.
        if (std::fgets(text, sizeof text, pipe) == nullptr) {
            text[0] = '\0';
        }
        pclose(pipe);
    }
    return text;
}

} // namespace corvane::testing
