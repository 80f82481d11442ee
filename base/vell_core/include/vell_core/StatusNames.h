#pragma once

#include <map>
#include <string>

namespace std_midi::sb {

// The display name of each MIDI status byte that has one: channel messages by their status
// nibble (channel 0), system messages by their full byte.
extern const std::map<unsigned char, std::string> status_names;

} // namespace std_midi::sb
