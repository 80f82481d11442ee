#pragma once

#include "vell_midi/LearnedCommand.h"
#include "vell_midi/MidiCommandTables.h"
#include "vell_midi/MidiMessageDispatcher.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace midi_commands {

class LearnedCommandsFile;

// The remote commands learned from an outside MIDI controller, kept in a settings
// file. Every complete message of the dispatcher's input is announced to the GUI;
// while a command learns, the next message with an allowed status is reported as
// learned; otherwise each command whose message it is notifies its topic on the
// core library's callback dispatcher (the conduct beat notifies statusPulse).
class MidiCommands {
public:
    // Reads the settings file: missing means none learned; corrupt means none learned,
    // reported on standard error, the file left as it is until the next change.
    MidiCommands(vell_midi::MidiMessageDispatcher& dispatcher, const std::string& settingsPath);
    // Takes its handler off the dispatcher, waiting for one running on another thread.
    ~MidiCommands();
    MidiCommands(const MidiCommands&) = delete;
    MidiCommands& operator=(const MidiCommands&) = delete;

    std::map<uint8_t, LearnedCommand> GetLearnedCommands() const;

    // The next message with an allowed status is reported (midiCommandLearned and the
    // GUI's learned-command event) and assigned to nothing. One command learns at a
    // time; a new call replaces the old. An unknown id throws std::invalid_argument.
    void LearnMidiCommandNoAssign(uint8_t id);
    bool IsMidiCommandLearning(uint8_t id) const;

    // Both write the settings file at once; when that fails they throw
    // std::runtime_error and nothing changes. SetMidiCommand refuses an unknown id, a
    // status not allowed, a channel above 15 or a note above 127 with
    // std::invalid_argument. UnsetMidiCommand then tells the GUI that the command is
    // cancelled.
    void SetMidiCommand(uint8_t id, uint8_t status, uint8_t channel, uint8_t note);
    void UnsetMidiCommand(uint8_t id);

    // The conduct beat is learned.
    bool GetHasConductBeat() const;
    // Connects the dispatcher to the source; std::out_of_range when there is none.
    void ConnectSourceByIndex(uint8_t index);

private:
    void OnMessage_(const vell_midi::ChannelMessage& message);
    // Under mutex_: writes the settings file with commands, then takes them in.
    void Replace_(std::map<uint8_t, LearnedCommand> commands);

    vell_midi::MidiMessageDispatcher& dispatcher_;
    std::unique_ptr<LearnedCommandsFile> file_;
    mutable std::mutex mutex_;
    std::map<uint8_t, LearnedCommand> learned_;
    std::optional<uint8_t> learning_;
};

} // namespace midi_commands
