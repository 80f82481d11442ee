#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace midi_commands {

// The remote commands by id: 0 "Play" to 7 "Continue", which drive the transport,
// and 8 "Conduct Beat", the conductor's beat.
extern const std::map<uint8_t, std::string> commandNames;
inline constexpr uint8_t kConductBeat = 8;

// The status nibbles a command may be assigned: note on, controller, program change.
extern const std::set<uint8_t> allowedStatuses;

} // namespace midi_commands
