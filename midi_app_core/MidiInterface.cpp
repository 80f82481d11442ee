/*
 * Connects the application shell to the MIDI player. It opens the score stream, forwards note and
 * speed commands to the player, and copies the conduct-beat flag into the player again whenever
 * the MIDI source or a learned command may have changed it.
 */
#include "midi_app_core/MidiInterface.h"

#include "midi_app_core/MidiPlayer.h"

#include "vell_core/CallbackDispatcher.h"
#include "kit/Path.h"

MidiInterface::MidiInterface(const std::string& showFolder, const std::string& settingsFolder)
    : Interface(showFolder, settingsFolder)
{
    // Without a score the show folder itself would be opened: the stream stays empty.
    const std::string score = GetScoreFilename();
    scoreStream_ = std::make_unique<ScoreStream>(score.empty() ? std::string() : kit::path::Join(showFolder, score));
    notify::callbackDispatcher.AddCallback(this, notify::names::midiCommandLearned,
                                           [this](void*) { UpdateConductBeat_(); });
}

MidiInterface::~MidiInterface()
{
    // The callback captures this, so it has to be gone before the object is.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

ScoreStream* MidiInterface::GetScoreTar()
{
    return scoreStream_.get();
}

void MidiInterface::SetMidiSource(int index)
{
    // The base takes the new source first, because the flag is read back right after.
    Interface::SetMidiSource(index);
    UpdateConductBeat_();
}

void MidiInterface::AllNotesOff()
{
    GetMidiPlayer().AllNotesOff();
}

void MidiInterface::SetHighSpeed()
{
    GetMidiPlayer().SetHighSpeed();
}

void MidiInterface::UpdateConductBeat_()
{
    GetMidiPlayer().SetHasConductBeat(GetHasConductBeat());
}
