#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vell::networking {

// What the program learns of a download while it runs. One object is shared by every
// progress object and download thread of a job, so the members are called from the job
// thread (statusChanged, totalBytes) and from the download threads (downloadFailed,
// fileProgress). Every member this library calls must be set: an empty one throws
// std::bad_function_call.
struct DownloadCallbacks {
    std::function<void(std::string text)> statusChanged;
    std::function<void(std::string text)> downloadFailed;
    std::function<void(std::string name, uint64_t received, uint64_t total)> fileProgress;
    std::function<void(long total)> totalBytes;
    std::function<void(std::string text)> extraText; // for the program's own use
};

} // namespace vell::networking
