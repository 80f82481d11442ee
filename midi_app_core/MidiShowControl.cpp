/*
 * Keeps the song position, the conductor mode and the caesura state for MIDI playback, and tells
 * the MIDI clock where and how fast to run. LoadSong chooses the stream and the ticks per clock,
 * Seek and SetJump move the position, and ArmPlayback starts the clock from the last seek.
 * flowLock_ guards this state and can be taken again by the thread that holds it, as nested calls
 * here do. Values meant for the clock are copied under the lock and handed over after its release.
 */
#include "midi_app_core/MidiShowControl.h"

#include "player_core/ActiveSongNumber.h"
#include "player_core/gui/GuiUpdateInstance.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/GuiDispatcher.h"
#include "vell_core/SongData.h"

#include <cstdio>
#include <cstdlib>
#include <shared_mutex>
#include <stdexcept>

namespace {

constexpr unsigned kClocksPerQuarter = 24;
constexpr double kNoClockTime = 0.0;

} // namespace

MidiShowControl::MidiShowControl(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData,
                                 vell_midi::UserControls& userControls, vell_midi::MidiClock& clock,
                                 std::function<bool()> attacca, std::function<bool()> caesuraStop,
                                 std::function<void()> conductorCaesura)
    : ShowControl(activeSongNumber, showData), clock_(clock), userControls_(userControls),
      attaccaCallback_("attacca", std::move(attacca)), caesuraStopCallback_("caesura-stop", std::move(caesuraStop)),
      conductorCaesuraCallback_("conductor caesura", std::move(conductorCaesura))
{
    notify::callbackDispatcher.AddCallback(this, notify::names::hit_caesura, [this](void*) { ProcessHitCaesura(); });
    notify::callbackDispatcher.AddCallback(this, notify::names::statusPulse,
                                           [this](void*) { ProcessConductorPulse(); });
}

MidiShowControl::~MidiShowControl()
{
    // The callbacks capture this and must not be called once destruction goes on.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

bool MidiShowControl::FullReset()
{
    const bool inCut = ShowControl::FullReset();
    FlowLock lock(flowLock_);
    // Worked out again and not zeroed, because AdvanceClock uses it as the step when called with
    // 0.
    ticksPerClock_ = GetTicksPerClock();
    lastBufferTickIndex_ = 0;
    caesuraStopTickIndex_ = 0;
    pickupCountdown_ = 0;
    expectsPickupBeat_ = false;
    conductorMode_ = false;
    conductorModeIdle_ = false;
    hitCaesuraInAutoPilot_ = false;
    return inCut;
}

bool MidiShowControl::GetConductorMode()
{
    FlowLock lock(flowLock_);
    return conductorMode_;
}

uint32_t MidiShowControl::GetEndTickIndex()
{
    FlowLock lock(flowLock_);
    return ShowControl::GetEndTickIndex();
}

uint32_t MidiShowControl::GetStartTickIndex()
{
    FlowLock lock(flowLock_);
    // Playback has to begin on a clock. With clocks every 20 ticks from 0, a start at 130 becomes
    // 120. The end is not rounded: AdvanceClock cuts its last step short there instead.
    return GetHowToPlayWithMidiClock().RoundDownToNearestClock(ShowControl::GetStartTickIndex());
}

void MidiShowControl::LoadSong()
{
    ShowControl::LoadSong();
    {
        FlowLock flow(flowLock_, std::defer_lock);
        std::shared_lock<ActiveSongNumber> song(activeSongNumber_, std::defer_lock);
        // Both locks are taken together to avoid deadlock. The shared lock keeps the song number
        // from changing while its stream is looked up.
        std::lock(flow, song);
        currentStream_ = &GetMidiStreamCollection().GetMidiStream(activeSongNumber_.Get());
        ticksPerClock_ = GetTicksPerClock();
    }
    // Comes after both locks are released, and uses the plain base seek: loading a song must not
    // set off the caesura callbacks that Seek makes.
    SeekForLoadSong(GetStartTickIndex());
}

void MidiShowControl::NotifyNewChangeLog()
{
    ShowControl::NotifyNewChangeLog();
    // Unlike LoadSong, this is the full Seek, so a caesura at the start is acted on.
    Seek(GetStartTickIndex());
}

void MidiShowControl::OnCaesuraStop()
{
    {
        // The inner scope releases the lock before the base class goes on with the aligned tick.
        FlowLock lock(flowLock_);
        caesuraTickIndex_ = GetCaesuraTickIndexAlignedWithClock(caesuraTickIndex_);
    }
    ShowControl::OnCaesuraStop();
}

bool MidiShowControl::Seek(uint32_t tick)
{
    ExpectFlowLockReleased_();
    // A conductor who is to start at a caesura gives its pickup beat first.
    bool ontoCaesura = false;
    // Applies only when the tick itself has a caesura and the clock is armed. The clock is
    // disarmed before the position moves; the jumpToCaesura handler in MidiPlayer refills the
    // buffers and arms again.
    if (GetConductorMode() && HasCaesuraAtTickIndex(tick) && clock_.GetPlaybackIsArmed()) {
        clock_.DisarmPlayback();
        ontoCaesura = true;
    }
    // True from the base ends the seek with no caesura work; the other paths return false.
    if (ShowControl::Seek(tick))
        return true;
    if (HasPendingCaesura()) {
        const bool conductor = GetConductorMode();
        // A conductor is only notified. Otherwise the callback may make the stop itself:
        // MidiPlayer::SeekToCaesuraStop, while playing, runs OnCaesuraStop and returns true. False
        // means that nobody did, so it is done here.
        if (conductor)
            conductorCaesuraCallback_();
        else if (!caesuraStopCallback_())
            OnCaesuraStop();
        // A seek onto a caesura sends its own update further down, one without the caesura.
        if (!ontoCaesura) {
            if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
                feed->UpdateOnce();
        }
        if (!conductor) {
            FlowLock lock(flowLock_);
            // Play reads this flag to let the clock run by itself once, even when there is a
            // conduct beat.
            hitCaesuraInAutoPilot_ = true;
        }
    }
    if (ontoCaesura) {
        notify::callbackDispatcher.Notify(notify::names::jumpToCaesura, nullptr);
        {
            FlowLock lock(flowLock_);
            caesuraSkipped_ = false;
        }
        // Asked for only after the handler above has armed playback again, the same order as in
        // MidiPlayer::DoSeek_.
        SendExpectsPickupBeat(0);
        if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
            feed->SendGuiUpdateWithoutCaesura(GetLastSeekTickIndex());
    }
    return false;
}

bool MidiShowControl::SeekForLoadSong(uint32_t tick)
{
    return ShowControl::Seek(tick);
}

void MidiShowControl::ReceivedSeekFromUser()
{
    FlowLock lock(flowLock_);
    // MidiPlayer::Seek calls this before it moves, so a caesura met by that very seek can set the
    // flag again.
    hitCaesuraInAutoPilot_ = false;
}

void MidiShowControl::ArmPlayback()
{
    unsigned ticksPerClock = 0;
    int clocksPerClick = 0;
    double clockTime = 0.0;
    uint32_t tick = 0;
    int clockNumber = 0;
    {
        FlowLock lock(flowLock_);
        // Arming always begins in conductor mode, idle until the beats come. Play switches both
        // flags off afterwards when the clock is to run freely.
        conductorMode_ = true;
        conductorModeIdle_ = true;
        const vell_midi::HowToPlayWithMidiClock& model = GetHowToPlayWithMidiClock();
        clocksPerClick = model.GetLastSeekClocksPerClick();
        clockTime = model.GetLastSeekClockTime();
        tick = GetLastSeekTickIndex();
        clockNumber = model.GetClockNumberAtTickIndex(tick);
        ticksPerClock = GetTicksPerClock();
    }
    clock_.ArmPlayback(ticksPerClock, clocksPerClick, clockTime, tick, clockNumber);
}

int MidiShowControl::GetClockNumber()
{
    FlowLock lock(flowLock_);
    return GetHowToPlayWithMidiClock().GetClockNumber();
}

int MidiShowControl::GetClockNumberAtTickIndex(uint32_t tick)
{
    FlowLock lock(flowLock_);
    return GetHowToPlayWithMidiClock().GetClockNumberAtTickIndex(tick);
}

double MidiShowControl::GetClockTime()
{
    FlowLock lock(flowLock_);
    return GetHowToPlayWithMidiClock().GetClockTime();
}

void MidiShowControl::SetUserProgramChange(uint16_t track, uint8_t program)
{
    FlowLock lock(flowLock_);
    // Until a song is loaded there is no stream, and the change is dropped.
    if (currentStream_ != nullptr)
        currentStream_->SetUserProgramChange(track, program);
}

void MidiShowControl::SetUserProgramChanges(const std::map<uint16_t, uint8_t>& programs)
{
    FlowLock lock(flowLock_);
    if (currentStream_ != nullptr)
        currentStream_->SetUserProgramChanges(programs);
}

void MidiShowControl::FollowMidiProgramChanges()
{
    FlowLock lock(flowLock_);
    if (currentStream_ != nullptr)
        currentStream_->FollowMidiProgramChanges();
}

void MidiShowControl::SendAllNotesOffForMutedTracks()
{
    FlowLock lock(flowLock_);
    if (currentStream_ != nullptr)
        currentStream_->SendAllNotesOffForMutedTracks();
}

std::map<uint16_t, std::string> MidiShowControl::GetTrackNamesByTrackId()
{
    FlowLock lock(flowLock_);
    return currentStream_ != nullptr ? currentStream_->GetTrackNamesByTrackId() : std::map<uint16_t, std::string>();
}

void MidiShowControl::SetHighSpeed()
{
    FlowLock lock(flowLock_);
    GetHowToPlayWithMidiClock().SetHighSpeed();
}

void MidiShowControl::SetTrackIsMuted(uint16_t track, bool muted)
{
    // Goes to the stream collection and not to currentStream_, so it works before a song is
    // loaded.
    if (muted)
        GetMidiStreamCollection().MuteTrack(track);
    else
        GetMidiStreamCollection().UnmuteTrack(track);
}

void MidiShowControl::SetMutedTracks(const std::map<uint16_t, bool>& muted)
{
    GetMidiStreamCollection().SetMutedTracks(muted);
}

vell_midi::HowToPlay& MidiShowControl::GetHowToPlay()
{
    return GetHowToPlayWithMidiClock();
}

uint32_t MidiShowControl::GetFirstCaesuraStackTickIndex()
{
    return GetCaesuraTickIndexAlignedWithClock(ShowControl::GetFirstCaesuraStackTickIndex());
}

void MidiShowControl::FinishLoadingSongLog_()
{
    ShowControl::FinishLoadingSongLog_();
    // Zero means there is no song data; the clock then keeps the value it has.
    if (const unsigned ticksPerClock = GetTicksPerClock())
        clock_.SetTicksPerClock(ticksPerClock);
}

uint32_t MidiShowControl::GetCaesuraTickIndexAlignedWithClock(uint32_t tick)
{
    // ProcessCaesura and OnCaesuraStop call this with flowLock_ already held, so the lock must
    // stay re-enterable.
    FlowLock lock(flowLock_);
    return GetHowToPlayWithMidiClock().RoundDownToNearestClock(tick);
}

void MidiShowControl::SetJump(uint32_t tick, const kit::LockInterface& lock, bool forLoop)
{
    // Has to run before anything is moved, while stream and clicks still stand at the old
    // position. If a fill began its span at tick 470 and jumps from 480 to 960, the music from 470
    // to 480 is put into the buffer here, and the next span starts at 960.
    EndSpanAtJump_(tick);
    SeekClicks_(tick);
    ShowControl::SetJump(tick, lock, forLoop);
    if (currentStream_ != nullptr)
        currentStream_->Seek(tick);
    vell_midi::HowToPlayWithMidiClock& model = GetHowToPlayWithMidiClock();
    model.UpdateClockTime();
    model.UpdateClocksPerClick();
    const int clocksPerClick = model.GetClocksPerClick();
    const int clockNumber = model.GetClockNumberAtTickIndex(tick);
    const unsigned ticksPerClock = GetTicksPerClock();
    const uint32_t preJump = GetPreJumpTickIndex();
    // The clock is called without the lock, from values copied above, since another thread may
    // change the position meanwhile. The lock is taken again afterwards because the caller expects
    // to hold it still.
    lock.unlock();
    // No seconds per clock: the buffers carry theirs, each from its own clock on. Given
    // here, it would act at once, on the clocks still queued before the jump.
    clock_.SetTickIndex(tick, clockNumber, ticksPerClock, clocksPerClick, kNoClockTime, preJump);
    lock.lock();
}

unsigned MidiShowControl::GetTicksPerClock()
{
    const vell_midi::SongData* song = songData_;
    // For example, 480 ticks per quarter note give 480 / 24 = 20 ticks per clock. The division
    // drops any remainder.
    return song == nullptr ? 0 : song->GetTicksPerQuarterNote() / kClocksPerQuarter;
}

vell_midi::MidiStream& MidiShowControl::GetCurrentMidiStream()
{
    // The lock covers only the lookup. The caller uses the reference after its release, when
    // LoadSong may already have switched to another stream.
    FlowLock lock(flowLock_);
    if (currentStream_ == nullptr)
        throw std::logic_error("No song is loaded.");
    return *currentStream_;
}

void MidiShowControl::SendStatus_(const char* type, int count)
{
    ExpectFlowLockReleased_();
    notify::guiDispatcher.SendStatusFlowControl(type, count);
}

// A call out with flowLock_ still held would let the callee wait for a lock that
// another thread holds while it waits for flowLock_.
void MidiShowControl::ExpectFlowLockReleased_() const
{
#if !defined(NDEBUG) || defined(VELL_LOCK_CHECKS)
    // Compiled in only without NDEBUG or with VELL_LOCK_CHECKS; in other builds the call does
    // nothing. Aborting here points at the faulty call itself, whereas the deadlock would appear
    // only when the threads happen to meet.
    if (flowLock_.HeldByCurrentThread()) {
        std::fputs("MidiShowControl: a call out of the flow control with its lock still held\n", stderr);
        std::abort();
    }
#endif
}
