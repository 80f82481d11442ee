#pragma once

#include "midi_app_core/BufferSpans.h"
#include "midi_app_core/FlowCallback.h"

#include "player_core/ShowControl.h"

#include "vell_midi/HowToPlayWithMidiClock.h"
#include "vell_midi/MidiBuffer.h"
#include "vell_midi/MidiClock.h"
#include "vell_midi/MidiStreamCollection.h"
#include "vell_midi/UserControls.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

// The flow control of a song played as MIDI. On every buffer request of the MIDI output
// it advances the song by one MIDI clock, stopping at the flow events, has the song's
// stream put the events of that span into the buffer, stamps the buffer for the clock
// and the time code, and hands over the OSC events of the span. It holds the clock side
// of caesuras (the clock stops there and resumes with the tempo of the caesura),
// conductor mode (the clock follows a conductor's beats), the pickup beat shown to the
// operator, attacca into the next song, and the user's programs and mutes.
//
// A subclass supplies the song streams and the position model and binds the three
// callbacks; an unbound callback does nothing. All state is guarded by flowLock_, which
// is released around every call into the stream, the clock, the GUI feed, the
// callbacks and the topics. The stream and the mutes lock themselves.
class MidiShowControl : public ShowControl {
public:
    // attacca: at the end of an attacca song; true when it loaded the next song.
    // caesuraStop: a seek landed on a pending caesura outside conductor mode; true when
    // it stopped the output. conductorCaesura: a caesura was reached in conductor mode.
    MidiShowControl(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData,
                    vell_midi::UserControls& userControls, vell_midi::MidiClock& clock,
                    std::function<bool()> attacca, std::function<bool()> caesuraStop,
                    std::function<void()> conductorCaesura);
    ~MidiShowControl() override;

    bool FullReset() override;
    bool GetConductorMode() override;
    // Where it is written, on or off the clock grid: the last buffer plays up to it.
    uint32_t GetEndTickIndex() override;
    uint32_t GetStartTickIndex() override;
    // Loads the active song with its stream and seeks to its start.
    void LoadSong() override;
    void NotifyNewChangeLog() override;
    void OnCaesuraStop() override;
    bool Seek(uint32_t tick) override;
    void ReceivedSeekFromUser() override;

    // The output's fill callback. Before a song is loaded, and while the output is to
    // stop at a caesura, the buffer is left without data.
    void FillMidiBuffer(vell_midi::MidiBuffer& buffer);
    // The output's checkCaesura callback: it stops after the buffer that starts at tick.
    bool CheckCaesura(uint32_t tick);
    bool ShouldStopForCaesura();
    // Conductor mode, waiting; the clock armed at the last seek.
    void ArmPlayback();
    int GetClockNumber();
    int GetClockNumberAtTickIndex(uint32_t tick);
    double GetClockTime();

    // Switching it off clears the pickup beat shown.
    void SetConductorMode(bool on);
    bool GetConductorModeIdle();
    void SetConductorModeIdle(bool idle);
    bool IsWaitingForConductor();
    // Reads and clears the flag.
    bool GetHitCaesuraInAutoPilot();
    void SendExpectsPickupBeat(int count);
    void ClearExpectsPickupBeat();

    // A seek without the caesura handling of Seek.
    bool SeekForLoadSong(uint32_t tick);

    // These do nothing before a song is loaded.
    void SetUserProgramChange(uint16_t track, uint8_t program);
    void SetUserProgramChanges(const std::map<uint16_t, uint8_t>& programs);
    void FollowMidiProgramChanges();
    void SendAllNotesOffForMutedTracks();
    std::map<uint16_t, std::string> GetTrackNamesByTrackId();
    void SetHighSpeed();
    // The mutes are the show's: they hold for every song.
    void SetTrackIsMuted(uint16_t track, bool muted);
    void SetMutedTracks(const std::map<uint16_t, bool>& muted);

protected:
    vell_midi::HowToPlay& GetHowToPlay() override;
    uint32_t GetFirstCaesuraStackTickIndex() override;
    void FinishLoadingSongLog_() override;
    // Down onto the clock grid.
    uint32_t GetCaesuraTickIndexAlignedWithClock(uint32_t tick) override;
    // Also moves the stream and the clicks and tells the clock. Inside a buffer being
    // filled, what the buffer played up to the jump goes into it first.
    void SetJump(uint32_t tick, const kit::LockInterface& lock, bool forLoop) override;

    // Moves the current tick by step (0: one clock), stopping at flow events and at the
    // song's end; false when it stood at the song's end.
    bool AdvanceClock(unsigned step);
    // Gives the clock the caesura's resume point; the tick aligned with the clock.
    unsigned ProcessCaesura(uint32_t tick);
    unsigned GetTicksPerClock();
    // std::logic_error "No song is loaded." before a song is loaded.
    vell_midi::MidiStream& GetCurrentMidiStream();

    virtual vell_midi::MidiStreamCollection& GetMidiStreamCollection() = 0;
    virtual vell_midi::HowToPlayWithMidiClock& GetHowToPlayWithMidiClock() = 0;

    vell_midi::MidiClock& clock_;
    vell_midi::UserControls& userControls_;
    vell_midi::MidiStream* currentStream_ = nullptr;
    unsigned ticksPerClock_ = 0;
    uint32_t lastBufferTickIndex_ = 0; // the start of the last buffer filled
    uint32_t caesuraStopTickIndex_ = 0; // the start of the buffer the output stops after
    bool expectsPickupBeat_ = false;
    int pickupCountdown_ = 0;
    FlowCallback<bool> attaccaCallback_;
    FlowCallback<bool> caesuraStopCallback_;
    FlowCallback<void> conductorCaesuraCallback_;
    bool conductorMode_ = false;
    bool conductorModeIdle_ = false; // waiting for the conductor
    bool hitCaesuraInAutoPilot_ = false;

private:
    using FlowLock = std::unique_lock<kit::RecursiveMutex>;

    // The buffer that this thread is filling, while the fill moves the song on.
    struct BufferFill_ {
        vell_midi::MidiBuffer* buffer;
        std::thread::id thread;
        vell_midi::MidiStream* stream;
        BufferSpans spans;
    };

    // Called with every buffer filled with data; nothing here. A subclass may stamp more.
    virtual void DoExtraBufferSettings_(vell_midi::MidiBuffer& buffer);
    // The metronome clicks of what the stream has just put into the buffer: from where
    // the song stood (the last enqueue, seek or jump) up to tick. Called with flowLock_
    // held, after every enqueue; nothing here: a product with an audible click adds it.
    virtual void EnqueueClicks_(uint32_t tick, vell_midi::MidiBuffer& buffer);
    // The clicks go on from tick after a seek or jump. Called with flowLock_ held; nothing here.
    virtual void SeekClicks_(uint32_t tick);
    void ProcessHitCaesura();
    void ProcessConductorPulse();

    // The caller holds flowLock_.
    void Stamp_(vell_midi::MidiBuffer& buffer, uint32_t start, double clockTime);
    // The caller holds flowLock_ once, through lock, which is released.
    void FinishLastBuffer_(vell_midi::MidiBuffer& buffer, FlowLock& lock);
    // The caller holds flowLock_. At or past end, the current tick becomes end.
    bool AtSongEnd_(uint32_t end);
    // The caller holds flowLock_. Seconds per MIDI clock of the tempo in force at tick.
    double ClockTimeAt_(uint32_t tick);
    // ClockTimeAt_ for the spans of a buffer, called while the caller holds flowLock_.
    BufferSpans::ClockTimeAt ClockTimes_();
    // The caller holds flowLock_. The stream's events and the clicks of the span now
    // playing, up to tick, into the buffer being filled: the stream's enqueue by the first
    // case that applies (attacca: the first span of the next song).
    void PutSpan_(uint32_t tick, bool attacca);
    // The caller holds flowLock_. At a jump to target while this thread fills a buffer:
    // the span played so far goes into the buffer, before the stream and clicks move.
    void EndSpanAtJump_(uint32_t target);
    void SendStatus_(const char* type, int count);
    // Called where this thread must not hold flowLock_ at all.
    void ExpectFlowLockReleased_() const;

    std::optional<BufferFill_> fill_; // under flowLock_
};
