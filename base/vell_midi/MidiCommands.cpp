/*
 * Turns incoming MIDI messages into commands and manages which message triggers which. The
 * dispatcher calls OnMessage_, which either takes a message for the command being learned or
 * collects the commands it matches, then notifies. Learning only announces the message;
 * SetMidiCommand is what stores an assignment and writes the file. mutex_ guards the table and the
 * learning state and is released before notifications, so that a listener can call back.
 */
#include "vell_midi/MidiCommands.h"

#include "LearnedCommandsFile.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/GuiDispatcher.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace midi_commands {
namespace {

// By command id.
const std::array<const char*, 9> kTopics = {
    notify::names::midiCommandPlay,        notify::names::midiCommandPause,
    notify::names::midiCommandStop,        notify::names::midiCommandNextSong,
    notify::names::midiCommandPreviousSong, notify::names::midiCommandNextMarker,
    notify::names::midiCommandPreviousMarker, notify::names::midiCommandContinue,
    notify::names::statusPulse,
};

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kController = 0xB0;

void CheckId(uint8_t id)
{
    if (commandNames.count(id) == 0)
        throw std::invalid_argument("There is no MIDI command " + std::to_string(id) + ".");
}

// A note-on with velocity 0 is a note-off, and a controller going to 0 is a button
// let go: neither may fire a command a second time.
bool IsRelease(const vell_midi::ChannelMessage& message)
{
    const uint8_t status = message.StatusNibble();
    return (status == kNoteOn || status == kController) && message.data2 == 0;
}

} // namespace

MidiCommands::MidiCommands(vell_midi::MidiMessageDispatcher& dispatcher, const std::string& settingsPath)
    : dispatcher_(dispatcher), file_(std::make_unique<LearnedCommandsFile>(settingsPath)), learned_(file_->Read())
{
    // Set last, when the table is loaded, because messages may arrive from here on.
    dispatcher_.SetMessageHandler([this](const vell_midi::ChannelMessage& message) { OnMessage_(message); });
}

MidiCommands::~MidiCommands()
{
    // Waits for deliveries on other threads, so none of them still uses this object when its
    // members go.
    dispatcher_.SetMessageHandler(nullptr);
}

std::map<uint8_t, LearnedCommand> MidiCommands::GetLearnedCommands() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return learned_;
}

void MidiCommands::LearnMidiCommandNoAssign(uint8_t id)
{
    CheckId(id);
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces an id that was already waiting, so only the latest one is learned.
    learning_ = id;
}

bool MidiCommands::IsMidiCommandLearning(uint8_t id) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // While nothing is being learned the optional is empty and equals no id.
    return learning_ == id;
}

void MidiCommands::SetMidiCommand(uint8_t id, uint8_t status, uint8_t channel, uint8_t note)
{
    CheckId(id);
    if (allowedStatuses.count(status) == 0)
        throw std::invalid_argument("MIDI status " + std::to_string(status) + " cannot be assigned to a command.");
    if (channel > 15)
        throw std::invalid_argument("There is no MIDI channel " + std::to_string(channel) + ".");
    if (note > 127)
        throw std::invalid_argument("There is no MIDI note " + std::to_string(note) + ".");
    std::lock_guard<std::mutex> lock(mutex_);
    // Changes a copy, so that learned_ stays as it was if writing the file throws.
    std::map<uint8_t, LearnedCommand> commands = learned_;
    commands[id] = LearnedCommand{id, status, channel, note};
    Replace_(std::move(commands));
}

void MidiCommands::UnsetMidiCommand(uint8_t id)
{
    CheckId(id);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::map<uint8_t, LearnedCommand> commands = learned_;
        if (commands.erase(id) != 0)
            Replace_(std::move(commands));
    }
    // Sent after the lock is released, and also when the command had no assignment.
    notify::guiDispatcher.SendMIDICommandCanceled(id);
}

bool MidiCommands::GetHasConductBeat() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return learned_.count(kConductBeat) != 0;
}

void MidiCommands::ConnectSourceByIndex(uint8_t index)
{
    dispatcher_.ConnectByIndex(index);
}

void MidiCommands::Replace_(std::map<uint8_t, LearnedCommand> commands)
{
    // Written before the swap, so that memory never holds an assignment the file failed to take.
    // The caller holds mutex_.
    file_->Write(commands);
    learned_.swap(commands);
}

void MidiCommands::OnMessage_(const vell_midi::ChannelMessage& message)
{
    std::optional<LearnedCommand> learnt;
    std::vector<const char*> topics;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A message with another status, such as a pitch bend, doesn't end the learning; it goes
        // on to the matching below.
        if (learning_ && allowedStatuses.count(message.StatusNibble()) != 0) {
            learnt = LearnedCommand{*learning_, message.StatusNibble(), message.Channel(), message.data1};
            learning_.reset();
        } else if (!IsRelease(message)) {
            for (const auto& [id, command] : learned_) {
                // Several commands may share one message, so the search goes on after a match.
                if (command.status == message.StatusNibble() && command.channel == message.Channel() &&
                    command.note == message.data1)
                    topics.push_back(kTopics.at(id));
            }
        }
    }
    // Sent for each message, whether or not it triggers anything.
    notify::guiDispatcher.SendMidiNotification();
    if (learnt) {
        // Points at a local, so a listener that keeps the command must copy it.
        notify::callbackDispatcher.Notify(notify::names::midiCommandLearned, &*learnt);
        // Packs id, status and note into one number: command 3 with status 0x90 and note 60 gives
        // 0x3903C.
        notify::guiDispatcher.SendLearnedMIDICommand((learnt->id << 16) | (message.status << 8) | learnt->note);
    }
    for (const char* topic : topics)
        notify::callbackDispatcher.Notify(topic, nullptr);
}

} // namespace midi_commands
