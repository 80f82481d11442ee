#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace pcm_test {

// A thread of normal priority that asks to wake every 2 ms while it lives and notes how
// late it woke: the machine holding up such threads (the ones that send MIDI messages,
// feed the sound device, fade, stop and feed sound effects, where no raised priority is
// granted), seen apart from anything the code measured does. Waking that often, it is
// held up by a stall of the machine that holds up another thread by more than 2 ms.
class WakeUpProbe {
public:
    WakeUpProbe();
    ~WakeUpProbe();
    WakeUpProbe(const WakeUpProbe&) = delete;
    WakeUpProbe& operator=(const WakeUpProbe&) = delete;

    // The most any wake-up so far came after its time (nanoseconds).
    int64_t Latest() const { return latest_.load(); }

private:
    void Run_();

    std::atomic<bool> stop_{false};
    std::atomic<int64_t> latest_{0};
    std::thread thread_;
};

}  // namespace pcm_test
