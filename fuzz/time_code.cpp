// The MIDI time-code settings file; a corrupt one reads as the defaults.
#include "FuzzFolder.h"

#include "vell_midi/MidiTimeCodeController.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzFolder folder;
    const vell_midi::MidiTimeCodeController controller(folder.Write("midi_time_code.json", data, size));
    return 0;
}
