// What gui tests share: commands that act as the user (xdotool, screenshots) running beside
// the message loop, pumping the loop until something holds, and reading screenshots kept in
// gui-artifacts/ beside the test.
#pragma once

#include "platform/win32.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace corvane::testing {

// A shell command running beside the message loop; killed if still running when destroyed.
class UserCommand {
public:
    explicit UserCommand(const std::string& command);
    ~UserCommand();
    UserCommand(const UserCommand&) = delete;
    UserCommand& operator=(const UserCommand&) = delete;

    bool Done();
    int exitCode = -1;

private:
    pid_t pid = -1;
    bool finished = false;
};

// Dispatches messages until `done` holds; false on timeout.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Dispatches messages for a while.
void PumpFor(std::chrono::milliseconds duration);
// Runs a user command and dispatches messages until it has ended and `until` holds.
bool RunUser(
    const std::string& command, const std::function<bool()>& until = [] { return true; });

// gui-artifacts/<name> in the working folder, made on first use.
std::string ArtifactPath(const char* name);
// "x y", as xdotool takes a point.
std::string Point(LONG x, LONG y);
// A screenshot pixel as "r g b".
std::string ScreenPixel(const std::string& shot, LONG x, LONG y);

} // namespace corvane::testing
