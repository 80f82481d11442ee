// A show's mixer settings file, read as the mixer reads it: the file's tag, the count of
// songs and each song's section. The mixer itself needs an open show and its player.
#include "MixerFileFields.h"

#include "midi_app_core/MixerIoError.h"
#include "midi_app_core/SongMixer.h"

#include <cstddef>
#include <cstdint>
#include <ios>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    stream.exceptions(std::ios::badbit | std::ios::failbit | std::ios::eofbit);
    try {
        if (mixer_file::ReadText(stream) != "TessalyMixerSettings")
            return 0;
        const uint16_t count = mixer_file::ReadWord(stream);
        for (uint16_t i = 0; i < count; ++i)
            SongMixer song(stream);
    } catch (const std::ios_base::failure&) {
    } catch (const MixerIoError&) {
    }
    return 0;
}
