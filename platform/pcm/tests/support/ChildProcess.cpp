/*
 * Runs one program per ChildProcess object with fork and execve, and collects its exit status with
 * waitpid. Whatever allocates memory or may throw is done before the fork, so the child only has
 * to redirect its output and exec. Ended is the one place that polls, and it caches the status;
 * Wait repeats it until a deadline, and End and the destructor build on both.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace pcm_test {
namespace {

// The pointers lead into the strings of texts, which must outlive them and stay unchanged until
// the exec. The null at the end is what execve stops at.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Between fork and exec only async-signal-safe calls are made.
[[noreturn]] void RunChild(char* const* argv, char* const* envp, int out, int err, pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come, so the child checks
    // and leaves by itself.
    if (::getppid() != parent)
        ::_exit(127);
    // The copies made by dup2 stay open across exec, while the O_CLOEXEC originals close.
    if (::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0)
        ::_exit(127);
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

// An output file, emptied before the program starts: what is in it once the
// constructor has returned was written by this run, never by an earlier one.
int OpenOutput(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    return fd;
}

// Searches the PATH given to the child, not the test's own; the last PATH entry wins. execve does
// no search itself.
std::string FindProgram(const std::string& name, const std::vector<std::string>& environment)
{
    if (name.find('/') != std::string::npos)
        return name;
    std::string path = "/usr/bin:/bin";
    for (const std::string& entry : environment) {
        if (entry.compare(0, 5, "PATH=") == 0)
            path = entry.substr(5);
    }
    for (size_t start = 0; start <= path.size();) {
        // With "/usr/bin:/bin" the ends are 8 and 13; the next start, 14, is past the size and
        // stops the loop.
        const size_t end = std::min(path.find(':', start), path.size());
        const std::string candidate = path.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    throw std::runtime_error("the program " + name + " is not installed");
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::string& outPath, const std::string& errPath)
{
    std::vector<std::string> arguments = argv;
    arguments.at(0) = FindProgram(argv.at(0), environment);
    std::vector<std::string> variables = environment;
    std::vector<char*> argp = Pointers(arguments);
    std::vector<char*> envp = Pointers(variables);
    const int out = OpenOutput(outPath.empty() ? "/dev/null" : outPath);
    int err = -1;
    try {
        err = OpenOutput(errPath.empty() ? "/dev/null" : errPath);
    } catch (...) {
        ::close(out);
        // The destructor does not run for a constructor that throws, so out is closed here.
        throw;
    }
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0)
        RunChild(argp.data(), envp.data(), out, err, parent);
    // Saved at once, because the close calls may overwrite errno.
    const int forkError = errno;
    ::close(out);
    ::close(err);
    if (pid_ < 0)
        throw std::runtime_error(std::string("cannot start ") + argv[0] + ": " + std::strerror(forkError));
}

ChildProcess::~ChildProcess()
{
    End();
}

bool ChildProcess::Ended(int* status)
{
    // A child can be reaped only once, after which its id may be reused; later calls answer from
    // the cached status.
    if (!reaped_) {
        int raw = 0;
        const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        }
    }
    if (reaped_ && status != nullptr)
        *status = status_;
    return reaped_;
}

int ChildProcess::Wait(double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Ended() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return reaped_ ? status_ : -1;
}

void ChildProcess::End()
{
    if (pid_ <= 0 || Ended())
        return;
    ::kill(pid_, SIGTERM);
    // Wait also returns -1 for a program killed by a signal, so reaped_ tells that from a timeout.
    if (Wait(1.0) == -1 && !reaped_) {
        ::kill(pid_, SIGKILL);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        reaped_ = true;
    }
}

int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment, double seconds)
{
    // On a timeout the destructor ends the program before this returns.
    ChildProcess child(argv, environment, "", "");
    return child.Wait(seconds);
}

}  // namespace pcm_test
