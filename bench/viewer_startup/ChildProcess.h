// Runs another program to its end and measures it the way a user meets it: the wall time
// from spawn to exit and the most memory it held resident.
#pragma once

#include <string>
#include <vector>

namespace corvane::bench {

struct ChildLaunch {
    std::vector<std::string> arguments; // the program's path first
    std::string workingFolder;          // empty: the bench's own
    std::vector<std::string> settings;  // NAME=value entries added to the bench's environment
    double timeoutSeconds = 60;
};

struct ChildRun {
    bool started = false;
    bool timedOut = false;
    int exitStatus = -1; // the status passed to exit, or -1 after a signal or a failed start
    double wallSeconds = 0;
    double peakMebibytes = 0; // maximum resident set of the process and the children it waited for
    bool Succeeded() const { return started && !timedOut && exitStatus == 0; }
};

// Spawns the program with standard output thrown away (standard error stays the bench's)
// and waits for it; a program still running after timeoutSeconds is killed.
ChildRun RunChild(const ChildLaunch& launch);

// The path of an executable named name on PATH, or empty.
std::string FindOnPath(const std::string& name);

} // namespace corvane::bench
