#pragma once

#include "pcm/Result.h"

#include <memory>

namespace pcm {

class PullStreamImpl;

// Plays what its RenderSource renders, period by period, while started.
class PullStream {
public:
    explicit PullStream(std::unique_ptr<PullStreamImpl> impl);
    ~PullStream();
    PullStream(const PullStream&) = delete;
    PullStream& operator=(const PullStream&) = delete;

    Result Start();
    // When Stop returns, Render is not running and is not called again until Start.
    Result Stop();
    // The source has something new after it rested: its device is topped up
    // period by period again at once, not at the end of the rest's sleep.
    void Wake();

private:
    std::unique_ptr<PullStreamImpl> impl_;
};

}  // namespace pcm
