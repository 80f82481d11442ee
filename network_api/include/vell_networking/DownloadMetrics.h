#pragma once

#include <cstdint>

namespace vell::networking {

// Counts and times of one transfer; the times are seconds since 1970 UTC with
// millisecond resolution.
struct DownloadMetrics {
    uint64_t callbacks = 0; // progress reports so far
    long bytesReceived = 0; // as last reported
    double startSeconds = 0.0;
    double endSeconds = 0.0;
    double elapsedSeconds = 0.0;
};

} // namespace vell::networking
