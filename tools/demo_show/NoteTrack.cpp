/*
 * Stores each note as a pair of channel messages and sorts a copy of them when asked.
 */
#include "NoteTrack.h"

#include <algorithm>

namespace demo_show {

void NoteTrack::Note(uint32_t tick, uint32_t length, int pitch, int velocity)
{
    const auto key = static_cast<uint8_t>(pitch);
    events_.push_back({tick, static_cast<uint8_t>(0x90 | channel_), key, static_cast<uint8_t>(velocity)});
    events_.push_back({tick + length, static_cast<uint8_t>(0x80 | channel_), key, 0});
}

std::vector<vell_midi::ChannelEvent> NoteTrack::Events() const
{
    std::vector<vell_midi::ChannelEvent> events = events_;
    // Note-off (0x80) sorts before note-on (0x90), so a note needs a length above 0 to end after
    // it starts.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        return a.tick < b.tick || (a.tick == b.tick && (a.status & 0xF0) < (b.status & 0xF0));
    });
    return events;
}

} // namespace demo_show
