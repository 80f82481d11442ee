#pragma once

#include "player_core/CaesuraCounter.h"
#include "player_core/CountdownCaesura.h"
#include "player_core/FindNextControlEventResult.h"
#include "player_core/LoopEventList.h"
#include "player_core/PlayerOscCallback.h"

#include "vell_midi/HowToPlay.h"
#include "vell_midi/TimeCodeConverter.h"

#include "vell_core/SongLog.h"
#include "vell_core/Fermata.h"
#include "vell_core/Osc.h"
#include "kit/LockInterface.h"
#include "kit/RecursiveMutex.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ActiveSongNumber;

namespace vell_midi {
class ShowData;
class SongData;
} // namespace vell_midi

// The flow control of the one song a player has loaded: where playback goes next. It
// turns the song's change log into a tick-indexed map of control events and answers
// the output thread's two questions (how far it may advance before something happens,
// and whether to jump back at the end of a loop); it keeps the flow-control statuses
// for the user interface, the operator's Continue, seeks, caesuras, OSC events and the
// volume automation.
//
// Locking: flowLock_ guards the flow state. It is released, fully, around every call
// out of the flow control (the GUI feed, the callback dispatcher, the status and
// caesura passes, and the operations that call out themselves), so no caller may hold
// it when calling an operation that calls out. seekLock_ is taken only together with
// flowLock_ (std::lock) or before it. Ticks that are read without the lock are atomics.
class ShowControl {
public:
    ShowControl(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData);
    virtual ~ShowControl();
    ShowControl(const ShowControl&) = delete;
    ShowControl& operator=(const ShowControl&) = delete;

    // ResetControlVariables, a seek to the start, ResetGuiUpdate; the seek's result.
    virtual bool FullReset();
    virtual bool GetConductorMode();
    virtual uint32_t GetEndTickIndex();
    virtual uint32_t GetStartTickIndex();
    // Loads the active song: its song data, start and end, and its song log.
    virtual void LoadSong();
    // Reloads the song log after an edit.
    virtual void NotifyNewChangeLog();
    // The output has stopped at the pending caesura.
    virtual void OnCaesuraStop();
    // The GUI feed back to the later of the last seek and the song's start.
    virtual void ResetGuiUpdate();
    // True when tick lies inside a cut: then the cut's end goes out on internal_cut
    // (the player seeks there) and the position does not change here.
    virtual bool Seek(uint32_t tick);
    // The change log's gain at tick while OSC processing is on; 1.0 otherwise.
    virtual double VolumeAtTick(const std::string& songNumber, uint32_t tick);
    virtual double VolumeAtTick(uint32_t tick);
    virtual void ReceivedSeekFromUser();

    // The operator's Continue: leave the fermata or vamp, or drop a queued caesura.
    void FlowControlExit();
    // Sends the vamp indicator and queues the flow-control status at the current tick.
    void CheckForRemainingVampRepeatOrFermata();
    // The start of the open vamp (one that loops until the operator lets it go) the flow
    // control is in and that is not let go yet; none outside such a vamp.
    std::optional<uint32_t> GetOpenVampStart();
    // Inside a fermata, which the operator's Continue leaves.
    bool GetFermata();
    // Loops back, or ends the loop, when the first loop ends at the current tick.
    void ProcessLoopEventsAtCurrentTickIndex();
    uint32_t GetTickIndex() const { return tickIndex_; }
    uint32_t GetLastSeekTickIndex();
    bool GetJump();
    bool GetJumpForVampRepeatOrCut();
    void ClearJump();
    bool GetFermataCanceledCaesura();
    void ClearFermataCanceledCaesura();
    // Stores the attacca state in the change log (0 none, 1 attacca, 2 skipped song).
    void SetAttaccaState(const std::string& songNumber, unsigned char state);
    bool SongIsAttacca(const std::string& songNumber);
    bool SongIsNotSkip(const std::string& songNumber);
    double ConvertTickIndexToSeconds(uint32_t tick);
    std::pair<double, double> GetTimeCodeSecondsPair(uint32_t tick);
    void LoadNewChangeLog();

    // Caesuras.
    bool HasPendingCaesura();
    uint32_t GetCaesuraTickIndex() const { return caesuraTickIndex_; }
    // Forgets the caesuras; keeps the skipped one when tick is its tick.
    void ResetCaesuraState(uint32_t tick);

    // Seeking.
    void SeekLeft();
    // Nothing happens when there is no marker after the playhead.
    void SeekRight();
    // The previous marker, or the one before it within 960 ticks after a marker.
    uint32_t GetSeekLeft();
    // The next marker after the playhead; vell_ext::NoNextMarker when there is none.
    uint32_t GetSeekRight();
    // HowToPlay::SongEnd when there is no measure after the playhead.
    uint32_t GetNextMeasureTickIndex();
    // One measure further back within 960 ticks after a measure start;
    // HowToPlay::SongBegin when there is none.
    uint32_t GetPreviousMeasureTickIndex();
    uint32_t GetMinStartTickIndex();
    // For outside code that must not run during a seek.
    kit::RecursiveMutex& GetSeekLock() { return seekLock_; }

    // OSC events and volume automation. An empty callback throws std::invalid_argument.
    void SetOscCallback(std::shared_ptr<vell::PlayerOscCallback> callback);
    std::shared_ptr<vell::PlayerOscCallback> GetOscCallback();
    void DoOscProcessing(bool on) { oscProcessing_ = on; }

protected:
    virtual void ResetControlVariables();
    virtual int GetCaesuraCountdown();
    // The subclass's position model.
    virtual vell_midi::HowToPlay& GetHowToPlay() = 0;
    virtual uint32_t GetFirstCaesuraStackTickIndex();
    virtual void FinishLoadingSongLog_();
    virtual uint32_t GetCaesuraTickIndexAlignedWithClock(uint32_t tick);
    virtual void LoadStartAndEndTickIndices();
    // The caller holds flowLock_ (once) through lock; a subclass may release and retake it.
    virtual void SetJump(uint32_t tick, const kit::LockInterface& lock, bool forLoop);

    // An advance of the output from the current tick, as far as the first loop lets it go.
    struct AdvanceSpan {
        uint32_t stop = 0;   // where the advance stops: the end of a vamp or repeat inside it, else target
        uint32_t target = 0; // where it would go without that loop
    };
    // The caller holds flowLock_ once, through lock. A fermata that ends inside the advance
    // lets go on the way (the lock is released meanwhile, and after a jump the advance
    // counts from the jump's target); a vamp or repeat that ends inside it stops it at its
    // written end, where the next advance loops back or ends the loop. The end is never
    // moved: a loop is known by its change-log event, and a moved copy would count afresh.
    AdvanceSpan LimitAdvanceToLoopEnd(std::unique_lock<kit::RecursiveMutex>& lock, uint32_t advance);
    // One advance search from `from` towards `to` into result_, then the status check.
    void FindNextControlEventOnAdvance(uint32_t from, uint32_t to);
    void DoExpireFermata();
    void DoRepeatOff();
    void SetTickIndex(uint32_t tick) { tickIndex_ = tick; }
    uint32_t GetPreJumpTickIndex() const { return preJumpTickIndex_; }
    uint32_t GetLastJumpTargetTickIndex() const { return lastJumpTargetTickIndex_; }

    bool HasCaesuraAtTickIndex(uint32_t tick);

    // The caller holds flowLock_. Rebuilds the loops and caesuras valid at tick; returns
    // (true, the cut's end) when tick lies inside a cut, else (false, 0).
    std::pair<bool, uint32_t> FindNextControlEventOnSeek(uint32_t tick, bool skipCaesuraAtTick);
    // Like Seek, but steps over cuts itself; returns the tick reached.
    uint32_t RecoverySeek(uint32_t tick);
    // The caller holds flowLock_. Moves without recording a jump.
    void DoSkipAhead(uint32_t tick);
    // A cut starting exactly at tick, with its end stored through cutEnd.
    bool HasCutAtTickIndex(uint32_t tick, uint32_t* cutEnd);

    // Hands every OSC event with from <= tick < to to the OSC callback, in tick order.
    void TriggerOsc_(uint32_t from, uint32_t to, int delay);

    const bool triggerOscEvents_ = true;
    kit::RecursiveMutex flowLock_;
    ActiveSongNumber& activeSongNumber_;
    std::atomic<const vell_midi::SongData*> songData_{nullptr};
    const vell_midi::ShowData& showData_;
    std::atomic<uint32_t> caesuraTickIndex_{0};
    bool caesuraSkipped_ = false;
    LoopEventList loopEvents_;
    std::atomic<uint32_t> tickIndex_{0};
    bool attacca_ = false;
    bool jump_ = false;
    FindNextControlEventResult result_;

private:
    using PairedEventMap = std::map<uint32_t, std::vector<const cmn::VellEvent*>>;
    using FlowLock = std::unique_lock<kit::RecursiveMutex>;

    void DoFindNextControlEventOnAdvance_(uint32_t from, uint32_t to);
    // The caller holds flowLock_; the advance search from a key onwards.
    void SearchFromKey_(FlowLock& lock, uint32_t from, uint32_t to);
    void DoFlowControlExit_();
    // The caller holds flowLock_.
    bool InsertLoopEvent_(const cmn::VellEvent& event);
    void BuildPairedEventMap_(const CL::SongLog& songLog);
    void SetDataOnGuiAndHowToPlay_(const std::string& songNumber, const CL::SongLog& songLog);
    void BuildOscEventStructures_(const CL::SongLog& songLog);

    void SetCaesuraPost_(bool posted);
    bool DetectCaesuraAtTickIndex_(uint32_t tick);
    // The caller holds flowLock_.
    bool AdvanceToCaesura(uint32_t to, int64_t next);
    // The caller holds flowLock_.
    void ExpireOutOfRangeCaesuras(uint32_t tick);
    bool SendCaesuraCount();
    bool SendCounts();

    // The caller holds flowLock_.
    uint32_t FindFirstNonCut_(uint32_t tick);
    // The GUI feed's tick; the flow control's own when no feed is installed.
    uint32_t GetGuiTickIndex_();
    // Queues a status through the GUI feed, if one is installed.
    void QueueStatus_(const std::string& type, int count, uint32_t tick);
    // Called where this thread must not hold flowLock_ at all.
    void ExpectFlowLockReleased_() const;

    CaesuraCounter caesuraCounter_;
    std::deque<CountdownCaesura> caesuraStack_;
    bool caesuraPending_ = false;
    bool caesuraPosted_ = false;
    uint32_t skippedCaesuraTickIndex_ = 0;
    // The tick of the caesura the operator has just resumed from. A caesura without a
    // countdown is keyed by its own tick, so the advance from there would meet it again
    // and hold at once; it is passed instead until the playhead moves elsewhere by a
    // seek or a jump.
    std::optional<uint32_t> resumedCaesuraTickIndex_;
    // A copy of the fermata inserted last: the change log it came from may be replaced
    // while the fermata is active.
    CL::Fermata fermata_;
    // Copies of the song's vamps, repeats, cuts and fermatas, which pairedEventMap_
    // points to: an edit changes the change log in place while the song plays.
    std::vector<std::unique_ptr<cmn::VellEvent>> pairedEvents_;
    PairedEventMap pairedEventMap_;
    // Guards oscEvents_ and oscCallback_; held while an event is handed over, so the
    // replay of queued events keeps its order.
    std::mutex oscMutex_;
    std::vector<CL::Osc> oscEvents_;
    uint32_t lastSeekTickIndex_ = 0;
    std::atomic<uint32_t> preJumpTickIndex_{0};
    std::atomic<uint32_t> lastJumpTargetTickIndex_{0};
    std::shared_ptr<vell::PlayerOscCallback> oscCallback_;
    std::atomic<bool> oscProcessing_{false};
    bool fermataActive_ = false;
    bool fermataCanceledCaesura_ = false;
    bool jumpForVampRepeatOrCut_ = false;
    std::atomic<uint32_t> startTickIndex_{0};
    std::atomic<uint32_t> endTickIndex_{0};
    kit::RecursiveMutex seekLock_;
    vell_midi::TimeCodeConverter timeCodeConverter_;
};
