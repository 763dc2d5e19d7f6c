// A virtual X display of the benchmark's own for a peer program that cannot render
// without one, started once so that no measured run pays for the server's start.
#pragma once

#include <sys/types.h>

#include <string>

namespace corvane::bench {

class XvfbServer {
public:
    // Starts Xvfb on a free display number; Display() is empty when it could not start.
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The value for DISPLAY, such as ":1".
    const std::string& Display() const { return display; }

private:
    pid_t pid = 0;
    std::string display;
};

} // namespace corvane::bench
