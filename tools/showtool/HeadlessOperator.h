#pragma once

#include "vell_core/EventObserver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class Interface;

namespace sys {
class Parker;
class VirtualClock;
} // namespace sys

namespace showtool {

// A person at the console of a headless play, acting through the facade calls the window
// uses. While the player has announced a wait (a caesura, a vamp or a fermata) it looks
// at the player every 10 ms of virtual time on a thread that takes part in the virtual
// clock, and sleeps otherwise; a wait counts from the instant the player announced it,
// so what it does falls on the same instant in every run.
//
// Automatic: a caesura's hold is continued after the hold time, an open vamp (one that
// loops until the operator lets it go) is let go during its first pass so that it plays
// once, and a fermata is left after the hold time; each action is one line on standard
// error. None: nothing is done, and a wait longer than the longest one allowed gives up.
// Nothing is done once the song has ended.
class HeadlessOperator {
public:
    enum class Mode { Automatic, None };
    struct Options {
        Mode mode = Mode::Automatic;
        int64_t hold = 0;        // nanoseconds of virtual time
        int64_t longestWait = 0; // nanoseconds of virtual time
    };

    // show and clock must outlive the operator. songEnded is asked at each look; giveUp is
    // called once, on the operator's thread, with the reason, when it gives up.
    HeadlessOperator(Interface& show, sys::VirtualClock& clock, Options options, std::function<bool()> songEnded,
                     std::function<void(const std::string&)> giveUp);
    // Stops looking; the operator leaves the clock.
    ~HeadlessOperator();
    HeadlessOperator(const HeadlessOperator&) = delete;
    HeadlessOperator& operator=(const HeadlessOperator&) = delete;

private:
    // A wait for the operator: where, and since when.
    struct Wait {
        uint32_t tick = 0;
        int64_t since = 0;
    };

    static void Receive_(int id, int value, const char* text, void* context);
    // With mutex_ held.
    bool WaitPending_() const;
    bool OpenVamp_();
    void Run_();
    void Look_(int64_t now);
    // Automatic: acts on a wait that has lasted hold, and says so; true when it acted.
    // None: gives up on a wait that has lasted longer than the longest allowed.
    bool Attend_(const Wait& wait, int64_t now, int64_t hold, const char* action, const std::function<void()>& act);
    // "<bar>:<beat>" at the tick in the current song.
    std::string BarBeat_(uint32_t tick);

    Interface& show_;
    sys::VirtualClock& clock_;
    const Options options_;
    std::function<bool()> songEnded_;
    std::function<void(const std::string&)> giveUp_;
    std::unique_ptr<sys::Parker> parker_;

    // Set by the player's announcements, on the threads that send them.
    std::mutex mutex_;
    std::optional<Wait> caesura_;
    std::optional<int64_t> vampOnSince_; // a vamp or a fermata
    bool stopping_ = false;

    bool gaveUp_ = false;
    std::thread thread_;
    // Last: the subscription ends first on destruction.
    notify::EventObserver observer_;
};

} // namespace showtool
