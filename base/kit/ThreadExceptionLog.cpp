#include "kit/ThreadExceptionLog.h"

#include <mutex>

namespace kit {

namespace {

struct LogPath {
    std::mutex mutex;
    std::string path;
};

LogPath& TheLogPath()
{
    static LogPath instance;
    return instance;
}

} // namespace

void SetThreadExceptionLogPath(const std::string& path)
{
    LogPath& log = TheLogPath();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.path = path;
}

std::string GetThreadExceptionLogPath()
{
    LogPath& log = TheLogPath();
    std::lock_guard<std::mutex> lock(log.mutex);
    return log.path;
}

} // namespace kit
