// The show folder's file of this machine's output path devices.
#include "TempFolder.h"

#include "musical_ui/OutputPathsFile.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so one folder serves every input of the process.
    static const TempFolder folder;
    const std::string path = folder / "outputpathdevices.json";
    WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    // Only std::runtime_error counts as refusing the file; any other exception escapes and ends
    // the run.
    try {
        vell::qt::OutputPathsFile::Load(path);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
