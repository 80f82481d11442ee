// Seeks, jumps and the neighbouring markers and measures of the flow control.
#include "player_core/ShowControl.h"

#include "player_core/ActiveSongNumber.h"
#include "player_core/gui/GuiUpdateInstance.h"
#include "player_core/vell_ext/Navigation.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CallbackDispatcher.h"
#include "kit/LockCollectionImpl.h"
#include "kit/LockReference.h"
#include "kit/TwoLocks.h"

#include <algorithm>
#include <shared_mutex>

namespace {

constexpr unsigned char kCut = 'B';
constexpr unsigned char kFermata = 'M';
constexpr unsigned char kCaesura = 'N';
// A previous-marker or previous-measure step this close behind the playhead goes one further.
constexpr uint32_t kStepBackWindow = 960;

} // namespace

// Returns true when tick falls inside a cut: the cut's end then goes out through internal_cut and
// no jump is set here. Otherwise the feed and SetJump both get tick, raised to GetStartTickIndex()
// if it lies before that.
bool ShowControl::Seek(uint32_t tick)
{
    ExpectFlowLockReleased_();
    bool inCut = false;
    uint32_t cutEnd = 0;
    {
        kit::LockCollectionImpl locks(flowLock_, seekLock_);
        // A posted caesura is kept for FindNextControlEventOnSeek, which needs it to tell a resume
        // from a fresh seek onto the caesura.
        if (!caesuraPosted_) {
            caesuraPending_ = false;
            caesuraPosted_ = false;
        }
        tick = std::max(tick, GetStartTickIndex());
        lastSeekTickIndex_ = tick;
        if (fermataActive_) {
            // DoExpireFermata runs with both locks given up, so other threads may change the state
            // before they are retaken.
            locks.unlock();
            DoExpireFermata();
            locks.lock();
        }
        loopEvents_.RemoveCanceledEvents();
        loopEvents_.RemoveInactiveEvents(tick);
        ExpireOutOfRangeCaesuras(tick);
        const std::pair<bool, uint32_t> found = FindNextControlEventOnSeek(tick, false);
        inCut = found.first;
        cutEnd = found.second;
        if (!inCut) {
            // The feed's Seek takes the feed's own mutex, so neither lock is held while it is
            // told.
            locks.unlock();
            ExpectFlowLockReleased_();
            if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
                feed->Seek(tick);
            locks.lock();
            SetJump(tick, locks, false);
        }
    }
    if (inCut) {
        // The player seeks to the cut's end on this thread.
        ExpectFlowLockReleased_();
        notify::callbackDispatcher.Notify(notify::names::internal_cut, &cutEnd);
        return true;
    }
    CheckForRemainingVampRepeatOrFermata();
    return false;
}

// Registers the events that cover tick, start included and end excluded: one from 960 to 1920
// covers 960 and 1919 but not 1920. A cut ends the search at once with true and the cut's end, and
// the caller decides how to get there.
std::pair<bool, uint32_t> ShowControl::FindNextControlEventOnSeek(uint32_t tick, bool skipCaesuraAtTick)
{
    // A loop's jump back (skipCaesuraAtTick) leaves it to SetJump.
    if (!skipCaesuraAtTick)
        resumedCaesuraTickIndex_.reset();
    for (auto key = pairedEventMap_.begin(); key != pairedEventMap_.end() && key->first <= tick; ++key) {
        for (const cmn::VellEvent* event : key->second) {
            if (event->end() <= tick)
                continue; // does not cover tick
            const unsigned char code = event->code();
            if (code == kCaesura) {
                const auto& caesura = static_cast<const CountdownCaesura&>(*event);
                // Keeps repeated seeks from stacking the same caesura twice.
                if (std::find(caesuraStack_.begin(), caesuraStack_.end(), caesura) == caesuraStack_.end())
                    caesuraStack_.push_back(caesura);
            } else if (code == kCut) {
                return {true, event->end()};
            } else if (code != kFermata || !fermataActive_) {
                InsertLoopEvent_(*event);
            }
        }
    }
    if (skipCaesuraAtTick || !caesuraCounter_.HasCaesuraAtTickIndex(tick))
        return {false, 0};

    const CountdownCaesura caesura = caesuraCounter_.GetCountdownCaesuraAtTickIndex(tick);
    if (caesuraPosted_) {
        // The output has just stopped here: playback goes on past it.
        caesuraPending_ = false;
        caesuraPosted_ = false;
        if (!caesuraStack_.empty() && caesuraStack_.front() == caesura) {
            caesuraSkipped_ = true;
            skippedCaesuraTickIndex_ = tick;
            caesuraStack_.pop_front();
        }
        // Survives the SetJump that follows with the same tick; a jump to another tick clears it.
        resumedCaesuraTickIndex_ = tick;
    } else {
        // Whatever the loop above stacked, the caesura at tick ends up in front.
        if (caesuraStack_.empty())
            caesuraStack_.push_back(caesura);
        else if (caesuraStack_.front() != caesura)
            caesuraStack_.push_front(caesura);
        caesuraPending_ = true;
        caesuraTickIndex_ = tick;
    }
    return {false, 0};
}

// Unlike Seek, steps over cuts itself instead of notifying, and returns the tick it ended on: with
// a cut from 960 to 1920, asking for 1000 gives 1920.
uint32_t ShowControl::RecoverySeek(uint32_t tick)
{
    ExpectFlowLockReleased_();
    kit::TwoLocks locks(flowLock_, seekLock_);
    FlowLock& flow = locks.First();
    tick = std::max(tick, GetStartTickIndex());
    const uint32_t reached = FindFirstNonCut_(tick);
    lastSeekTickIndex_ = reached;
    flow.unlock(); // the seek lock stays held
    ExpectFlowLockReleased_();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->Seek(reached);
    flow.lock();
    {
        kit::LockReference held(flow);
        SetJump(reached, held, false);
    }
    CheckForRemainingVampRepeatOrFermata();
    return reached;
}

// The unnamed lock parameter is not used; it makes callers show the lock they hold.
void ShowControl::SetJump(uint32_t tick, const kit::LockInterface&, bool forLoop)
{
    if (tick != resumedCaesuraTickIndex_)
        resumedCaesuraTickIndex_.reset();
    // Has to be read before tickIndex_ is overwritten below.
    preJumpTickIndex_ = tickIndex_.load();
    jump_ = true;
    jumpForVampRepeatOrCut_ = forLoop;
    tickIndex_ = tick;
    lastJumpTargetTickIndex_ = tick;
    GetHowToPlay().MoveToTickIndex(tick);
    loopEvents_.RemoveCanceledEventsStartingAfter(tick);
    ExpireOutOfRangeCaesuras(tick);
}

// Moves the position as SetJump does, but leaves jump_, the pre-jump tick and the last jump target
// as they were.
void ShowControl::DoSkipAhead(uint32_t tick)
{
    tickIndex_ = tick;
    GetHowToPlay().MoveToTickIndex(tick);
    loopEvents_.RemoveCanceledEventsStartingAfter(tick);
    ExpireOutOfRangeCaesuras(tick);
}

// Finds a cut that starts exactly at tick, not one that merely covers it: for a cut from 960 to
// 1920, 1000 gives false. cutEnd is written only on true.
bool ShowControl::HasCutAtTickIndex(uint32_t tick, uint32_t* cutEnd)
{
    FlowLock lock(flowLock_);
    const auto key = pairedEventMap_.find(tick);
    if (key == pairedEventMap_.end())
        return false;
    for (const cmn::VellEvent* event : key->second) {
        if (event->code() == kCut) {
            *cutEnd = event->end();
            return true;
        }
    }
    return false;
}

// Follows back-to-back cuts: with one from 960 to 1920 and one from 1920 to 2880, 1000 leads to
// 1920 and then to 2880. The loop ends because a cut is reported only if its end lies past tick,
// so each round moves forward.
uint32_t ShowControl::FindFirstNonCut_(uint32_t tick)
{
    for (;;) {
        const std::pair<bool, uint32_t> found = FindNextControlEventOnSeek(tick, false);
        if (!found.first)
            return tick;
        tick = found.second;
    }
}

void ShowControl::SeekLeft()
{
    Seek(GetSeekLeft());
}

void ShowControl::SeekRight()
{
    uint32_t target = 0;
    // With no next marker the playhead stays where it is.
    try {
        target = GetSeekRight();
    } catch (const vell_ext::NoNextMarker&) {
        return;
    }
    Seek(target);
}

uint32_t ShowControl::GetSeekLeft()
{
    const uint32_t tick = GetGuiTickIndex_();
    FlowLock flow(flowLock_, std::defer_lock);
    CL::ActiveChangeLogShared access(std::defer_lock);
    std::shared_lock<ActiveSongNumber> song(activeSongNumber_, std::defer_lock);
    // std::lock takes the three together without deadlock, whatever order other threads use.
    std::lock(flow, access, song);
    const CL::SongLog& songLog = access.Get().GetSongLog(activeSongNumber_.Get());
    uint32_t marker = vell_ext::get_previous_marker_time(tick, songLog);
    // With the playhead at 5000 and a marker at 4800, the 200 ticks between are under the window,
    // so the search restarts from 4799. A marker at 0 is kept, since marker - 1 would wrap round.
    if (tick - marker < kStepBackWindow && marker > 0)
        marker = vell_ext::get_previous_marker_time(marker - 1, songLog);
    return marker;
}

uint32_t ShowControl::GetSeekRight()
{
    const uint32_t tick = GetGuiTickIndex_();
    CL::ActiveChangeLogShared access(std::defer_lock);
    std::shared_lock<ActiveSongNumber> song(activeSongNumber_, std::defer_lock);
    std::lock(access, song);
    return vell_ext::get_next_marker_time(tick, access.Get().GetSongLog(activeSongNumber_.Get()));
}

uint32_t ShowControl::GetNextMeasureTickIndex()
{
    const uint32_t tick = GetGuiTickIndex_();
    FlowLock lock(flowLock_);
    return GetHowToPlay().GetNextMeasureTickIndex(tick);
}

uint32_t ShowControl::GetPreviousMeasureTickIndex()
{
    const uint32_t tick = GetGuiTickIndex_();
    FlowLock lock(flowLock_);
    uint32_t measure = GetHowToPlay().GetPreviousMeasureTickIndex(tick);
    // Same step back as in GetSeekLeft: at 4000 with a measure at 3840, 160 is under 960, so the
    // search restarts from 3839.
    if (tick - measure < kStepBackWindow && measure > 0)
        measure = GetHowToPlay().GetPreviousMeasureTickIndex(measure - 1);
    return measure;
}

uint32_t ShowControl::GetMinStartTickIndex()
{
    FlowLock lock(flowLock_);
    return GetHowToPlay().RoundDownToNearestClock(GetStartTickIndex());
}
