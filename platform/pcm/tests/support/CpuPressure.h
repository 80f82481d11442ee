#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace pcm_test {

// The system's CPU pressure over a stretch of time: how much of it some task waited for
// a processor, as the kernel counts it in /proc/pressure/cpu ("some ... total=" in
// microseconds). A busy machine shows there whoever keeps it busy.
class CpuPressure {
public:
    // Starts the stretch now.
    explicit CpuPressure(std::string path = "/proc/pressure/cpu");

    // The share of the time since the start in which some task waited, from 0 to 1;
    // 0 when the system does not tell.
    double Share() const;

    // The total time some task waited (microseconds) in a file of that format, if it has one.
    static std::optional<uint64_t> ReadWaited(const std::string& path);

private:
    const std::string path_;
    const std::chrono::steady_clock::time_point started_;
    const std::optional<uint64_t> waitedBefore_;
};

}  // namespace pcm_test
