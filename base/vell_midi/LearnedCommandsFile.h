#pragma once

#include "SettingsFile.h"

#include "vell_midi/LearnedCommand.h"

#include <cstdint>
#include <map>
#include <string>

namespace midi_commands {

// The settings file of the learned commands:
// {"format": "midiCommands", "formatVersion": 1,
//  "commands": [{"id": 0, "status": 144, "channel": 0, "note": 60}]}
class LearnedCommandsFile {
public:
    explicit LearnedCommandsFile(const std::string& path);

    // None when the file is missing or refused (see SettingsFile).
    std::map<uint8_t, LearnedCommand> Read() const;
    // Atomically; std::runtime_error naming the path when that fails.
    void Write(const std::map<uint8_t, LearnedCommand>& commands) const;

private:
    vell_midi::SettingsFile file_;
};

} // namespace midi_commands
