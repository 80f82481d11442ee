/*
 * Decides where playback goes within a song: it loops through vamps and repeats, jumps over cuts,
 * holds fermatas and stops at caesuras. Loading turns the song log into pairedEventMap_, keyed by
 * the tick at which each event becomes relevant. An advance searches that map, moves loops into
 * loopEvents_ and caesuras into caesuraStack_, and leaves its findings in result_. flowLock_
 * guards this state and has to be released before the status calls to the GUI, so methods copy
 * what they need, unlock and then report. LoadSong() must have run before a reload has any effect.
 */
#include "player_core/ShowControl.h"

#include "player_core/ActiveSongNumber.h"
#include "player_core/InitializingOscCallback.h"
#include "player_core/gui/GuiUpdateInstance.h"

#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/GuiDispatcher.h"
#include "vell_core/ShowData.h"
#include "kit/LockReference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <shared_mutex>

namespace {

// Compared with both VellEvent::code() and LoopEvent::type, because InsertLoopEvent_() copies the
// one into the other.
constexpr unsigned char kVamp = '@';
constexpr unsigned char kRepeat = 'A';
constexpr unsigned char kCut = 'B';
constexpr unsigned char kFermata = 'M';
constexpr unsigned char kCaesura = 'N';

} // namespace

ShowControl::ShowControl(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData)
    : activeSongNumber_(activeSongNumber), showData_(showData),
      oscCallback_(std::make_shared<InitializingOscCallback>()), timeCodeConverter_(showData)
{
}

ShowControl::~ShowControl() = default;

bool ShowControl::FullReset()
{
    // Clears the old loops and positions before the seek, so none of them affects the search at
    // the start tick. The GUI feed is reset last, when the seek has fixed the position.
    ResetControlVariables();
    const bool inCut = Seek(GetStartTickIndex());
    ResetGuiUpdate();
    return inCut;
}

bool ShowControl::GetConductorMode()
{
    return false;
}

uint32_t ShowControl::GetEndTickIndex()
{
    return endTickIndex_;
}

uint32_t ShowControl::GetStartTickIndex()
{
    return startTickIndex_;
}

void ShowControl::LoadSong()
{
    {
        // std::lock takes both locks without risk of deadlock, whatever order other threads use.
        // The block ends before FinishLoadingSongLog_(), which locks the same two again together
        // with further ones and must start with none held.
        FlowLock flow(flowLock_, std::defer_lock);
        std::shared_lock<ActiveSongNumber> song(activeSongNumber_, std::defer_lock);
        std::lock(flow, song);
        songData_ = &showData_.GetSongData(activeSongNumber_.Get());
        LoadStartAndEndTickIndices();
    }
    FinishLoadingSongLog_();
}

void ShowControl::NotifyNewChangeLog()
{
    FinishLoadingSongLog_();
}

void ShowControl::LoadNewChangeLog()
{
    FinishLoadingSongLog_();
}

void ShowControl::ResetGuiUpdate()
{
    uint32_t tick = 0;
    {
        FlowLock lock(flowLock_);
        // After ResetControlVariables() the last seek is 0, so for a song that starts at 480 the
        // feed must go to 480 and not to 0.
        tick = std::max(lastSeekTickIndex_, GetStartTickIndex());
    }
    ExpectFlowLockReleased_();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->ResetAndSeekToTickIndex(tick);
}

double ShowControl::VolumeAtTick(const std::string& songNumber, uint32_t tick)
{
    // With OSC processing off, automation from the change log is ignored and the volume stays at
    // full gain.
    if (!oscProcessing_)
        return 1.0;
    CL::ActiveChangeLogShared access;
    return access.Get().VolumeAtTick(songNumber, tick);
}

double ShowControl::VolumeAtTick(uint32_t tick)
{
    const vell_midi::SongData* song = songData_;
    return VolumeAtTick(song == nullptr ? std::string() : song->GetSongNumber(), tick);
}

void ShowControl::ReceivedSeekFromUser() {}

void ShowControl::FlowControlExit()
{
    // A fermata takes precedence over caesuras and vamps. GetFermata() has released the lock again
    // when DoFlowControlExit_() checks for that.
    if (GetFermata()) {
        DoFlowControlExit_();
        return;
    }
    {
        FlowLock lock(flowLock_);
        bool dropped = false;
        // One request undoes one thing, the nearer one. With a vamp ending at 1920, a caesura at
        // 1440 is dropped and the vamp goes on; a caesura at 1920 or later stays and the vamp is
        // canceled.
        if (!caesuraStack_.empty() &&
            (!loopEvents_.GetHasVamp() ||
             caesuraStack_.front().GetTickIndex() < loopEvents_.GetFirstVampLoopEvent().end)) {
            caesuraStack_.pop_front();
            dropped = true;
        }
        // Without a caesura to drop, the vamp plays to its end once more and lets go.
        if (!dropped)
            loopEvents_.CancelVamp();
    }
    CheckForRemainingVampRepeatOrFermata();
}

void ShowControl::CheckForRemainingVampRepeatOrFermata()
{
    ExpectFlowLockReleased_();
    bool vampOrFermata = false;
    {
        FlowLock lock(flowLock_);
        vampOrFermata = loopEvents_.GetHasVampOrFermata();
    }
    if (vampOrFermata)
        notify::guiDispatcher.SendVampOn();
    else
        notify::guiDispatcher.SendVampOff();
    // A caesura at the current tick reports its own status, which the loop status below must not
    // replace.
    if (SendCounts())
        return;

    // Copied once, so that the status is queued for one definite tick even if playback moves on
    // meanwhile.
    const uint32_t tick = tickIndex_;
    std::string type;
    int count = 0;
    {
        FlowLock lock(flowLock_);
        if (!loopEvents_.IsEmpty()) {
            const LoopEvent& first = loopEvents_.GetFirstLoopEvent();
            if (first.type == kVamp) {
                type = "Vamp";
                count = first.count;
            } else if (first.type == kRepeat) {
                type = "Repeat";
                count = first.count;
            } else if (first.type == kFermata) {
                type = "Skip";
            }
        }
    }
    // With no loop left, the empty type and a count of 0 are still queued, so the feed gets an
    // entry for this case too.
    QueueStatus_(type, count, tick);
}

// A loop instead of the recursion of the description: each pass handles the first
// loop that ends at the current tick, until none does.
void ShowControl::ProcessLoopEventsAtCurrentTickIndex()
{
    ExpectFlowLockReleased_();
    for (;;) {
        FlowLock lock(flowLock_);
        if (loopEvents_.IsEmpty())
            return;
        // A reference into loopEvents_, valid only until the lock is released or the list changes.
        // That is why vamp and loopStart are copied before the calls below.
        LoopEvent& first = loopEvents_.GetFirstLoopEvent();
        if (first.end != tickIndex_)
            return;
        if (first.type == kFermata) {
            lock.unlock();
            DoExpireFermata();
            continue;
        }
        // A maxCount of 0 means no limit. With maxCount 2 and count 1, this arrival raises count
        // to 2 and jumps back; at the next one 2 >= 2 ends the loop.
        if (first.maxCount != 0 && first.count >= first.maxCount) {
            const bool vamp = first.type == kVamp;
            lock.unlock();
            if (vamp)
                DoFlowControlExit_();
            else
                DoRepeatOff();
            continue;
        }
        first.count += 1;
        const uint32_t loopStart = first.start;
        FindNextControlEventOnSeek(loopStart, true);
        kit::LockReference held(lock);
        SetJump(loopStart, held, true);
    }
}

uint32_t ShowControl::GetLastSeekTickIndex()
{
    FlowLock lock(flowLock_);
    return lastSeekTickIndex_;
}

bool ShowControl::GetJump()
{
    FlowLock lock(flowLock_);
    return jump_;
}

bool ShowControl::GetJumpForVampRepeatOrCut()
{
    FlowLock lock(flowLock_);
    return jumpForVampRepeatOrCut_;
}

void ShowControl::ClearJump()
{
    FlowLock lock(flowLock_);
    jump_ = false;
    jumpForVampRepeatOrCut_ = false;
}

bool ShowControl::GetFermataCanceledCaesura()
{
    FlowLock lock(flowLock_);
    return fermataCanceledCaesura_;
}

void ShowControl::ClearFermataCanceledCaesura()
{
    FlowLock lock(flowLock_);
    fermataCanceledCaesura_ = false;
}

void ShowControl::SetAttaccaState(const std::string& songNumber, unsigned char state)
{
    {
        // The exclusive access ends with this block, so it is not held while flowLock_ is taken
        // below.
        CL::ActiveChangeLogExclusive access;
        access.Get().GetSongLog(songNumber).SetAttacca(state);
    }
    if (state == CL::SongLog::kAttacca && songNumber == activeSongNumber_.Get()) {
        FlowLock lock(flowLock_);
        attacca_ = true;
    }
}

bool ShowControl::SongIsAttacca(const std::string& songNumber)
{
    CL::ActiveChangeLogShared access;
    return access.Get().GetSongLog(songNumber).GetAttacca() == CL::SongLog::kAttacca;
}

bool ShowControl::SongIsNotSkip(const std::string& songNumber)
{
    CL::ActiveChangeLogShared access;
    return access.Get().GetSongLog(songNumber).GetAttacca() != CL::SongLog::kSkip;
}

double ShowControl::ConvertTickIndexToSeconds(uint32_t tick)
{
    return timeCodeConverter_.ConvertTickIndexToSeconds(tick);
}

std::pair<double, double> ShowControl::GetTimeCodeSecondsPair(uint32_t tick)
{
    return timeCodeConverter_.GetTimeCodeSecondsPair(tick);
}

void ShowControl::ResetControlVariables()
{
    // Covers playback state only. pairedEventMap_ and the events it points to stay, so the same
    // song can start over without being loaded again.
    FlowLock lock(flowLock_);
    caesuraTickIndex_ = 0;
    caesuraStack_.clear();
    caesuraPosted_ = false;
    caesuraSkipped_ = false;
    skippedCaesuraTickIndex_ = 0;
    resumedCaesuraTickIndex_.reset();
    tickIndex_ = GetStartTickIndex();
    lastSeekTickIndex_ = 0;
    preJumpTickIndex_ = 0;
    lastJumpTargetTickIndex_ = 0;
    fermataActive_ = false;
    fermataCanceledCaesura_ = false;
    jump_ = false;
    jumpForVampRepeatOrCut_ = false;
    loopEvents_.Clear();
}

void ShowControl::FinishLoadingSongLog_()
{
    if (songData_ == nullptr)
        return; // no song loaded yet: nothing to reload
    gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled();
    // All locks are created unlocked and then taken in one std::lock call, which avoids a deadlock
    // with threads that take them in another order. The feed's mutex has to be among them, because
    // SetDataOnGuiAndHowToPlay_() calls the feed while flowLock_ is held.
    FlowLock flow(flowLock_, std::defer_lock);
    CL::ActiveChangeLogShared access(std::defer_lock);
    std::shared_lock<ActiveSongNumber> song(activeSongNumber_, std::defer_lock);
    std::unique_lock<kit::RecursiveMutex> feedLock;
    if (feed != nullptr) {
        feedLock = std::unique_lock<kit::RecursiveMutex>(feed->GetMutex(), std::defer_lock);
        std::lock(flow, access, song, feedLock);
    } else {
        std::lock(flow, access, song);
    }

    const std::string songNumber = activeSongNumber_.Get();
    const CL::SongLog& songLog = access.Get().GetSongLog(songNumber);
    SetDataOnGuiAndHowToPlay_(songNumber, songLog);
    jump_ = false;
    jumpForVampRepeatOrCut_ = false;
    loopEvents_.Clear();
    // Cleared before the rebuild, which only appends to the map and replaces the caesuras and
    // event copies that the old raw pointers refer to.
    pairedEventMap_.clear();
    BuildPairedEventMap_(songLog);
    attacca_ = songLog.GetAttacca() == CL::SongLog::kAttacca;
    BuildOscEventStructures_(songLog);
}

uint32_t ShowControl::GetCaesuraTickIndexAlignedWithClock(uint32_t tick)
{
    // No alignment takes place here, but both the caesura counter and the exit from a fermata go
    // through this call, so a change would affect both.
    return tick;
}

void ShowControl::LoadStartAndEndTickIndices()
{
    const vell_midi::SongData* song = songData_;
    startTickIndex_ = song->GetTimeline().GetStartTickIndex();
    endTickIndex_ = song->GetTimeline().GetEndTickIndex();
}

// Splits an advance that would run past the end of the first loop. The caller must hold lock and
// gets it back held, but it may have been released in between, so values read under it earlier can
// be out of date. At tick 900 with an advance of 120, a repeat ending at 960 gives target 1020 and
// stop 960.
ShowControl::AdvanceSpan ShowControl::LimitAdvanceToLoopEnd(FlowLock& lock, uint32_t advance)
{
    AdvanceSpan span;
    span.target = tickIndex_ + advance;
    span.stop = span.target;
    if (loopEvents_.IsEmpty())
        return span;
    // A copy, not a reference, because the fermata branch releases the lock and removes events.
    const LoopEvent loop = loopEvents_.GetFirstLoopEvent();
    // A loop ending exactly at the target needs no split, since the advance stops there anyway.
    if (loop.end == tickIndex_ || loop.end >= span.target)
        return span;
    if (loop.type != kFermata) {
        if (loop.end > tickIndex_)
            span.stop = loop.end;
        return span;
    }
    // A fermata does not cut the advance short: it expires here, and loops ending at the current
    // tick are handled at once.
    lock.unlock();
    DoExpireFermata();
    ProcessLoopEventsAtCurrentTickIndex();
    lock.lock();
    // A jump has moved tickIndex_, so the target is counted again from the new position.
    if (jump_)
        span.target = tickIndex_ + advance;
    span.stop = span.target;
    return span;
}

void ShowControl::FindNextControlEventOnAdvance(uint32_t from, uint32_t to)
{
    DoFindNextControlEventOnAdvance_(from, to);
    CheckForRemainingVampRepeatOrFermata();
}

// Lets the fermata go without moving the position, unlike DoFlowControlExit_(), which seeks to its
// end.
void ShowControl::DoExpireFermata()
{
    ExpectFlowLockReleased_();
    {
        FlowLock lock(flowLock_);
        fermataActive_ = false;
        loopEvents_.RemoveFermata();
    }
    CheckForRemainingVampRepeatOrFermata();
}

void ShowControl::DoRepeatOff()
{
    ExpectFlowLockReleased_();
    {
        FlowLock lock(flowLock_);
        loopEvents_.RemoveCanceledEventsEndingOnOrBefore(tickIndex_);
        if (!loopEvents_.IsEmpty())
            loopEvents_.RemoveFirstLoopEvent(); // the finished repeat, first after that removal
    }
    CheckForRemainingVampRepeatOrFermata();
}

void ShowControl::DoFindNextControlEventOnAdvance_(uint32_t from, uint32_t to)
{
    ExpectFlowLockReleased_();
    {
        FlowLock lock(flowLock_);
        loopEvents_.RemoveInactiveEvents(from);
        result_.Reset();
    }
    // A caesura reached at from ends the search: result_ then holds only that, and loops or cuts
    // starting at the same tick are not looked at. The check runs without flowLock_, as it reports
    // counts itself.
    if (DetectCaesuraAtTickIndex_(from))
        return;
    FlowLock lock(flowLock_);
    SearchFromKey_(lock, from, to);
}

// Called with lock held. The first pass over the events at from collects caesuras and looks for a
// cut; the second starts loops, but only if no cut was found. If neither ends the search, the next
// event, the next caesura or to decides how far the advance may go.
void ShowControl::SearchFromKey_(FlowLock& lock, uint32_t from, uint32_t to)
{
    auto key = pairedEventMap_.lower_bound(from);
    while (key != pairedEventMap_.end() && key->first == from) {
        bool metCaesura = false;
        bool cut = false;
        for (const cmn::VellEvent* event : key->second) {
            if (event->code() == kCaesura) {
                // The cast relies on BuildPairedEventMap_() entering only CountdownCaesura objects
                // under this code. They are keyed by the first tick of their countdown, so
                // GetTickIndex() can be later than from.
                const auto& caesura = static_cast<const CountdownCaesura&>(*event);
                // An empty optional equals no tick, so nothing is passed over unless playback
                // resumed from a caesura.
                if (caesura.GetTickIndex() == resumedCaesuraTickIndex_)
                    continue; // resumed from: playback goes on past it
                // Looping back over the start of a countdown meets the same caesura again; it must
                // not be stacked twice.
                if (std::find(caesuraStack_.begin(), caesuraStack_.end(), caesura) == caesuraStack_.end())
                    caesuraStack_.push_back(caesura);
                metCaesura = true;
            } else if (event->code() == kCut) {
                result_.cutReached = true;
                // The advance continues at the end of the cut, so loops starting at from are left
                // out.
                result_.tickIndex = event->end();
                cut = true;
                break;
            }
        }
        if (metCaesura) {
            lock.unlock();
            SendCounts();
            lock.lock();
            // A reload may have rebuilt the map while the lock was released.
            key = pairedEventMap_.find(from);
        }
        if (cut || key == pairedEventMap_.end())
            break;

        bool attempted = false;
        bool inserted = false;
        for (const cmn::VellEvent* event : key->second) {
            const unsigned char code = event->code();
            // Caesuras and cuts were dealt with in the first pass, and a fermata already being
            // held must not be inserted again.
            if (code == kCaesura || code == kCut || (code == kFermata && fermataActive_))
                continue;
            attempted = true;
            inserted = InsertLoopEvent_(*event); // the last attempt decides
        }
        if (attempted && inserted) {
            result_.loopEventStarted = true;
            result_.tickIndex = from;
            return;
        }
        ++key;
    }
    if (result_.cutReached)
        return;
    // Nothing at from ended the search. With to at 1080, an event at 1000 stops the advance early
    // there, while one at 1080 leaves it at full length.
    key = pairedEventMap_.upper_bound(from);
    if (key == pairedEventMap_.end()) {
        if (!AdvanceToCaesura(to, -1))
            result_.tickIndex = to;
        return;
    }
    if (AdvanceToCaesura(to, key->first))
        return;
    if (key->first < to) {
        result_.stopEarly = true;
        result_.tickIndex = key->first;
    } else {
        result_.tickIndex = to;
    }
}

void ShowControl::DoFlowControlExit_()
{
    ExpectFlowLockReleased_();
    FlowLock lock(flowLock_);
    if (fermataActive_) {
        // A caesura reached but not yet posted is given up together with the fermata. The flag
        // keeps this on record until it is cleared.
        if (caesuraPending_ && !caesuraPosted_) {
            fermataCanceledCaesura_ = true;
            caesuraPending_ = false;
            caesuraPosted_ = false;
        }
        fermataActive_ = false;
        // Read before unlocking, since another thread may replace fermata_ as soon as the lock is
        // free.
        const uint32_t target = GetCaesuraTickIndexAlignedWithClock(fermata_.end());
        lock.unlock();
        notify::guiDispatcher.SendVampOff();
        Seek(target);
        return;
    }
    loopEvents_.RemoveCanceledEventsEndingOnOrBefore(tickIndex_);
    loopEvents_.RemoveCanceledVamps();
    loopEvents_.RemoveVamp();
    lock.unlock();
    CheckForRemainingVampRepeatOrFermata();
}

bool ShowControl::InsertLoopEvent_(const cmn::VellEvent& event)
{
    LoopEvent loop;
    loop.start = event.start();
    loop.end = event.end();
    // 0 stands for an endless loop, see ProcessLoopEventsAtCurrentTickIndex().
    loop.maxCount = event.int_value();
    loop.type = event.code();
    if (!loopEvents_.InsertLoopEvent(loop))
        return false;
    if (loop.type == kFermata) {
        // Set only once the insertion was accepted. fermata_ is kept besides the loop event
        // because DoFlowControlExit_() needs its end to seek to.
        fermataActive_ = true;
        fermata_ = CL::Fermata(event);
    }
    return true;
}

// Fills the map with raw pointers: the caesuras belong to caesuraCounter_, the other events to
// pairedEvents_. Neither may change while the map is in use, and the caller has to empty the map
// beforehand.
void ShowControl::BuildPairedEventMap_(const CL::SongLog& songLog)
{
    caesuraStack_.clear();
    const vell_midi::SongData& song = *songData_;
    caesuraCounter_ = CaesuraCounter(songLog, song.GetTimeline(), song.GetTicksPerQuarterNote(),
                                     [this](uint32_t tick) { return GetCaesuraTickIndexAlignedWithClock(tick); });
    for (const CountdownCaesura& caesura : caesuraCounter_.GetCountdownCaesuras())
        pairedEventMap_[caesura.GetFirstCountdownTickIndex()].push_back(&caesura);

    pairedEvents_.clear();
    // A loop or cut without length would jump onto its own end again and again.
    const auto add = [this](const auto& sequence) {
        for (const cmn::VellEvent& event : sequence) {
            if (event.end() <= event.start())
                continue;
            // A copy, so that the pointer in the map stays good after access to the change log has
            // ended. It points at the event itself, so growth of pairedEvents_ does not disturb
            // it.
            pairedEvents_.push_back(CL::CopyVellEvent(event));
            pairedEventMap_[event.start()].push_back(pairedEvents_.back().get());
        }
    };
    add(songLog.GetVamps());
    add(songLog.GetRepeats());
    add(songLog.GetCuts());
    add(songLog.GetFermatas());
    for (auto& [tick, events] : pairedEventMap_) {
        // Of two loops starting at 960, the one ending at 1920 comes before the one ending at
        // 3840, so inner loops are inserted first. Events with equal ends keep the order in which
        // they were added.
        std::stable_sort(events.begin(), events.end(),
                         [](const cmn::VellEvent* a, const cmn::VellEvent* b) { return a->end() < b->end(); });
    }
}

void ShowControl::SetDataOnGuiAndHowToPlay_(const std::string& songNumber, const CL::SongLog& songLog)
{
    const vell_midi::SongData& song = *songData_;
    const unsigned ticksPerQuarter = song.GetTicksPerQuarterNote();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->SetData(songLog, song.GetTimeline(), ticksPerQuarter);
    GetHowToPlay().Load(songLog, song.GetTimeline(), ticksPerQuarter);
    timeCodeConverter_.UpdateToNewSong(songNumber, ticksPerQuarter);
}

std::optional<uint32_t> ShowControl::GetOpenVampStart()
{
    FlowLock lock(flowLock_);
    if (!loopEvents_.GetHasVamp())
        return std::nullopt;
    const LoopEvent& vamp = loopEvents_.GetFirstVampLoopEvent();
    // Only an endless vamp counts as open; one with a repeat limit gives no start.
    if (vamp.maxCount != 0)
        return std::nullopt;
    return vamp.start;
}

bool ShowControl::GetFermata()
{
    FlowLock lock(flowLock_);
    return fermataActive_;
}

uint32_t ShowControl::GetGuiTickIndex_()
{
    ExpectFlowLockReleased_();
    gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled();
    return feed == nullptr ? tickIndex_.load() : feed->GetTickIndex();
}

void ShowControl::QueueStatus_(const std::string& type, int count, uint32_t tick)
{
    ExpectFlowLockReleased_();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->AddFutureStatusFlowControl(type, count, tick);
}

// A call out with flowLock_ still held by a caller would let the callee wait for a lock
// that another thread holds while it waits for flowLock_.
void ShowControl::ExpectFlowLockReleased_() const
{
#if !defined(NDEBUG) || defined(VELL_LOCK_CHECKS)
    // With NDEBUG set and VELL_LOCK_CHECKS not defined this test is compiled out, and a breach of
    // the rule could then show up as a deadlock.
    if (flowLock_.HeldByCurrentThread()) {
        std::fputs("ShowControl: a call out of the flow control with its lock still held\n", stderr);
        std::abort();
    }
#endif
}
