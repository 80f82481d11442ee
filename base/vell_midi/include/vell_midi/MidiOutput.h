#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vell_midi {

// A MIDI output that plays the buffers a player fills, at the times of its
// clock. Track ids are MIDI channels (0 to 15); the metronome click of the buffers
// plays on a channel of its own where the destination has one (Sink::HasClickChannel).
class MidiOutput {
public:
    using BufferLock = std::unique_lock<std::recursive_mutex>;

    virtual ~MidiOutput() = default;

    // Opens destination port (see Destinations).
    virtual void Initialize(uint8_t port) = 0;

    // Guards the queue of buffers; taken after the player's output lock.
    virtual std::recursive_mutex& GetBufferLock() = 0;
    // Clears the queue and fills it anew on the calling thread, the first
    // buffer flagged first; heldBufferLock must hold GetBufferLock().
    virtual void PrimeBuffers(BufferLock& heldBufferLock) = 0;
    virtual bool GetPrimeBuffersInProgress() const = 0;
    // Drops the queued buffers; the output's tick becomes tick.
    virtual void Seek(uint32_t tick) = 0;

    virtual void ArmPlayback() = 0;
    // Never waits for the output's thread.
    virtual void DisarmPlayback() = 0;
    virtual bool PlaybackIsActive() const = 0;
    // The start tick of the buffer playing now, or the tick of the last seek.
    virtual uint32_t GetTickIndex() const = 0;

    virtual void SetTrackVolume(uint16_t track, uint8_t volume) = 0;
    virtual void SetTrackPan(uint16_t track, uint8_t pan) = 0;
    virtual void SetTrackProgramId(uint16_t track, uint8_t program) = 0;
    virtual void SetAllTracksVolume(const std::map<uint16_t, uint8_t>& volumes) = 0;
    virtual void SetAllTracksPan(const std::map<uint16_t, uint8_t>& pans) = 0;
    virtual void SetAllTracksProgramId(const std::map<uint16_t, uint8_t>& programs) = 0;
    virtual std::vector<std::string> GetTrackManuAndSubType(uint16_t track) = 0;
    // The level of the metronome click that the buffers carry, 0 to 127 (127, a track's
    // full volume, until set), at once and for every click after.
    virtual void SetClickVolume(uint8_t volume) = 0;

    virtual void AllNotesOff() = 0;
    virtual void SendAllNotesOff(uint16_t track) = 0;
    virtual void ResetMidiOutput() = 0;
    // Disarms for good and silences every note.
    virtual void PrepareForExit() = 0;

    // (buffer seconds, next seconds, clock time) for each buffer with data.
    virtual void SetTimeCodeCallback(std::function<void(double, double, double)> callback) = 0;
};

}  // namespace vell_midi
