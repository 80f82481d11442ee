/*
 * Holds the process-wide MIDI input backend, which can be replaced and otherwise becomes ALSA at
 * the first request. Ownership is shared, so replacing it leaves the old one alive for those still
 * holding it.
 */
#include "vell_midi/MidiInputBackend.h"

#include "vell_midi/AlsaSeqMidiInput.h"

#include <mutex>

namespace vell_midi {
namespace {

struct BackendSlot {
    std::mutex mutex;
    std::shared_ptr<MidiInputBackend> backend;
};

BackendSlot& Slot()
{
    static BackendSlot slot;
    return slot;
}

} // namespace

void SetMidiInputBackend(std::shared_ptr<MidiInputBackend> backend)
{
    BackendSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.backend = std::move(backend);
}

std::shared_ptr<MidiInputBackend> GetMidiInputBackend()
{
    BackendSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    // Checked and created under one lock, so that two first callers get the same backend.
    if (!slot.backend)
        slot.backend = std::make_shared<AlsaSeqMidiInput>();
    return slot.backend;
}

std::vector<MidiEndPoint> GetNonVellMidiSources()
{
    return GetMidiInputBackend()->ListSources();
}

} // namespace vell_midi
