/*
 * Runs other programs and measures what they cost. Spawn does the fork and exec for both
 * RunProgram, which waits for the end, and Started, which keeps the process running and reaps it
 * in its destructor. TimeInTurns builds on RunProgram and hands its wall-clock times to Median. A
 * program that cannot be executed shows up as exit status 127, not as an exception.
 */
#include "Processes.h"

#include "BenchReport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench {
namespace {

pid_t Spawn(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
            const std::string& standardError)
{
    std::vector<char*> arguments;
    // The pointers lead into command's own strings, which must stay unchanged until execvp; the
    // cast only fits its parameter type. The list is built before the fork and ends in a null
    // pointer, as execvp requires.
    for (const std::string& part : command)
        arguments.push_back(const_cast<char*>(part.c_str()));
    arguments.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        // Set in the child's copy of the environment, so the parent's stays as it was. A PATH
        // given here also steers the search of execvp.
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        const int error = open(standardError.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, STDOUT_FILENO);
        // Standard error falls back to /dev/null when its file cannot be opened.
        dup2(error < 0 ? null : error, STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        // Reached only when execvp fails. _exit skips the exit handlers and the output buffers
        // copied from the parent, which would otherwise be flushed twice.
        _exit(127);
    }
    return pid;
}

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

Medians TimeInTurns(const std::vector<std::string>& ours, const std::vector<std::string>& reference, int runs,
                    const std::string& what)
{
    std::vector<double> oursSeconds;
    std::vector<double> referenceSeconds;
    std::vector<double> ratios;
    // Pair 0 is the warm-up: 21 runs make 22 pairs, of which 21 count. With runs at 0 nothing is
    // collected and Median throws.
    for (int run = 0; run <= runs; ++run) {
        // Which side goes first changes every pair, so that neither gains from going first.
        const bool oursFirst = run % 2 == 0;
        const Finished first = RunProgram(oursFirst ? ours : reference);
        const Finished second = RunProgram(oursFirst ? reference : ours);
        const Finished& a = oursFirst ? first : second;
        const Finished& b = oursFirst ? second : first;
        // Checked for the warm-up pair too, so a broken command stops the benchmark early.
        if (a.status != 0 || b.status != 0)
            throw std::runtime_error(what + " failed");
        if (run > 0) {
            oursSeconds.push_back(a.seconds);
            referenceSeconds.push_back(b.seconds);
            ratios.push_back(a.seconds / b.seconds);
        }
    }
    // The third figure is the median of the ratios, which can differ from the ratio of the two
    // medians.
    return {Median(oursSeconds), Median(referenceSeconds), Median(ratios)};
}

Finished RunProgram(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment)
{
    // Taken before the fork, so the wall-clock time includes creating the process.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(command, environment, "/dev/null");
    int status = 0;
    rusage usage{};
    // wait4 rather than waitpid, as it also gives the resource usage of this one child.
    if (wait4(pid, &status, 0, &usage) != pid)
        throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
    Finished finished;
    finished.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    finished.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    // A program ended by a signal has no exit status and gives -1, which callers treat as a
    // failure like any other nonzero value.
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

// Returns right after the fork, so the program may not be ready yet. When the fork fails, Spawn
// throws and the destructor does not run.
Started::Started(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
                 const std::string& standardError)
    : pid_(Spawn(command, environment, standardError))
{
}

Started::~Started()
{
    kill(pid_, SIGTERM);
    // Up to 100 waits of 50 ms give the program about 5 seconds to end by itself. waitpid returns
    // 0 while it still runs, and the pid once it is reaped.
    for (int waited = 0; waited < 100; ++waited) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid_, SIGKILL);
    // May block, as SIGKILL cannot be caught or ignored.
    waitpid(pid_, nullptr, 0);
}

double Started::CpuSeconds() const
{
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    // The fields after the command name, which is in parentheses and may hold blanks.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0.0;
    // The first field after the name is number 3 of the line; 14 and 15 are the user and system
    // time in clock ticks. At 100 ticks a second, 200 and 50 ticks give 2.5 seconds.
    for (int index = 3; fields >> field; ++index) {
        if (index == 14 || index == 15)
            ticks += std::stod(field);
        if (index == 15)
            break;
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Started::StatusBytes(const std::string& field) const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    // The colon keeps a field from matching a longer name that starts the same way.
    const std::string label = field + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, label.size(), label) != 0)
            continue;
        // "VmRSS:\t  115204 kB"
        return std::stod(line.substr(label.size())) * 1024.0;
    }
    return 0.0;
}

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the six X in place, so the string must be writable, and it holds the real
    // path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code remove_all reports failures there instead of throwing out of a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool SameBytes(const std::string& left, const std::string& right)
{
    std::ifstream a(left, std::ios::binary);
    std::ifstream b(right, std::ios::binary);
    if (!a || !b)
        return false;
    // Both ends are given, so files of different length compare unequal even when one begins with
    // the whole of the other.
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

} // namespace bench
