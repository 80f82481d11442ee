#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace vell_midi {

// The notes a stream has started and not yet ended: for each channel and note of the
// file, the note that went out, so that the note-off reaches the note that sounds
// whatever the transposition has become meanwhile.
class SoundingNotes {
public:
    // (channel, sent note), by channel and file note.
    using Notes = std::vector<std::pair<uint8_t, uint8_t>>;

    // Records that fileNote sounds as sent; the note sent for it before, if that one
    // still sounds.
    std::optional<uint8_t> Start(uint8_t channel, uint8_t fileNote, uint8_t sent);
    std::optional<uint8_t> Find(uint8_t channel, uint8_t fileNote) const;
    // Forgets fileNote; the note that was sent for it, if any.
    std::optional<uint8_t> Stop(uint8_t channel, uint8_t fileNote);
    // Forgets every note and returns them.
    Notes TakeAll();
    // Forgets the notes on the channels given and returns them.
    Notes TakeChannels(const std::set<uint16_t>& channels);

private:
    std::map<std::pair<uint8_t, uint8_t>, uint8_t> notes_;
};

} // namespace vell_midi
