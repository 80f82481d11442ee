#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace pcm_test {

// Threads of normal priority, one held to each processor this process may run on, that ask
// to wake every 2 ms while the probe lives and note how late they woke: the machine holding
// up such threads (the ones that send MIDI messages, feed the sound device, fade, stop and
// feed sound effects, where no raised priority is granted), seen apart from anything the
// code measured does. Waking that often, a probe is held up by a stall of the machine that
// holds up another thread by more than 2 ms; and as a virtual machine's host may pause one
// of its processors alone, every processor has its own.
class WakeUpProbe {
public:
    WakeUpProbe();
    ~WakeUpProbe();
    WakeUpProbe(const WakeUpProbe&) = delete;
    WakeUpProbe& operator=(const WakeUpProbe&) = delete;

    // The most any wake-up so far came after its time (nanoseconds).
    int64_t Latest() const { return latest_.load(); }

    // How often a probe asks to wake: a stall of the machine of d holds a probe up at
    // least d less this.
    static constexpr int64_t kPeriod = 2000000;

private:
    void Run_(int processor);

    std::atomic<bool> stop_{false};
    std::atomic<int64_t> latest_{0};
    std::vector<std::thread> threads_;
};

}  // namespace pcm_test
