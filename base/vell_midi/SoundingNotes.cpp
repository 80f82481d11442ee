/*
 * Remembers, for each channel and file note, the note number that was sent, so that a stop can
 * name the same number. Start records it, Find only looks, and Stop and the two Take methods hand
 * it back and forget it.
 */
#include "vell_midi/SoundingNotes.h"

namespace vell_midi {

// A repeated Start replaces the entry; the returned number is the last trace of the earlier one.
std::optional<uint8_t> SoundingNotes::Start(uint8_t channel, uint8_t fileNote, uint8_t sent)
{
    std::optional<uint8_t> before = Find(channel, fileNote);
    notes_[{channel, fileNote}] = sent;
    return before;
}

std::optional<uint8_t> SoundingNotes::Find(uint8_t channel, uint8_t fileNote) const
{
    const auto found = notes_.find({channel, fileNote});
    if (found == notes_.end())
        return std::nullopt;
    return found->second;
}

std::optional<uint8_t> SoundingNotes::Stop(uint8_t channel, uint8_t fileNote)
{
    const auto found = notes_.find({channel, fileNote});
    if (found == notes_.end())
        return std::nullopt;
    const uint8_t sent = found->second;
    notes_.erase(found);
    return sent;
}

SoundingNotes::Notes SoundingNotes::TakeAll()
{
    Notes taken;
    for (const auto& [key, sent] : notes_)
        taken.emplace_back(key.first, sent);
    notes_.clear();
    return taken;
}

SoundingNotes::Notes SoundingNotes::TakeChannels(const std::set<uint16_t>& channels)
{
    Notes taken;
    // No increment here: erase already returns the next note, and a further step would skip it.
    for (auto note = notes_.begin(); note != notes_.end();) {
        if (channels.count(note->first.first) == 0) {
            ++note;
            continue;
        }
        taken.emplace_back(note->first.first, note->second);
        note = notes_.erase(note);
    }
    return taken;
}

} // namespace vell_midi
