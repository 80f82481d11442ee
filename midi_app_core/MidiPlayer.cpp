/*
 * Owns the MIDI output and joins it to the flow control, the clock and the GUI feed. The output
 * calls back here to have buffers filled, to report ticks and to say that it has stopped. Settings
 * go to the output, to the flow control or to both; several of them seek to the current tick while
 * the player is not playing, because the buffers already filled hold the old setting.
 * CreateMidiOutput has to come before any call that goes through GetMidiOutput, which throws
 * without an output. outputLock_ is shared with the output.
 */
#include "midi_app_core/MidiPlayer.h"

#include "midi_app_core/MidiShowControl.h"
#include "midi_app_core/gui/MidiAppGuiUpdate.h"

#include "player_core/gui/GuiUpdateInstance.h"

#include "vell_midi/MidiOutputWin32.h"

#include "vell_core/CallbackDispatcher.h"
#include "kit/NotImplementedError.h"

#include <stdexcept>
#include <utility>

MidiPlayer::MidiPlayer(const std::string& showFolder)
    : Player(showFolder), fullFrameTimeCodeCallback_([](double) {})
{
    // The feed is given this player, which is how GetOwnGuiUpdate_ later tells it from another
    // player's feed.
    SetGuiUpdate(std::make_unique<gui::MidiAppGuiUpdate>(*this));
    notify::callbackDispatcher.AddCallback(this, notify::names::jumpToCaesura,
                                           [this](void*) { ProcessJumpToCaesura(); });
}

// The feed goes only while it is this player's: a newer player's feed stays in force.
// The output goes before the lock it was handed.
MidiPlayer::~MidiPlayer()
{
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
    gui::ResetGuiUpdateIfInstalled(GetOwnGuiUpdate_());
    ReleaseOutput_();
}

gui::MidiAppGuiUpdate* MidiPlayer::GetOwnGuiUpdate_()
{
    // Null when no feed is installed, when it is of another type, or when it serves another
    // player.
    auto* feed = dynamic_cast<gui::MidiAppGuiUpdate*>(gui::GetGuiUpdateIfInstalled());
    return feed != nullptr && &feed->GetMidiPlayer() == this ? feed : nullptr;
}

void MidiPlayer::CreateMidiOutput(uint8_t port)
{
    vell_midi::MidiClock& clock = GetMidiClock();
    // The callbacks capture this and the output keeps a pointer to outputLock_, so the output must
    // not outlive the player. The tick callback looks the feed up on each call instead of keeping
    // a pointer, since the installed feed can be replaced or removed meanwhile.
    midiOutput_ = std::make_unique<vell_midi::MidiOutputWin32>(
        port, [this](vell_midi::MidiBuffer& buffer) { GetMidiShowControl().FillMidiBuffer(buffer); },
        [](unsigned tick) {
            if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
                feed->SendGuiUpdateWithTickIndex(tick);
        },
        [this] { NotifyOutputHasStopped(); }, [this] { SetConductorModeIdle(false); },
        [this](unsigned tick) { return GetMidiShowControl().CheckCaesura(tick); }, clock, &outputLock_);
    // midiOutput_ is already set here, so a callback that arrives during Initialize finds the
    // output through GetMidiOutput.
    midiOutput_->Initialize(port);
}

vell_midi::MidiOutput& MidiPlayer::GetMidiOutput()
{
    if (!midiOutput_)
        throw std::logic_error("MidiPlayer: there is no MIDI output (not yet made, or shut down)");
    return *midiOutput_;
}

void MidiPlayer::DisarmOutputForShutdown()
{
    // Only disarms: the output object stays until ReleaseOutput_ takes it out.
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    if (midiOutput_)
        midiOutput_->DisarmPlayback();
}

// The feed's tick source reads the output, so the feed stops before the output goes.
void MidiPlayer::Shutdown()
{
    if (gui::MidiAppGuiUpdate* feed = GetOwnGuiUpdate_())
        feed->Quit();
    ReleaseOutput_();
}

// The output is taken out under both locks, with no callback running, and destroyed
// after them: its thread may be waiting for either while it is joined.
void MidiPlayer::ReleaseOutput_()
{
    std::unique_ptr<vell_midi::MidiOutput> output;
    {
        std::unique_lock<std::recursive_mutex> outputLock(outputLock_, std::defer_lock);
        std::unique_lock<std::recursive_mutex> playerLock(playerMutex_, std::defer_lock);
        // std::lock takes both without deadlock, even if another thread takes them in the opposite
        // order.
        std::lock(outputLock, playerLock);
        if (midiOutput_)
            midiOutput_->DisarmPlayback();
        // From here on GetOutputShouldRun returns false and GetMidiOutput throws, even while the
        // old output is still being destroyed. A second call, as when the destructor follows
        // Shutdown, moves a null pointer and does nothing.
        output = std::move(midiOutput_);
    }
    output.reset();
}

void MidiPlayer::PrepareForExit()
{
    // The state is set directly and not through Stop, so there is no seek and no output is needed.
    SetPlayerState(PlayerState::Stopped);
    if (midiOutput_)
        midiOutput_->PrepareForExit();
}

void MidiPlayer::EnsureGuiIsCurrent()
{
    // While the clock runs, the output's tick callback keeps the feed current. Standing still, or
    // armed but idle in conductor mode, the feed needs this single update.
    if (IsPlaying() && !GetMidiShowControl().GetConductorModeIdle())
        return;
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->UpdateOnce();
}

double MidiPlayer::GetElapsedSeconds()
{
    throw kit::NotImplementedError("GetElapsedSeconds is not implemented");
}

double MidiPlayer::GetTotalDurationSeconds()
{
    throw kit::NotImplementedError("GetTotalDurationSeconds is not implemented");
}

bool MidiPlayer::GetOutputShouldRun() const
{
    // A missing output counts as not running, so Stop and StopAndReset skip their GetMidiOutput
    // calls instead of throwing.
    return midiOutput_ && midiOutput_->PlaybackIsActive();
}

bool MidiPlayer::GetPlaybackIsArmed()
{
    return GetOutputShouldRun();
}

std::vector<std::string> MidiPlayer::GetTrackManuAndSubType(uint16_t track)
{
    return GetMidiOutput().GetTrackManuAndSubType(track);
}

void MidiPlayer::SetTimeCodeCallback(std::function<void(double, double, double)> callback)
{
    GetMidiOutput().SetTimeCodeCallback(std::move(callback));
}

void MidiPlayer::SetFullFrameTimeCodeCallback(std::function<void(double)> callback)
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    // An empty callback becomes one that does nothing, because DoSeek_ calls it without a check
    // and an empty std::function would throw. DoSeek_ holds the same lock, so the callback is not
    // swapped in the middle of a seek.
    fullFrameTimeCodeCallback_ = callback ? std::move(callback) : [](double) {};
}

bool MidiPlayer::GetHasConductBeat()
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    return hasConductBeat_;
}

void MidiPlayer::SetHasConductBeat(bool hasConductBeat)
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    hasConductBeat_ = hasConductBeat;
}

bool MidiPlayer::GetConductorMode()
{
    return GetMidiShowControl().GetConductorMode();
}

bool MidiPlayer::GetConductorModeIdle()
{
    return GetMidiShowControl().GetConductorModeIdle();
}

void MidiPlayer::SetConductorMode(bool on)
{
    GetMidiShowControl().SetConductorMode(on);
}

void MidiPlayer::SetConductorModeIdle(bool idle)
{
    GetMidiShowControl().SetConductorModeIdle(idle);
}

bool MidiPlayer::IsWaitingForConductor()
{
    return GetMidiShowControl().IsWaitingForConductor();
}

void MidiPlayer::SetTempoScale(double scale)
{
    GetUserControls().SetTempoScale(scale);
    // While playing, the clock gets the new seconds per clock at once. Otherwise the filled
    // buffers are stamped with the old clock time, and the seek to the same tick fills them again.
    if (GetPlayerState() == PlayerState::Playing)
        GetMidiClock().SetClockTime(GetMidiShowControl().GetClockTime(), 0.0);
    else
        Seek(GetTickIndex());
}

void MidiPlayer::SetTransposition(int halfSteps)
{
    GetUserControls().SetTransposition(halfSteps);
    // While playing, buffers filled from now on pick up the new transposition; at a standstill
    // they have to be refilled.
    if (GetPlayerState() != PlayerState::Playing)
        Seek(GetTickIndex());
}

void MidiPlayer::IncreaseTempo()
{
    GetUserControls().IncreaseTempo();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->UpdateOnce();
}

void MidiPlayer::DecreaseTempo()
{
    GetUserControls().DecreaseTempo();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->UpdateOnce();
}

void MidiPlayer::SetHighSpeed()
{
    GetMidiShowControl().SetHighSpeed();
}

void MidiPlayer::SetTrackVolume(uint16_t track, uint8_t volume)
{
    GetMidiOutput().SetTrackVolume(track, volume);
}

void MidiPlayer::SetTrackPan(uint16_t track, uint8_t pan)
{
    GetMidiOutput().SetTrackPan(track, pan);
}

void MidiPlayer::SetTrackProgramId(uint16_t track, uint8_t program)
{
    GetMidiOutput().SetTrackProgramId(track, program);
    GetMidiShowControl().SetUserProgramChange(track, program);
    if (GetPlayerState() != PlayerState::Playing)
        Seek(GetTickIndex());
}

void MidiPlayer::SetTrackIsMuted(uint16_t track, bool muted)
{
    const bool playing = GetPlayerState() == PlayerState::Playing;
    // The mute comes before the notes off, so that a buffer filled in between does not start new
    // notes on the track. Unmuting has nothing to silence.
    GetMidiShowControl().SetTrackIsMuted(track, muted);
    if (muted) {
        GetMidiOutput().SendAllNotesOff(track);
        if (playing)
            GetMidiShowControl().SendAllNotesOffForMutedTracks();
    }
    if (!playing)
        Seek(GetTickIndex());
}

void MidiPlayer::SetAllTracksVolume(const std::map<uint16_t, uint8_t>& volumes)
{
    GetMidiOutput().SetAllTracksVolume(volumes);
}

void MidiPlayer::SetAllTracksPan(const std::map<uint16_t, uint8_t>& pans)
{
    GetMidiOutput().SetAllTracksPan(pans);
}

void MidiPlayer::SetAllTracksProgramId(const std::map<uint16_t, uint8_t>& programs)
{
    GetMidiShowControl().SetUserProgramChanges(programs);
    GetMidiOutput().SetAllTracksProgramId(programs);
}

void MidiPlayer::SetMutedTracks(const std::map<uint16_t, bool>& muted)
{
    GetMidiShowControl().SetMutedTracks(muted);
    // The whole map is applied first, so the buffers are refilled once and not once per track.
    if (GetPlayerState() != PlayerState::Playing)
        Seek(GetTickIndex());
}

void MidiPlayer::AllNotesOff()
{
    GetMidiOutput().AllNotesOff();
}
