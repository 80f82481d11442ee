#pragma once

#include "pcm/Underruns.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace pcm {

// Counts the underruns of one device and writes one line to the error log at
// the start of each burst that is heard, so that a device that keeps running dry
// does not flood the log, and one that runs dry while it plays nothing but
// silence (nothing sounds and nothing is queued) does not write at all.
// Recorded on the consumer thread, read from any.
class UnderrunCounter {
public:
    explicit UnderrunCounter(std::string deviceId) : deviceId_(std::move(deviceId)) {}

    // An underrun noticed at time now (nanoseconds on the device's clock) with
    // frames frames of silence.
    void Record(int64_t now, uint64_t frames);
    Underruns Get() const;
    // Whether the device plays anything but silence now; it does until told otherwise.
    void SetSounding(bool sounding);

private:
    const std::string deviceId_;
    mutable std::mutex mutex_;
    Underruns underruns_;
    std::optional<int64_t> last_;
    bool sounding_ = true;
    // The last underrun that was heard.
    std::optional<int64_t> lastHeard_;
};

}  // namespace pcm
