/*
 * Reads and writes the learned MIDI commands as JSON through a SettingsFile. Read checks the
 * fields one by one and refuses an unknown command, a repeated one or a status outside the allowed
 * set; Write builds the same layout by hand.
 */
#include "LearnedCommandsFile.h"

#include "vell_midi/MidiCommandTables.h"

namespace midi_commands {

LearnedCommandsFile::LearnedCommandsFile(const std::string& path) : file_(path, "midiCommands") {}

std::map<uint8_t, LearnedCommand> LearnedCommandsFile::Read() const
{
    std::map<uint8_t, LearnedCommand> commands;
    const bool read = file_.Read([&](const vell::JsonValue& root) {
        for (const vell::JsonValue& element : root.Member("commands").Elements()) {
            LearnedCommand command;
            const vell::JsonValue id = element.Member("id");
            // The bounds are those of uint8_t, so the cast loses nothing. The narrower bounds for
            // channel and note work the same way.
            command.id = static_cast<uint8_t>(id.Integer(0, 255));
            if (commandNames.count(command.id) == 0)
                id.Fail("is no command");
            if (commands.count(command.id) != 0)
                id.Fail("is learned twice");
            const vell::JsonValue status = element.Member("status");
            command.status = static_cast<uint8_t>(status.Integer(0, 255));
            if (allowedStatuses.count(command.status) == 0)
                status.Fail("is not an allowed status");
            command.channel = static_cast<uint8_t>(element.Member("channel").Integer(0, 15));
            command.note = static_cast<uint8_t>(element.Member("note").Integer(0, 127));
            commands[command.id] = command;
        }
    });
    // If the third element is refused, the first two are already in the map; a failed read returns
    // an empty map instead of that partial one.
    return read ? commands : std::map<uint8_t, LearnedCommand>();
}

void LearnedCommandsFile::Write(const std::map<uint8_t, LearnedCommand>& commands) const
{
    std::string members = "  \"commands\": [";
    // The first entry is preceded by a line break alone and later ones by a comma too, so no comma
    // trails the last.
    const char* separator = "\n";
    for (const auto& [id, command] : commands) {
        members += separator;
        members += "    {\"id\": " + std::to_string(id) + ", \"status\": " + std::to_string(command.status) +
            ", \"channel\": " + std::to_string(command.channel) + ", \"note\": " + std::to_string(command.note) + "}";
        separator = ",\n";
    }
    members += commands.empty() ? "]\n" : "\n  ]\n";
    file_.Write(members);
}

} // namespace midi_commands
