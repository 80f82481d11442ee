#pragma once

#include "vell_midi/MidiEndPoint.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vell_midi {

// An open MIDI input. Destroying it closes it: afterwards its callback no longer runs,
// and a call running on another thread has returned.
class MidiInputConnection {
public:
    virtual ~MidiInputConnection() = default;
};

// Where MIDI input comes from: the system's MIDI sources, or a stand-in.
class MidiInputBackend {
public:
    // Raw bytes as they came; the callback runs on the backend's input thread.
    using MessageCallback = std::function<void(const uint8_t* bytes, size_t size)>;

    virtual ~MidiInputBackend() = default;

    // The sources, index = position in the list (at most 256).
    virtual std::vector<MidiEndPoint> ListSources() = 0;
    // Opens the source at index; throws std::out_of_range when there is none, and
    // std::runtime_error when the source cannot be opened.
    virtual std::unique_ptr<MidiInputConnection> Open(uint8_t index, MessageCallback callback) = 0;
};

// The backend of the process, chosen once before the first dispatcher is made (the
// tests choose a virtual one); by default the ALSA sequencer's, which has no sources
// where there is no sequencer.
void SetMidiInputBackend(std::shared_ptr<MidiInputBackend> backend);
std::shared_ptr<MidiInputBackend> GetMidiInputBackend();

// The MIDI sources of the system that are not this program's own.
std::vector<MidiEndPoint> GetNonVellMidiSources();

} // namespace vell_midi
