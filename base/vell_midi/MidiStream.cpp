/*
 * Merges a song's voice tracks into one tick-ordered event list and feeds it to a MidiBuffer
 * window by window, each call running from the current position up to, but not including, the
 * requested tick. The enqueue calls all go through Enqueue_, which first settles what is owed at
 * the old position (note-offs, programs, controller state) and then filters the window's events by
 * muting, transposition and user programs. Whatever is sent passes through Put_, which also
 * records it in sent_, so a later catch-up can compare that with the file's state. One mutex
 * guards the playing state; the helpers that Enqueue_ calls expect it to be held already.
 */
#include "vell_midi/MidiStream.h"

#include "vell_midi/MidiBuffer.h"
#include "vell_midi/MutedTracks.h"

#include "vell_core/SongData.h"

#include <algorithm>
#include <optional>

namespace vell_midi {
namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kPolyPressure = 0xA0;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kVolume = 7;
constexpr uint8_t kPan = 10;
constexpr uint8_t kDrumChannel = 9;
// The middle of the 14-bit range 0 to 16383, where the pitch is not bent.
constexpr uint16_t kBendCentre = 0x2000;

// Only the low four bits of the track reach the status byte, so a note-on for track 17 becomes
// 0x91.
ChannelMessage Message(uint8_t kind, uint16_t track, uint8_t data1, uint8_t data2 = 0)
{
    return ChannelMessage{static_cast<uint8_t>(kind | (track & 0x0F)), data1, data2};
}

// The value a controller returns to when reset; none for controllers without one.
std::optional<uint8_t> ResetValue(uint8_t controller)
{
    switch (controller) {
    case 1:  // modulation
    case 64: // sustain pedal
    case 65: // portamento
    case 66: // sostenuto
    case 67: // soft pedal
        return 0;
    case 11: // expression
        return 127;
    default:
        return std::nullopt;
    }
}

// Gives the note to send, or none when it leaves the MIDI range: 120 moved by 12 would be 132.
// Drum notes stay put, since there the number selects an instrument and not a pitch.
std::optional<uint8_t> Transposed(uint8_t channel, uint8_t note, int transposition)
{
    if (channel == kDrumChannel)
        return note;
    const int moved = note + transposition;
    if (moved < 0 || moved > 127)
        return std::nullopt;
    return static_cast<uint8_t>(moved);
}

} // namespace

MidiStream::MidiStream(const SongData& song, const MutedTracks& mutedTracks) : mutedTracks_(mutedTracks)
{
    for (const auto& [id, track] : song.GetVoiceData()) {
        tracks_.emplace(id, Track{track.GetTrackName(), track.GetDefaultProgramChange()});
        // Only the kind of message is kept from the status; the channel comes from the track id,
        // whatever channel the event carried.
        for (const ChannelEvent& event : track.GetEvents())
            events_.push_back({event.tick, Message(event.status & 0xF0, id, event.data1, event.data2)});
    }
    // The tracks came in id order, each in file order.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
}

void MidiStream::EnqueueEvents(uint32_t tick, int8_t transposition, MidiBuffer& buffer, bool)
{
    Enqueue_(tick, transposition, buffer, Lead::Queued);
}

// A jump ends the sounding notes and sends just the state that differs from what was last sent;
// otherwise playing simply continues. The second transposition has no effect.
void MidiStream::EnqueueEventsWithPersistence(uint32_t tick, int8_t first, int8_t, MidiBuffer& buffer, bool jump)
{
    Enqueue_(tick, first, buffer, jump ? Lead::ChangedState : Lead::Queued);
}

// Sends the state of each track even where it matches what was sent before.
void MidiStream::EnqueueInitialEvents(uint32_t tick, int8_t transposition, MidiBuffer& buffer)
{
    Enqueue_(tick, transposition, buffer, Lead::FullState);
}

void MidiStream::EnqueueAttacca(uint32_t tick, int8_t transposition, MidiBuffer& buffer)
{
    Enqueue_(tick, transposition, buffer, Lead::FullState);
}

// Includes the note-offs still waiting from a mute, and leaves the position where it is.
void MidiStream::AllNotesOff(int8_t, MidiBuffer& buffer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const ChannelMessage& off : pendingNotesOff_)
        Put_(position_, off, buffer);
    pendingNotesOff_.clear();
    PutNotesOff_(sounding_.TakeAll(), position_, buffer);
}

// Moves the position without sending anything. Sounding notes and outdated state are settled by
// the next enqueue that is a jump or sends the full state.
void MidiStream::Seek(uint32_t tick)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MoveTo_(tick);
}

// There is no buffer here, so the change waits in pendingPrograms_ for the next enqueue.
void MidiStream::SetUserProgramChange(uint16_t track, uint8_t program)
{
    std::lock_guard<std::mutex> lock(mutex_);
    userPrograms_[track] = program;
    pendingPrograms_.insert(track);
}

void MidiStream::SetUserProgramChanges(const std::map<uint16_t, uint8_t>& programs)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [track, program] : programs) {
        userPrograms_[track] = program;
        pendingPrograms_.insert(track);
    }
}

void MidiStream::FollowMidiProgramChanges()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The tracks must be marked before the map is cleared, because it alone tells which ones need
    // the file's program back.
    for (const auto& [track, program] : userPrograms_)
        pendingPrograms_.insert(track);
    userPrograms_.clear();
}

// The note-offs wait for the next enqueue or AllNotesOff, whichever comes first.
void MidiStream::SendAllNotesOffForMutedTracks()
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [channel, note] : sounding_.TakeChannels(mutedTracks_.Get()))
        pendingNotesOff_.push_back(Message(kNoteOff, channel, note));
}

std::map<uint16_t, std::string> MidiStream::GetTrackNamesByTrackId() const
{
    std::map<uint16_t, std::string> names;
    for (const auto& [id, track] : tracks_)
        names.emplace(id, track.name);
    return names;
}

void MidiStream::Enqueue_(uint32_t tick, int transposition, MidiBuffer& buffer, Lead lead)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Catch-up messages carry the old position, so they are stamped no later than the events of
    // the window that follows.
    const uint32_t at = position_;
    // One copy serves the whole window; a mute made meanwhile takes effect at the next call.
    const std::set<uint16_t> muted = mutedTracks_.Get();
    if (lead != Lead::Queued)
        PutNotesOff_(sounding_.TakeAll(), at, buffer);
    for (const ChannelMessage& off : pendingNotesOff_)
        Put_(at, off, buffer);
    pendingNotesOff_.clear();

    std::vector<uint16_t> unmuted;
    for (const auto& [id, track] : tracks_) {
        if (mutedBefore_.count(id) != 0 && muted.count(id) == 0)
            unmuted.push_back(id);
    }
    // The file's state costs a pass over the song: only when something needs it.
    if (lead != Lead::Queued || !pendingPrograms_.empty() || !unmuted.empty()) {
        // Covers the events before the position only. Those exactly on it are still to be sent by
        // the loop below.
        const ChaseState file = FileStateAt_(at);
        const auto fileState = [&file](uint16_t id) -> const ChaseState::Channel& {
            return file.Get(static_cast<uint8_t>(id));
        };
        if (lead == Lead::FullState) {
            pendingPrograms_.clear(); // the whole state holds them
            for (const auto& [id, track] : tracks_)
                PutState_(id, fileState(id), false, at, buffer);
        } else {
            // These go out even if the program is unchanged. Put_ records them in sent_, so a
            // PutState_ that follows does not repeat them.
            for (uint16_t id : pendingPrograms_)
                Put_(at, Message(kProgramChange, id, ProgramInForce_(id, fileState(id))), buffer);
            pendingPrograms_.clear();
            // A muted track skipped its changes of program, controllers and pitch bend.
            if (lead == Lead::ChangedState) {
                for (const auto& [id, track] : tracks_)
                    PutState_(id, fileState(id), true, at, buffer);
            } else {
                for (uint16_t id : unmuted)
                    PutState_(id, fileState(id), true, at, buffer);
            }
        }
    }
    mutedBefore_ = muted;

    // With windows ending at 480 and then 960, an event at 480 is left by the first call and sent
    // once by the second.
    for (; next_ < events_.size() && events_[next_].tick < tick; ++next_)
        PutEvent_(events_[next_], transposition, muted, buffer);
    // Asked for an earlier tick, the loop above has sent nothing, and next_ must go back together
    // with the position. Going forward, the loop has already left next_ at the first event not
    // before tick.
    if (tick < position_)
        MoveTo_(tick);
    else
        position_ = tick;
}

void MidiStream::PutEvent_(const Event& event, int transposition, const std::set<uint16_t>& muted,
                           MidiBuffer& buffer)
{
    const ChannelMessage& message = event.message;
    const uint8_t channel = message.Channel();
    const bool isMuted = muted.count(channel) != 0;
    switch (message.StatusNibble()) {
    case kNoteOn:
        if (message.data2 != 0) {
            if (isMuted)
                return;
            // A note moved out of range is dropped before Start, so it is not recorded as
            // sounding.
            const std::optional<uint8_t> note = Transposed(channel, message.data1, transposition);
            if (!note)
                return;
            // The same note struck again under another transposition: the first must end.
            const std::optional<uint8_t> before = sounding_.Start(channel, message.data1, *note);
            if (before && *before != *note)
                Put_(event.tick, Message(kNoteOff, channel, *before), buffer);
            Put_(event.tick, Message(kNoteOn, channel, *note, message.data2), buffer);
            return;
        }
        [[fallthrough]]; // velocity 0 ends the note
    case kNoteOff:
        // Ends the pitch that was really sent, not one computed from the present transposition: a
        // 60 started at +2 ends as 62 even if the transposition is now 0. Muting is not checked,
        // so a note begun before the mute still gets its end.
        if (const std::optional<uint8_t> sent = sounding_.Stop(channel, message.data1))
            Put_(event.tick, ChannelMessage{message.status, *sent, message.data2}, buffer);
        return;
    case kPolyPressure: {
        if (isMuted)
            return;
        // Pressure follows the pitch its note was started with; the present transposition is used
        // only if no such note sounds.
        std::optional<uint8_t> note = sounding_.Find(channel, message.data1);
        if (!note)
            note = Transposed(channel, message.data1, transposition);
        if (note)
            Put_(event.tick, ChannelMessage{message.status, *note, message.data2}, buffer);
        return;
    }
    case kControlChange:
        // The file's volume and pan are held back here and in PutState_ alike.
        if (isMuted || message.data1 == kVolume || message.data1 == kPan)
            return;
        break;
    case kProgramChange:
        // A program chosen by the user overrides the file's changes until
        // FollowMidiProgramChanges.
        if (isMuted || userPrograms_.count(channel) != 0)
            return;
        break;
    default:
        if (isMuted)
            return;
        break;
    }
    Put_(event.tick, message, buffer);
}

// The notes are pitches as sent, so they must not be transposed again.
void MidiStream::PutNotesOff_(const SoundingNotes::Notes& notes, uint32_t at, MidiBuffer& buffer)
{
    for (const auto& [channel, note] : notes)
        Put_(at, Message(kNoteOff, channel, note), buffer);
}

// Brings one track to the file's state. With changesOnly, values equal to the last ones sent are
// left out; a value never sent counts as different.
void MidiStream::PutState_(uint16_t track, const ChaseState::Channel& file, bool changesOnly, uint32_t at,
                           MidiBuffer& buffer)
{
    // A copy, because each Put_ below changes sent_ while the loop over the sent controllers is
    // still running.
    const ChaseState::Channel sent = sent_.Get(static_cast<uint8_t>(track));
    const uint8_t program = ProgramInForce_(track, file);
    if (!changesOnly || sent.program != program)
        Put_(at, Message(kProgramChange, track, program), buffer);
    for (const auto& [controller, value] : file.controllers) {
        if (controller == kVolume || controller == kPan)
            continue;
        const auto last = sent.controllers.find(controller);
        if (!changesOnly || last == sent.controllers.end() || last->second != value)
            Put_(at, Message(kControlChange, track, controller, value), buffer);
    }
    // A controller the file has not set yet at the position goes back to its reset value.
    for (const auto& [controller, value] : sent.controllers) {
        const std::optional<uint8_t> reset = ResetValue(controller);
        // After a move back to before a pedal press, the sent 64 is 127 and the file has no value
        // yet, so 0 is sent. Without this the pedal would stay down.
        if (reset && file.controllers.count(controller) == 0 && value != *reset)
            Put_(at, Message(kControlChange, track, controller, *reset), buffer);
    }
    if (file.bend) {
        // The 14-bit bend is split into its low and high seven bits: 0x2000 goes out as 0x00 and
        // 0x40.
        if (!changesOnly || sent.bend != file.bend)
            Put_(at, Message(kPitchBend, track, *file.bend & 0x7F, *file.bend >> 7), buffer);
    } else if (sent.bend && *sent.bend != kBendCentre) {
        Put_(at, Message(kPitchBend, track, kBendCentre & 0x7F, kBendCentre >> 7), buffer);
    }
}

// The only way out to the buffer. Sending around it would leave sent_ outdated and make later
// comparisons wrong.
void MidiStream::Put_(uint32_t tick, const ChannelMessage& message, MidiBuffer& buffer)
{
    buffer.Enqueue(tick, message.status, message.data1, message.data2);
    sent_.Apply(message);
}

// Replays the list from its start, stopping at the first event on or after tick, which works
// because the list is sorted. Muting plays no part here.
ChaseState MidiStream::FileStateAt_(uint32_t tick) const
{
    ChaseState state;
    for (auto event = events_.begin(); event != events_.end() && event->tick < tick; ++event)
        state.Apply(event->message);
    return state;
}

// The user's choice comes first, then the file's last change before the position, then the track's
// default, and 0 for an unknown track.
uint8_t MidiStream::ProgramInForce_(uint16_t track, const ChaseState::Channel& file) const
{
    if (const auto user = userPrograms_.find(track); user != userPrograms_.end())
        return user->second;
    if (file.program)
        return *file.program;
    const auto known = tracks_.find(track);
    return known != tracks_.end() ? known->second.defaultProgram : 0;
}

void MidiStream::MoveTo_(uint32_t tick)
{
    position_ = tick;
    // Finds the first event not before tick: with events at 0, 480, 480 and 960, moving to 480
    // gives index 1, so both are played.
    next_ = static_cast<size_t>(
        std::lower_bound(events_.begin(), events_.end(), tick, [](const Event& e, uint32_t t) { return e.tick < t; }) -
        events_.begin());
}

} // namespace vell_midi
