#pragma once

#include "player_core/gui/FutureStatusFlowControlUpdates.h"

#include "vell_midi/HowToPlay.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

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
class GuiUpdate {
public:
    // Stores a tick through its argument and returns true when the output has a position.
    using NextTickIndexFunction = std::function<bool(uint32_t* tick)>;

    GuiUpdate(Player& player, NextTickIndexFunction nextTickIndex);
    virtual ~GuiUpdate() = default;
    GuiUpdate(const GuiUpdate&) = delete;
    GuiUpdate& operator=(const GuiUpdate&) = delete;

    // Reset, then the position at tick with everything sent again on the next pass.
    virtual void ResetAndSeekToTickIndex(uint32_t tick);
    virtual void Reset();
    // Moves to tick and filters out the output's reports until one follows the seek.
    virtual void Seek(uint32_t tick);

    uint32_t GetTickIndex();
    std::recursive_mutex& GetMutex() { return mutex_; }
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
    void Pause();
    void Unpause();

protected:
    // The position the output reports, through the seek filter, with the display model
    // moved there; the current tick when the output reports none.
    uint32_t AdvanceToCurrentPosition();
    // The seek filter: takes a reported tick unless a pending seek hides it.
    uint32_t SetTickIndex_(uint32_t tick);
    bool GetIsPaused() const { return paused_.load(); }
    // Sends the queued statuses up to tick; the last step of every pass.
    void SendStatusesUntil(uint32_t tick);
    // Whether a pass was requested since the last call; clears the request.
    bool TakeUpdateRequest();

    std::recursive_mutex mutex_;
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
    std::deque<uint32_t> tickQueue_;
    std::condition_variable unpaused_;
    std::mutex unpausedMutex_;
    std::condition_variable updateRequested_;
    std::mutex updateMutex_;
    bool updatePending_ = false; // under updateMutex_
    std::atomic<bool> paused_{true};
    FutureStatusFlowControlUpdates futureStatuses_;
};

} // namespace gui
