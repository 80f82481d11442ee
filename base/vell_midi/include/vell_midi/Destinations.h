#pragma once

#include "vell_midi/MidiEndPoint.h"
#include "vell_midi/Recorder.h"
#include "vell_midi/Sink.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vell_midi {

// The places a MIDI output can play to, by port index: 0 is the built-in
// General MIDI synthesizer, then the ALSA sequencer's writable ports, then,
// once a test or tool has enabled it, the recorder.
class Destinations {
public:
    static std::vector<MidiEndPoint> List();

    // Throws std::out_of_range for an index outside the list and
    // std::runtime_error when a sequencer port cannot be connected.
    static std::shared_ptr<Sink> Open(uint8_t index);

    static void EnableRecorder();
    // From now on every destination opened also gives its messages to the recorder.
    static void RecordEveryDestination();
    // The one recorder of the process, whether enabled or not.
    static std::shared_ptr<Recorder> GetRecorder();
};

// The destinations as the program shows them.
std::vector<MidiEndPoint> GetNonVellMidiDestinations();

}  // namespace vell_midi
