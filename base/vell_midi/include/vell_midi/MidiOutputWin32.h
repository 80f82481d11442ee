#pragma once

#include "vell_midi/MidiBuffer.h"
#include "vell_midi/MidiClock.h"
#include "vell_midi/MidiOutput.h"

#include "sys/TimeSource.h"
#include "sys/WorkerThread.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace vell_midi {

class ChannelState;
class Sink;

// The MIDI output the player constructs. One timing thread ("midi_output")
// plays a queue of two buffers: it waits until the clock grants the front
// buffer's clock and the clock falls due, then, holding the player's output
// lock, takes the buffer, reports its tick and asks the player for the next
// one, and sends its events and clicks, each at its own time within the clock.
// A buffer that plays only part of its clock (the song ends inside it) ends the
// clock after its last tick, where the next buffer follows. A click is a
// percussion key struck and released at once: on the sink's click channel at a
// fixed velocity under that channel's volume, else on channel 10 with the click
// volume in its velocity, since channel 10's volume belongs to the song.
// Silencing every channel also cuts the click's ringing. The five callbacks run
// on that thread with the output lock held; an exception from one is logged and
// stops playback.
class MidiOutputWin32 final : public MidiOutput, private MidiClock::Listener {
public:
    MidiOutputWin32(uint8_t port, std::function<void(MidiBuffer&)> fill, std::function<void(unsigned)> guiTick,
                    std::function<void()> stopped, std::function<void()> conductorIdle,
                    std::function<bool(unsigned)> checkCaesura, MidiClock& clock, std::recursive_mutex* outputLock);
    ~MidiOutputWin32() override;

    void Initialize(uint8_t port) override;

    std::recursive_mutex& GetBufferLock() override { return bufferLock_; }
    void PrimeBuffers(BufferLock& heldBufferLock) override;
    bool GetPrimeBuffersInProgress() const override { return primeInProgress_.load(); }
    void Seek(uint32_t tick) override;

    void ArmPlayback() override;
    void DisarmPlayback() override;
    bool PlaybackIsActive() const override { return armed_.load(); }
    uint32_t GetTickIndex() const override { return tickIndex_.load(); }

    void SetTrackVolume(uint16_t track, uint8_t volume) override;
    void SetTrackPan(uint16_t track, uint8_t pan) override;
    void SetTrackProgramId(uint16_t track, uint8_t program) override;
    void SetAllTracksVolume(const std::map<uint16_t, uint8_t>& volumes) override;
    void SetAllTracksPan(const std::map<uint16_t, uint8_t>& pans) override;
    void SetAllTracksProgramId(const std::map<uint16_t, uint8_t>& programs) override;
    std::vector<std::string> GetTrackManuAndSubType(uint16_t track) override;
    void SetClickVolume(uint8_t volume) override;

    void AllNotesOff() override;
    void SendAllNotesOff(uint16_t track) override;
    void ResetMidiOutput() override;
    void PrepareForExit() override;

    void SetTimeCodeCallback(std::function<void(double, double, double)> callback) override;

private:
    static constexpr std::size_t kQueuedBuffers = 2;

    void ClockChanged() override;

    void Run_(const sys::StopToken& stop);
    void PlayFront_(const sys::StopToken& stop);
    void SendEvents_(const MidiBuffer& buffer, int64_t due, int64_t interval, unsigned ticksPerClock,
                     const sys::StopToken& stop);
    void FinishBuffer_(const MidiBuffer& buffer);
    void ReportTempo_();
    void NotifyHit_();
    template <typename F>
    bool Guarded_(const char* callback, F&& call);
    void StopAfterFailure_();

    std::unique_ptr<MidiBuffer> TakeSpare_();
    void ClearQueue_();
    bool QueueHoldsLast_() const;

    bool CheckTrack_(uint16_t track);
    void SendControl_(uint8_t channel, uint8_t controller, uint8_t value);
    void Send_(const uint8_t* bytes, std::size_t size, int64_t due);
    void SendClick_(const MidiBuffer::Click& click, int64_t due);
    void SendClickControl_(uint8_t controller, uint8_t value);
    void SilenceLocked_(std::optional<uint8_t> channel);
    void NotifyPrograms_();

    std::function<void(MidiBuffer&)> fill_;
    std::function<void(unsigned)> guiTick_;
    std::function<void()> stopped_;
    std::function<void()> conductorIdle_;
    std::function<bool(unsigned)> checkCaesura_;
    std::recursive_mutex* outputLock_;
    sys::TimeSource& time_;
    std::shared_ptr<MidiClock::Link> clockLink_;

    std::recursive_mutex bufferLock_;
    std::deque<std::unique_ptr<MidiBuffer>> queue_;
    std::vector<std::unique_ptr<MidiBuffer>> spares_;
    std::atomic<bool> primeInProgress_{false};
    std::atomic<bool> armed_{false};
    std::atomic<bool> exited_{false};
    std::atomic<uint32_t> tickIndex_{0};

    std::mutex timeCodeMutex_;
    std::function<void(double, double, double)> timeCode_;

    // Guards the sink and what has been sent on each channel.
    std::mutex sendMutex_;
    std::shared_ptr<Sink> sink_;
    std::unique_ptr<ChannelState> channels_;
    std::set<uint16_t> reportedTracks_;
    bool clickChannel_ = false; // the sink's Sink::HasClickChannel
    uint8_t clickVolume_ = 127;

    std::unique_ptr<sys::Parker> parker_;
    std::unique_ptr<sys::WorkerThread> thread_;
};

}  // namespace vell_midi
