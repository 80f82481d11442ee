#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace pcm_test {

// A program run by the test in an environment of its own, its standard
// output and error going to files (or nowhere, for an empty path). It dies
// with the test's thread that started it, so a crashed test leaves nothing
// behind; otherwise it is ended by its id.
class ChildProcess {
public:
    // Throws std::runtime_error when the program cannot be started.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& outPath, const std::string& errPath);
    // Ends the program if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Whether the program has ended; its exit status is then in status.
    bool Ended(int* status = nullptr);
    // Waits at most seconds for the program to end by itself; its status, or -1.
    int Wait(double seconds);
    // SIGTERM, then SIGKILL when it has not ended within a second; waits for it.
    void End();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
};

// Runs a program to its end (at most seconds) in environment; its exit status, or -1.
int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment, double seconds);

}  // namespace pcm_test
