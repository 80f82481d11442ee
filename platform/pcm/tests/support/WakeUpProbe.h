#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace pcm_test {

// A stall of the machine, on the steady clock (nanoseconds): a thread of the test's own
// woke late by late, held up somewhere between from and to (from its last wake-up to the
// moment it woke). A stall that overlaps a stretch may have held up a thread of the code
// under test in it by about as much.
struct Stall {
    int64_t from = 0;
    int64_t to = 0;
    int64_t late = 0;
    // Of late, how long the probe stood ready to run while the system ran other tasks on
    // its processor (the kernel's run delay of the thread); the rest the machine took from
    // the probe itself (a virtual machine's host, most often). Printed with a failure.
    int64_t waited = 0;
};

// Threads of normal priority, one held to each processor this process may run on, that ask
// to wake every 2 ms while the probe lives and keep each wake-up that came more than
// kStall after its time, with its time: the machine holding up such threads (the ones that
// send MIDI messages, feed the sound device, fade, stop and feed sound effects, where no
// raised priority is granted), seen apart from anything the code measured does. Waking
// that often, a probe is held up by a stall of the machine that holds up another thread by
// more than 2 ms; and as a virtual machine's host may pause one of its processors alone,
// every processor has its own.
class WakeUpProbe {
public:
    WakeUpProbe();
    ~WakeUpProbe();
    WakeUpProbe(const WakeUpProbe&) = delete;
    WakeUpProbe& operator=(const WakeUpProbe&) = delete;

    // The most any wake-up so far came after its time (nanoseconds).
    int64_t Latest() const { return latest_.load(); }
    // The stalls seen so far, in the order they ended.
    std::vector<Stall> Stalls() const;

    // How often a probe asks to wake: a stall of the machine of d holds a probe up at
    // least d less this.
    static constexpr int64_t kPeriod = 2000000;
    // A wake-up this much after its time is a stall of the machine; shorter ones are
    // what every thread meets, and what the code under test absorbs.
    static constexpr int64_t kStall = 5000000;

private:
    void Run_(int processor);

    std::atomic<bool> stop_{false};
    std::atomic<int64_t> latest_{0};
    mutable std::mutex mutex_;
    std::vector<Stall> stalls_;
    std::vector<std::thread> threads_;
};

}  // namespace pcm_test
