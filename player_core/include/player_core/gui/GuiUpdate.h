#pragma once

#include "player_core/gui/FutureStatusFlowControlUpdates.h"

#include "vell_midi/HowToPlay.h"

#include "kit/RecursiveMutex.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class Player;

namespace CL {
class SongLog;
}
namespace TL {
class Timeline;
}

namespace gui {

// Carries the playback position and what derives from it to the user interface: a
// display copy of the position model that follows the ticks the output reports (with a
// filter that hides reports from before a seek), and the flow-control statuses queued
// for the tick at which the playhead shows them. One instance serves the process
// (SetGuiUpdate). Lock order: the flow control's lock, then mutex_, then the status
// queue's mutex; mutex_ is never held while the flow control's lock is taken.
//
// Two threads: "GuiUpdate" runs one pass per request (a request made during a pass
// gives exactly one more), and "update_generator", once started, requests a pass every
// interval while the feed is not paused. A subclass whose tick source uses its own
// members calls Quit at the start of its own destructor: this destructor runs after
// those members are gone.
class GuiUpdate {
public:
    // Stores a tick through its argument and returns true when the output has a position.
    using NextTickIndexFunction = std::function<bool(uint32_t* tick)>;

    // Starts the feed thread.
    GuiUpdate(Player& player, NextTickIndexFunction nextTickIndex);
    // Quits.
    virtual ~GuiUpdate();
    GuiUpdate(const GuiUpdate&) = delete;
    GuiUpdate& operator=(const GuiUpdate&) = delete;

    // Reset, then the position at tick with everything sent again on the next pass.
    virtual void ResetAndSeekToTickIndex(uint32_t tick);
    virtual void Reset();
    // Moves to tick and filters out the output's reports until one follows the seek.
    virtual void Seek(uint32_t tick);

    uint32_t GetTickIndex();
    kit::RecursiveMutex& GetMutex() { return mutex_; }
    void SetData(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter);
    void AddFutureStatusFlowControl(const std::string& type, int count, uint32_t tick);

    // Requests a pass of the feed.
    void SendGuiUpdate();
    // Queues a tick that the output reached, then requests a pass.
    void SendGuiUpdateWithTickIndex(uint32_t tick);
    // The same without a "Caesura" status queued at tick.
    void SendGuiUpdateWithoutCaesura(uint32_t tick);
    // Requests a pass at the current position.
    void UpdateOnce();
    // Whether UpdateOnce was requested since the last call; clears the request.
    bool UseCurrentPosition();
    // Sends every value once, changed or not, on the calling thread.
    void UpdateAll();
    void Pause();
    void Unpause();
    // The generator's period: seconds rounded to whole milliseconds, at least 1 (0
    // would make it spin).
    void SetInterval(double seconds);
    // Starts the generator; later calls, and calls after Quit, do nothing.
    void StartUpdateGenerator();
    // Both threads end soon; Quit still joins them.
    void PrepareForExit();
    // Ends both threads and joins them; a second call returns at once. Not to be
    // called holding mutex_ (a pass in flight needs it) nor on one of the feed's own
    // threads (it would join itself).
    void Quit();

protected:
    enum class Mode {
        Threaded,
        // No thread at all: the owner runs RunPass_ itself, so what it sees is
        // deterministic.
        Manual,
    };
    GuiUpdate(Player& player, NextTickIndexFunction nextTickIndex, Mode mode);

    // One pass of the feed: the current position, what changed sent under mutex_,
    // then the queued statuses up to the position, which it returns.
    uint32_t RunPass_();
    // The position the output reports, through the seek filter, with the display model
    // moved there; the current tick when the output reports none.
    uint32_t AdvanceToCurrentPosition();
    // The seek filter: takes a reported tick unless a pending seek hides it, or
    // a seek or reset came after the tick was read (positionEpoch_ is no longer epoch).
    uint32_t SetTickIndex_(uint32_t tick, uint64_t epoch);
    bool GetIsPaused() const { return paused_.load(); }
    // The generator's pause between requests; Quit ends it early.
    void Sleep();
    // Sends the queued statuses up to tick; the last step of every pass.
    void SendStatusesUntil(uint32_t tick);
    // Whether a pass was requested since the last call; clears the request.
    bool TakeUpdateRequest();

    kit::RecursiveMutex mutex_;
    Player& player_;
    NextTickIndexFunction nextTickIndex_;
    vell_midi::HowToPlay howToPlay_;
    // Atomic: a subclass's tick source reads it without mutex_.
    std::atomic<uint32_t> tickIndex_{0};
    uint32_t previousTickIndex_ = 0;
    bool seekForward_ = false;
    bool seekPending_ = false;
    bool sendAll_ = false;
    bool useCurrentPosition_ = false;
    // Counts the seeks and resets: a position the tick source read before one of
    // them is older than the position it set, and must not replace it.
    uint64_t positionEpoch_ = 0;
    std::deque<uint32_t> tickQueue_;
    std::condition_variable unpaused_;
    std::mutex unpausedMutex_;
    std::condition_variable updateRequested_;
    std::mutex updateMutex_;
    bool updatePending_ = false; // under updateMutex_
    std::atomic<int> intervalMs_{33};
    std::atomic<bool> paused_{true};
    std::atomic<bool> shouldRun_{true};
    FutureStatusFlowControlUpdates futureStatuses_;

private:
    bool GetShouldRun() const { return shouldRun_.load(); }
    // Clears shouldRun_ and wakes both threads' waits.
    void StopRunning_();
    void RunLoop();
    void UpdateGeneratorRunLoop();
    // Aborts, in builds with lock checks, when Quit is called where it cannot work.
    void ExpectQuitAllowed_() const;

    const Mode mode_;
    // Serialises starting and joining the threads.
    std::mutex threadsMutex_;
    bool generatorStarted_ = false; // under threadsMutex_
    std::thread feedThread_;
    std::thread generatorThread_;
};

} // namespace gui
