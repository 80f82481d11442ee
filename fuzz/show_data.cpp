// A show's data file, read from a folder that holds the MIDI files of a small fixture
// show (data/1.mid, data/2.mid, data/10.mid), which the demo show's data file names too.
#include "FuzzFolder.h"

#include "vell_core/ShowData.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace {

const FuzzFolder& ShowFolder()
{
    static const FuzzFolder folder;
    static const bool copied = [] {
        std::filesystem::copy(VELL_FUZZ_MIDI_FOLDER, folder.Path() + "/data");
        return true;
    }();
    (void)copied;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = ShowFolder().Write("Fuzz.showdata", data, size);
    try {
        const vell_midi::ShowData show(path);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
