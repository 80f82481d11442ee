#pragma once

#include "CpuPressure.h"
#include "UndisturbedRun.h"
#include "WakeUpProbe.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pcm_test {

// Watches the machine over one run of a real-time measurement, apart from the code under
// test: a WakeUpProbe, and the system's CPU pressure from the watch's start.
class MachineWatch {
public:
    MachineWatch();

    // What the machine showed up to now, with the recorder's lostSound
    // (SinkCapture::LostSound) when the run recorded.
    Disturbances Seen(const std::string& lostSound = "") const;

private:
    const int64_t origin_;
    WakeUpProbe probe_;
    CpuPressure pressure_;
};

// The steady clock's time now (nanoseconds): the clock of stalls, faults and events.
int64_t SteadyNow();

// Keeps the time of each growth of a count (a device's dry spells, a server's, the lines of
// a log), looking every 10 ms on a thread of its own until Stop: each unit it grew by is
// seen at the time of the look that found it.
class CountWatch {
public:
    explicit CountWatch(std::function<uint64_t()> count);
    ~CountWatch();
    CountWatch(const CountWatch&) = delete;
    CountWatch& operator=(const CountWatch&) = delete;

    // Looks a last time and stops looking; the times at which the count grew since the
    // watch began, one for each unit.
    std::vector<int64_t> Stop();

private:
    void Look_();

    std::function<uint64_t()> count_;
    uint64_t last_ = 0;
    std::vector<int64_t> times_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// How often phrase occurs so far in a file that grows (a log), reading only what was added
// since the last call.
class PhraseCount {
public:
    PhraseCount(std::string path, std::vector<std::string> phrases);
    uint64_t operator()();

private:
    std::string path_;
    std::vector<std::string> phrases_;
    uint64_t offset_ = 0;
    std::string tail_;
    uint64_t count_ = 0;
};

}  // namespace pcm_test
