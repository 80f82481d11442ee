/*
 * Keeps the GUI's playhead, marker, meter, key, tempo and status displays up to date. A feed
 * thread waits for requests and answers them with a pass: ask nextTickIndex_ for the position,
 * advance howToPlay_ to it, send what changed, then the statuses due. A second thread, once
 * started, makes requests at an interval unless paused. mutex_ guards the position and howToPlay_,
 * while the two waits have mutexes of their own. Quit stops and joins both threads.
 */
#include "player_core/gui/GuiUpdate.h"

#include "player_core/Player.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/GuiDispatcher.h"
#include "vell_core/VellLogException.h"
#include "kit/CoutBuffer.h"
#include "kit/ThreadNames.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace gui {

namespace {

// Where the exception log says a thread of the feed ended.
const char* const kLogFile = "gui_update";
constexpr int kFeedLogLine = 631;
constexpr int kGeneratorLogLine = 638;

// Runs a thread body; an exception ends the thread after it is logged.
template <typename Body>
void RunLogged(const char* name, int logLine, Body body) noexcept
{
    // Naming the thread is inside the try too: an exception that got out of this noexcept function
    // would end the program.
    try {
        kit::threadNames.SetNameOfCurrentThread(name);
        body();
    } catch (const std::exception& e) {
        VellLogException(e.what(), kLogFile, logLine);
    } catch (...) {
        VellLogException("Unknown exception.", kLogFile, logLine);
    }
}

} // namespace

GuiUpdate::GuiUpdate(Player& player, NextTickIndexFunction nextTickIndex)
    : GuiUpdate(player, std::move(nextTickIndex), Mode::Threaded)
{
}

GuiUpdate::GuiUpdate(Player& player, NextTickIndexFunction nextTickIndex, Mode mode)
    : player_(player), nextTickIndex_(std::move(nextTickIndex)), howToPlay_(player.GetUserControls()), mode_(mode)
{
    // Before the thread: nothing that can fail comes after it.
    kit::CoutBuffer() << "GUI CREATED" << kit::endl;
    // Manual mode starts no thread: passes are then run by calling RunPass_ directly.
    if (mode_ == Mode::Threaded)
        feedThread_ = std::thread([this] { RunLogged("GuiUpdate", kFeedLogLine, [this] { RunLoop(); }); });
}

GuiUpdate::~GuiUpdate()
{
    kit::CoutBuffer() << "GUI DESTROYING..." << kit::endl;
    Quit();
    kit::CoutBuffer() << "GUI DESTROYED!" << kit::endl;
}

void GuiUpdate::ResetAndSeekToTickIndex(uint32_t tick)
{
    // Reset raises positionEpoch_ and clears seekPending_, so the next position reported is taken
    // as it is.
    Reset();
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    tickIndex_ = tick;
    howToPlay_.MoveToTickIndex(tick);
    futureStatuses_.SendUntil(tick);
    // Comes after SendUntil, which still needs the flag to send an overwritten caesura; 0 leaves
    // the queued statuses alone.
    futureStatuses_.ClearCaesura(0);
    tickQueue_.clear();
    sendAll_ = true;
}

void GuiUpdate::Reset()
{
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    ++positionEpoch_;
    tickIndex_ = 0;
    previousTickIndex_ = 0;
    seekForward_ = false;
    seekPending_ = false;
    sendAll_ = false;
    useCurrentPosition_ = false;
    tickQueue_.clear();
}

void GuiUpdate::Seek(uint32_t tick)
{
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    ++positionEpoch_;
    seekPending_ = true;
    sendAll_ = true;
    seekForward_ = tick > tickIndex_;
    previousTickIndex_ = tickIndex_;
    tickIndex_ = tick;
    howToPlay_.MoveToTickIndex(tick);
    futureStatuses_.ClearFutureUpdates();
}

uint32_t GuiUpdate::GetTickIndex()
{
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    return tickIndex_;
}

void GuiUpdate::SetData(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter)
{
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    howToPlay_.Load(songLog, timeline, ticksPerQuarter);
}

void GuiUpdate::AddFutureStatusFlowControl(const std::string& type, int count, uint32_t tick)
{
    futureStatuses_.AddFutureStatusFlowControl(type, count, tick);
}

// Requests made before the feed thread wakes merge into one pass, since they set one flag.
void GuiUpdate::SendGuiUpdate()
{
    {
        std::lock_guard<std::mutex> lock(updateMutex_);
        updatePending_ = true;
    }
    updateRequested_.notify_one();
}

void GuiUpdate::SendGuiUpdateWithTickIndex(uint32_t tick)
{
    {
        std::lock_guard<kit::RecursiveMutex> lock(mutex_);
        tickQueue_.push_back(tick);
    }
    SendGuiUpdate();
}

void GuiUpdate::SendGuiUpdateWithoutCaesura(uint32_t tick)
{
    futureStatuses_.ClearCaesura(tick);
    SendGuiUpdateWithTickIndex(tick);
}

void GuiUpdate::UpdateOnce()
{
    {
        std::lock_guard<kit::RecursiveMutex> lock(mutex_);
        useCurrentPosition_ = true;
    }
    SendGuiUpdate();
}

// Reads and clears in one step under the lock, so an UpdateOnce is honoured once.
bool GuiUpdate::UseCurrentPosition()
{
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    const bool use = useCurrentPosition_;
    useCurrentPosition_ = false;
    return use;
}

// Holds back the generator alone; the feed thread still serves requests made by others.
void GuiUpdate::Pause()
{
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    paused_ = true;
}

void GuiUpdate::Unpause()
{
    {
        std::lock_guard<kit::RecursiveMutex> lock(mutex_);
        if (!paused_)
            return;
        paused_ = false;
    }
    // The generator waits on unpaused_ under unpausedMutex_; taking it once orders the
    // change before its wake-up check.
    { std::lock_guard<std::mutex> lock(unpausedMutex_); }
    unpaused_.notify_all();
}

// Sends the full set of values on the calling thread, whether they changed or not. Of the change
// flags it takes just the marker's, so a later pass may repeat the others.
void GuiUpdate::UpdateAll()
{
    const uint32_t tick = AdvanceToCurrentPosition();
    {
        std::lock_guard<kit::RecursiveMutex> lock(mutex_);
        notify::GuiDispatcher& gui = notify::guiDispatcher;
        gui.SendPlayhead(tick);
        howToPlay_.ClearMarkerAndTitleRequest();
        if (howToPlay_.TakeMarkerChanged())
            gui.SendMarker(howToPlay_.GetMarkerTickIndex(), howToPlay_.GetMarkerText());
        else
            gui.SendMarker(tick, std::string());
        gui.SendSongTitle(howToPlay_.GetSongTitle());
        gui.SendBarBeat(howToPlay_.GetBarBeatText());
        gui.SendMeter(howToPlay_.GetMeterText());
        gui.SendClickResolution(howToPlay_.GetClickResolution());
        gui.SendKey(howToPlay_.GetKeyText());
        gui.SendTransposition(howToPlay_.GetTransposition());
        gui.SendTempo(howToPlay_.GetTempoText());
        gui.SendTempoScale(howToPlay_.GetTempoScaleText());
        gui.SendStatusTargetTempo(howToPlay_.GetTempoInt());
        gui.SendPageNum(static_cast<int>(howToPlay_.GetPageNum()));
    }
    SendStatusesUntil(tick);
}

// Rounds to whole milliseconds and keeps them from 1 to INT_MAX: 0.05 gives 50, 0.0004 rounds to 0
// and becomes 1, and 3,000,000 seconds is cut to INT_MAX.
void GuiUpdate::SetInterval(double seconds)
{
    const double milliseconds = std::round(seconds * 1000.0);
    // NaN fails the first test as well.
    intervalMs_ = !(milliseconds >= 1.0) ? 1 : milliseconds >= INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

// Does nothing in manual mode, after a first start or once stopping has begun. threadsMutex_ keeps
// it from assigning the thread while Quit is joining.
void GuiUpdate::StartUpdateGenerator()
{
    std::lock_guard<std::mutex> lock(threadsMutex_);
    if (mode_ == Mode::Manual || generatorStarted_ || !GetShouldRun())
        return;
    generatorThread_ =
        std::thread([this] { RunLogged("update_generator", kGeneratorLogLine, [this] { UpdateGeneratorRunLoop(); }); });
    generatorStarted_ = true;
}

// Tells the threads to stop without waiting for them; Quit still has to join them.
void GuiUpdate::PrepareForExit()
{
    StopRunning_();
}

// Can be called again, as the base destructor does after a derived class has quit: a joined thread
// is no longer joinable.
void GuiUpdate::Quit()
{
    std::lock_guard<std::mutex> lock(threadsMutex_);
    ExpectQuitAllowed_();
    StopRunning_();
    if (feedThread_.joinable())
        feedThread_.join();
    if (generatorThread_.joinable())
        generatorThread_.join();
}

// Must be entered without mutex_: a hold by the caller would outlast the unlock in
// reportTargetTempo.
uint32_t GuiUpdate::RunPass_()
{
    const uint32_t tick = AdvanceToCurrentPosition();
    notify::GuiDispatcher& gui = notify::guiDispatcher;
    std::unique_lock<kit::RecursiveMutex> lock(mutex_);
    // reportTargetTempo goes out without mutex_: its receivers may call into the feed.
    const auto reportTargetTempo = [this, &lock] {
        double tempo = howToPlay_.GetTempo();
        lock.unlock();
        notify::callbackDispatcher.Notify(notify::names::reportTargetTempo, &tempo);
        lock.lock();
    };

    gui.SendPlayhead(tick);
    if (howToPlay_.TakeMarkerAndTitleRequest()) {
        if (howToPlay_.TakeMarkerChanged())
            gui.SendMarker(howToPlay_.GetMarkerTickIndex(), howToPlay_.GetMarkerText());
        else
            gui.SendMarker(tick, std::string());
        gui.SendSongTitle(howToPlay_.GetSongTitle());
    }
    if (howToPlay_.TakeBarChanged())
        gui.SendBarBeat(howToPlay_.GetBarBeatText());
    // Both flags are taken before the tests. Taken inside the || below, a meter change would leave
    // the click flag set and the resolution would go out again in the next pass.
    const bool meterChanged = howToPlay_.TakeMeterChanged();
    const bool clickChanged = howToPlay_.TakeClickChanged();
    if (meterChanged)
        gui.SendMeter(howToPlay_.GetMeterText());
    if (meterChanged || clickChanged)
        gui.SendClickResolution(howToPlay_.GetClickResolution());
    // Taken before reportTargetTempo can release the lock, so a seek arriving then sets it anew
    // for the next pass.
    const bool sendAll = sendAll_;
    sendAll_ = false;
    // A value sent along with another counts as sent: the next pass does not repeat it.
    if (howToPlay_.TakeTranspositionChanged()) {
        howToPlay_.TakeKeyChanged();
        gui.SendTransposition(howToPlay_.GetTransposition());
        gui.SendKey(howToPlay_.GetKeyText());
    } else {
        if (howToPlay_.TakeKeyChanged())
            gui.SendKey(howToPlay_.GetKeyText());
        if (sendAll)
            gui.SendTransposition(howToPlay_.GetTransposition());
    }
    if (howToPlay_.TakeTempoScaleChanged()) {
        howToPlay_.TakeTempoChanged();
        gui.SendTempoScale(howToPlay_.GetTempoScaleText());
        gui.SendTempo(howToPlay_.GetTempoText());
        reportTargetTempo();
    } else if (howToPlay_.TakeTempoChanged()) {
        gui.SendTempo(howToPlay_.GetTempoText());
        reportTargetTempo();
        if (sendAll)
            gui.SendTempoScale(howToPlay_.GetTempoScaleText());
    } else if (sendAll) {
        gui.SendTempoScale(howToPlay_.GetTempoScaleText());
    }
    if (howToPlay_.TakeMarkerChanged())
        gui.SendMarker(howToPlay_.GetMarkerTickIndex(), howToPlay_.GetMarkerText());
    else if (sendAll)
        gui.SendMarker(tick, std::string());
    if (howToPlay_.TakePageChanged())
        gui.SendPageNum(static_cast<int>(howToPlay_.GetPageNum()));
    lock.unlock();

    SendStatusesUntil(tick);
    return tick;
}

uint32_t GuiUpdate::AdvanceToCurrentPosition()
{
    // nextTickIndex_ is called without mutex_, so a seek can come in between. The epoch read first
    // shows it: read as 7 and since raised to 8, the reported tick is dropped and the seek's
    // target stands.
    uint64_t epoch = 0;
    {
        std::lock_guard<kit::RecursiveMutex> lock(mutex_);
        epoch = positionEpoch_;
    }
    uint32_t reported = 0;
    // Without a new position the pass goes on with the present one, and howToPlay_ is not moved.
    if (!nextTickIndex_(&reported))
        return tickIndex_;
    const uint32_t effective = SetTickIndex_(reported, epoch);
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    howToPlay_.AdvanceToTickIndex(effective);
    return effective;
}

uint32_t GuiUpdate::SetTickIndex_(uint32_t tick, uint64_t epoch)
{
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    if (epoch != positionEpoch_)
        return tickIndex_;
    // After a seek, positions still coming from before it are held off. Seeking from 2000 to 5000,
    // a reported 2100 is ignored and 5000 accepted; seeking back from 5000 to 2000, 5100 is
    // ignored and 2050 accepted.
    if (!seekPending_) {
        tickIndex_ = tick;
    } else if (seekForward_ ? tick >= tickIndex_ : tick <= previousTickIndex_) {
        seekPending_ = false;
        tickIndex_ = tick;
    }
    return tickIndex_;
}

void GuiUpdate::SendStatusesUntil(uint32_t tick)
{
    futureStatuses_.SendUntil(tick);
}

// Lasts the whole interval unless the feed stops: a wake-up from Unpause fails the test and the
// wait goes on.
void GuiUpdate::Sleep()
{
    std::unique_lock<std::mutex> lock(unpausedMutex_);
    unpaused_.wait_for(lock, std::chrono::milliseconds(intervalMs_.load()), [this] { return !GetShouldRun(); });
}

// Lets a manual feed consume the request that no thread is waiting for.
bool GuiUpdate::TakeUpdateRequest()
{
    std::lock_guard<std::mutex> lock(updateMutex_);
    const bool requested = updatePending_;
    updatePending_ = false;
    return requested;
}

void GuiUpdate::StopRunning_()
{
    shouldRun_ = false;
    // A thread that has just found shouldRun_ set and is about to wait holds the
    // mutex of its wait: taking each mutex once orders the change before that wait.
    { std::lock_guard<std::mutex> lock(updateMutex_); }
    updateRequested_.notify_all();
    { std::lock_guard<std::mutex> lock(unpausedMutex_); }
    unpaused_.notify_all();
}

void GuiUpdate::RunLoop()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(updateMutex_);
            updateRequested_.wait(lock, [this] { return updatePending_ || !GetShouldRun(); });
            if (!GetShouldRun())
                return;
            // Cleared before the pass, so a request made during it brings another.
            updatePending_ = false;
        }
        RunPass_();
    }
}

void GuiUpdate::UpdateGeneratorRunLoop()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(unpausedMutex_);
            unpaused_.wait(lock, [this] { return !paused_ || !GetShouldRun(); });
        }
        if (!GetShouldRun())
            return;
        SendGuiUpdate();
        Sleep();
    }
}

// Has a body in debug builds or with VELL_LOCK_CHECKS. Joining could hang if the caller held
// mutex_, which a pass needs, and a thread cannot join itself. In manual mode both thread ids are
// empty and match no running thread.
void GuiUpdate::ExpectQuitAllowed_() const
{
#if !defined(NDEBUG) || defined(VELL_LOCK_CHECKS)
    const char* fault = nullptr;
    if (mutex_.HeldByCurrentThread())
        fault = "GuiUpdate: Quit called holding the feed's mutex\n";
    const std::thread::id self = std::this_thread::get_id();
    if (self == feedThread_.get_id() || self == generatorThread_.get_id())
        fault = "GuiUpdate: Quit called on one of the feed's own threads\n";
    if (fault != nullptr) {
        std::fputs(fault, stderr);
        std::abort();
    }
#endif
}

} // namespace gui
