// The settings file of the learned MIDI commands; a corrupt one reads as none learned.
#include "FuzzFolder.h"
#include "LearnedCommandsFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzFolder folder;
    midi_commands::LearnedCommandsFile(folder.Write("midi_commands.json", data, size)).Read();
    return 0;
}
