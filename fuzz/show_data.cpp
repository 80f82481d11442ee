// A show's data file, read from a folder that holds the MIDI files of a small fixture
// show (data/1.mid, data/2.mid, data/10.mid), which the demo show's data file names too.
#include "TempFolder.h"

#include "vell_core/ShowData.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

const TempFolder& ShowFolder()
{
    static const TempFolder folder;
    static const bool copied = [] {
        std::filesystem::copy(VELL_FUZZ_MIDI_FOLDER, folder / "data");
        return true;
    }();
    (void)copied;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = ShowFolder() / "Fuzz.showdata";
    WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    try {
        const vell_midi::ShowData show(path);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
