#pragma once

#include <map>
#include <string>
#include <vector>

namespace bench {

// What a finished program cost.
struct Finished {
    int status = -1;         // the exit status; -1 when it did not exit normally
    double seconds = 0.0;    // wall clock, from just before the start to its end
    double cpuSeconds = 0.0; // user and system time of the program and its children
};

// Runs a program (found on PATH when it has no '/') with arguments, its standard output
// and error sent to /dev/null, and extra variables added to the environment; waits.
Finished RunProgram(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment = {});

// The median wall-clock seconds of two programs doing the same work, and the median of
// the ratios of the runs taken in pairs: each of ours against the reference run next to
// it, so that a machine that changes speed during the benchmark (a shared
// virtual machine does) moves both sides of each ratio alike.
struct Medians {
    double ours = 0.0;
    double reference = 0.0;
    double ratio = 0.0;
};

// Runs the two commands in pairs, runs + 1 times each (the first pair only warms the
// caches), ours first in every other pair; a failed run throws, naming what failed.
Medians TimeInTurns(const std::vector<std::string>& ours, const std::vector<std::string>& reference, int runs,
                    const std::string& what);

// A program started in the background; stopped (SIGTERM, then SIGKILL) and reaped when
// this goes.
class Started {
public:
    Started(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
            const std::string& standardError = "/dev/null");
    ~Started();
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    int Pid() const { return pid_; }
    // User and system seconds used so far, from /proc.
    double CpuSeconds() const;
    // A size in bytes from /proc/<pid>/status ("VmRSS", "VmLck"); 0 when it is not there.
    double StatusBytes(const std::string& field) const;

private:
    int pid_ = -1;
};

// A temporary folder, removed with everything in it when this goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// True when the two files hold the same bytes.
bool SameBytes(const std::string& left, const std::string& right);

} // namespace bench
