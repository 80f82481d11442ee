#include "kit/ThreadExceptionLog.h"

#include <mutex>

namespace kit {

namespace {

struct LogPath {
    std::mutex mutex;
    std::string path;
};

// Never destroyed: a thread that ends with an exception during the process's exit still
// reads it after the static destructors have run.
LogPath& TheLogPath()
{
    static auto* instance = new LogPath;
    return *instance;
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
