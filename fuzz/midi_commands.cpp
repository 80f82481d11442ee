// The settings file of the learned MIDI commands; a corrupt one reads as none learned.
#include "LearnedCommandsFile.h"
#include "TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TempFolder folder;
    const std::string path = folder / "midi_commands.json";
    WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    midi_commands::LearnedCommandsFile(path).Read();
    return 0;
}
