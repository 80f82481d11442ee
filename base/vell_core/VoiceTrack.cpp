/*
 * Takes the name and the event list by value and moves them, so a caller can hand them over
 * uncopied.
 */
#include "vell_core/VoiceTrack.h"

namespace vell_midi {

VoiceTrack::VoiceTrack(uint16_t id, std::string name, uint8_t defaultProgram, bool vocal,
                       std::vector<ChannelEvent> events)
    : id_(id), name_(std::move(name)), defaultProgram_(defaultProgram), vocal_(vocal), events_(std::move(events))
{
}

} // namespace vell_midi
