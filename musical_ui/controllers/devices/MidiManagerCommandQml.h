/*
 * Names the row's QML document, properties and signals as strings, so that native code has one
 * spelling of each.
 */
#pragma once

// What native code uses of MidiManagerCommand.qml. The row's names test finds each one.
namespace vell::qt::midi_manager_command {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/MidiManagerCommand.qml";

// QObject::setProperty does not throw on an unknown name but adds a dynamic property, so a wrong
// spelling here stops neither the compiler nor the running program.
inline constexpr char kCommandName[] = "commandName";
inline constexpr char kMidiStatusModel[] = "midiStatusModel";
inline constexpr char kMidiStatusIndex[] = "midiStatusIndex";
inline constexpr char kChannelIndex[] = "channelIndex";
inline constexpr char kMidiNoteIndex[] = "midiNoteIndex";
inline constexpr char kLearnedCommand[] = "learnedCommand";
inline constexpr char kLearningCommand[] = "learningCommand";
inline constexpr char kEnabledCommand[] = "enabledCommand";
inline constexpr char kInitializing[] = "initializing";
// A property added above has to be entered here too, or whatever walks this array misses it.
inline constexpr const char* kProperties[] = {
    kCommandName,
    kMidiStatusModel,
    kMidiStatusIndex,
    kChannelIndex,
    kMidiNoteIndex,
    kLearnedCommand,
    kLearningCommand,
    kEnabledCommand,
    kInitializing,
};

// Signatures carry the parameter types without names or spaces, which is Qt's normalized form.
inline constexpr char kLearnClicked[] = "learnClicked()";
inline constexpr char kMidiStatusChanged[] = "midiStatusChanged(int)";
inline constexpr char kChannelChanged[] = "channelChanged(int)";
inline constexpr char kNoteChanged[] = "noteChanged(int)";
inline constexpr const char* kSignals[] = {
    kLearnClicked,
    kMidiStatusChanged,
    kChannelChanged,
    kNoteChanged,
};

} // namespace vell::qt::midi_manager_command
