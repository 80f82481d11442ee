/*
 * Passes the MIDI requests of the interface on to its helpers: midiCommands_ connects a source and
 * learns or sets commands, midiMessageDispatcher_ reports the connected source, and
 * midiTimeCodeController_ looks after the time code output and the frame rate. Little is decided
 * here beyond range checks and conversions.
 */
#include "player_core/Interface.h"

#include "vell_midi/Destinations.h"
#include "vell_midi/MidiCommandTables.h"
#include "vell_midi/MidiInputBackend.h"

#include "kit/Format.h"

#include <stdexcept>

namespace {

// The highest index that the cast to uint8_t in SetMidiSource can carry.
constexpr int kHighestSourceIndex = 255;

} // namespace

// Returns a copy, so the shared table stays as it is when the caller changes the map.
std::map<uint8_t, std::string> Interface::GetCommandNames()
{
    return midi_commands::commandNames;
}

// A list control reports -1 when nothing is chosen: that must not connect input 255.
void Interface::SetMidiSource(int index)
{
    // Checked as an int, before the cast: 256 would otherwise turn into source 0.
    if (index > kHighestSourceIndex)
        throw std::out_of_range(kit::format("%d is higher than max allowable source index (255)", index));
    if (index < 0)
        throw std::out_of_range(kit::format("%d is lower than min allowable source index (0)", index));
    midiCommands_.ConnectSourceByIndex(static_cast<uint8_t>(index));
}

// Without a connected source the answer is false, and midiCommands_ is not asked.
bool Interface::GetHasConductBeat()
{
    return HasMidiSource() && midiCommands_.GetHasConductBeat();
}

std::map<uint8_t, midi_commands::LearnedCommand> Interface::GetLearnedCommands()
{
    return midiCommands_.GetLearnedCommands();
}

void Interface::LearnMidiCommand(uint8_t id)
{
    midiCommands_.LearnMidiCommandNoAssign(id);
}

bool Interface::IsMidiCommandLearning(uint8_t id)
{
    return midiCommands_.IsMidiCommandLearning(id);
}

void Interface::SetMidiCommand(uint8_t id, uint8_t status, uint8_t channel, uint8_t note)
{
    midiCommands_.SetMidiCommand(id, status, channel, note);
}

void Interface::UnsetMidiCommand(uint8_t id)
{
    midiCommands_.UnsetMidiCommand(id);
}

std::vector<int> Interface::GetAllowedCommandStatuses()
{
    return std::vector<int>(midi_commands::allowedStatuses.begin(), midi_commands::allowedStatuses.end());
}

bool Interface::HasMidiSource()
{
    return midiMessageDispatcher_.GetIsConnected();
}

// SetMidiSource accepts each index from 0 to 255, so none is left to mean that no source is
// connected; ask HasMidiSource for that.
uint8_t Interface::GetConnectedSourceIndex()
{
    return midiMessageDispatcher_.GetPortIndex();
}

std::vector<vell_midi::MidiEndPoint> Interface::GetMidiSources()
{
    return vell_midi::GetNonVellMidiSources();
}

std::vector<vell_midi::MidiEndPoint> Interface::GetMidiDestinations()
{
    return vell_midi::GetNonVellMidiDestinations();
}

void Interface::ActivateMidiTimeCode()
{
    midiTimeCodeController_.ActivateMidiTimeCode();
}

void Interface::CancelMidiTimeCode()
{
    midiTimeCodeController_.CancelMidiTimeCode();
}

bool Interface::GetMidiTimeCodeIsActive()
{
    return midiTimeCodeController_.GetIsActive();
}

// GetHasMidiTimeCodeOutputPortIndex tells whether there is an index to read.
uint32_t Interface::GetMidiTimeCodeOutputPortIndex()
{
    return midiTimeCodeController_.GetOutputPortIndex();
}

void Interface::SetMidiTimeCodeOutputPortIndex(uint32_t index)
{
    midiTimeCodeController_.SetOutputPortIndex(index);
}

bool Interface::GetHasMidiTimeCodeOutputPortIndex()
{
    return midiTimeCodeController_.GetHasOutputPortIndex();
}

vell_midi::FrameRate Interface::GetFrameRate()
{
    return midiTimeCodeController_.GetFrameRate();
}

void Interface::SetFrameRate(vell_midi::FrameRate frameRate)
{
    midiTimeCodeController_.SetFrameRate(frameRate);
}

std::string Interface::GetFrameRateAsString()
{
    return vell_midi::ConvertFrameRateToString(GetFrameRate());
}

// Goes through SetFrameRate, so text and enum values reach the controller by the same path.
// GetFrameRateAsString is the way back.
void Interface::SetFrameRateFromString(const std::string& text)
{
    SetFrameRate(vell_midi::ConvertStringToFrameRate(text));
}

std::vector<std::string> Interface::GetFrameRateStrings()
{
    return vell_midi::frameRateStrings;
}
