// The MIDI time-code settings file; a corrupt one reads as the defaults.
#include "TempFolder.h"

#include "vell_midi/MidiTimeCodeController.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TempFolder folder;
    const std::string path = folder / "midi_time_code.json";
    WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    const vell_midi::MidiTimeCodeController controller(path);
    return 0;
}
