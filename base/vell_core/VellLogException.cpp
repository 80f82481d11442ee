/*
 * Writes one log entry with time, thread name, source position and text, first to standard error
 * and then to the log file if a path is set. The entry is built once, so both places get the same
 * line. Nothing is thrown to the caller.
 */
#include "vell_core/VellLogException.h"

#include "kit/ThreadExceptionLog.h"
#include "kit/ThreadNames.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

std::mutex& LogFileMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own buffer, so threads logging at once do not share one.
    localtime_r(&now, &local);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

// One write per line, so concurrent lines do not mix; a failure has nowhere to go.
void WriteLine(int fd, const std::string& line)
{
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(fd, line.data() + done, line.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A write may take only part of the line; the loop goes on from there.
        done += static_cast<size_t>(written);
    }
}

} // namespace

void VellLogException(std::string_view text, std::string_view file, int line) noexcept
{
    try {
        std::string thread = kit::threadNames.GetNameOfCurrentThread();
        if (thread.empty())
            thread = "unnamed";
        std::string entry = Now();
        entry.append(" [").append(thread).append("] ");
        entry.append(file).append(":").append(std::to_string(line)).append(": ");
        entry.append(text).append("\n");

        WriteLine(STDERR_FILENO, entry);

        const std::string path = kit::GetThreadExceptionLogPath();
        if (path.empty())
            return;
        // Held from open to close, so entries from several threads reach the file one at a time.
        std::lock_guard<std::mutex> lock(LogFileMutex());
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        WriteLine(fd, entry);
        ::close(fd);
    } catch (...) {
        // Out of memory while logging: the log is lost, the caller goes on.
    }
}
