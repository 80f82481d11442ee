#pragma once

#include "vell_midi/ChannelMessage.h"
#include "vell_midi/ChaseState.h"
#include "vell_midi/SoundingNotes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vell_midi {

class MidiBuffer;
class MutedTracks;
class SongData;

// The MIDI events of one song, merged from its voice tracks onto the channel of each
// track (its id), put into buffers from the stream's position up to a tick with the
// transposition, the user's programs and the mutes applied. It keeps what it has sent
// (sounding notes, programs, controllers, pitch bend), so that a jump or a new start
// sends what the new position needs and no note is left hanging. Track volume and pan
// of the file never go out: they belong to the mixer. It locks itself: the output's
// thread fills buffers while the transport seeks and the mixer mutes.
class MidiStream {
public:
    MidiStream(const SongData& song, const MutedTracks& mutedTracks);
    MidiStream(const MidiStream&) = delete;
    MidiStream& operator=(const MidiStream&) = delete;

    // Every enqueue puts the events from the position up to tick (not including it)
    // into the buffer, with their own ticks, and leaves the position at tick. The
    // messages it adds of its own go at the position.

    // The messages queued since the last enqueue, then the events. A changed
    // transposition needs nothing more: note-offs always reach the note that was sent.
    void EnqueueEvents(uint32_t tick, int8_t transposition, MidiBuffer& buffer, bool transpositionChanged);
    // With jump: note-offs for every sounding note, then the programs, controllers and
    // pitch bends at the position where they differ from what was sent, then the
    // events transposed by first. Without: EnqueueEvents with first. The second
    // transposition is not needed.
    void EnqueueEventsWithPersistence(uint32_t tick, int8_t first, int8_t second, MidiBuffer& buffer, bool jump);
    // Note-offs for every sounding note, every track's program, controllers and pitch
    // bend at the position, then the events.
    void EnqueueInitialEvents(uint32_t tick, int8_t transposition, MidiBuffer& buffer);
    void EnqueueAttacca(uint32_t tick, int8_t transposition, MidiBuffer& buffer);
    // Note-offs for every sounding note, at the position.
    void AllNotesOff(int8_t transposition, MidiBuffer& buffer);
    void Seek(uint32_t tick);

    // The user's program replaces the file's program changes of the track; it goes out
    // with the next enqueue.
    void SetUserProgramChange(uint16_t track, uint8_t program);
    void SetUserProgramChanges(const std::map<uint16_t, uint8_t>& programs);
    // Drops every user program; the file's program in force goes out with the next enqueue.
    void FollowMidiProgramChanges();
    // The sounding notes of the muted tracks end with the next enqueue.
    void SendAllNotesOffForMutedTracks();
    std::map<uint16_t, std::string> GetTrackNamesByTrackId() const;

private:
    // What an enqueue sends before the events.
    enum class Lead {
        Queued,       // the queued messages
        ChangedState, // note-offs, the queued messages, the state where it differs
        FullState,    // note-offs, every track's whole state
    };
    struct Event {
        uint32_t tick;
        ChannelMessage message;
    };
    struct Track {
        std::string name;
        uint8_t defaultProgram;
    };

    void Enqueue_(uint32_t tick, int transposition, MidiBuffer& buffer, Lead lead);
    void PutEvent_(const Event& event, int transposition, const std::set<uint16_t>& muted, MidiBuffer& buffer);
    void PutNotesOff_(const SoundingNotes::Notes& notes, uint32_t at, MidiBuffer& buffer);
    // A track's program, controllers and pitch bend at the position as the file has
    // them, where they differ from what was sent unless everything is asked for.
    void PutState_(uint16_t track, const ChaseState::Channel& file, bool changesOnly, uint32_t at,
                   MidiBuffer& buffer);
    void Put_(uint32_t tick, const ChannelMessage& message, MidiBuffer& buffer);
    // The file's programs, controllers and pitch bends in force at tick.
    ChaseState FileStateAt_(uint32_t tick) const;
    // The user's program, else the file's, else the track's default.
    uint8_t ProgramInForce_(uint16_t track, const ChaseState::Channel& file) const;
    void MoveTo_(uint32_t tick);

    const MutedTracks& mutedTracks_;
    std::map<uint16_t, Track> tracks_;
    std::vector<Event> events_; // by tick, then track, then file order

    mutable std::mutex mutex_;
    uint32_t position_ = 0;
    size_t next_ = 0; // the first event at or after the position
    SoundingNotes sounding_;
    ChaseState sent_;
    std::map<uint16_t, uint8_t> userPrograms_;
    std::set<uint16_t> pendingPrograms_;
    std::vector<ChannelMessage> pendingNotesOff_;
    std::set<uint16_t> mutedBefore_; // the mutes at the last enqueue
};

} // namespace vell_midi
