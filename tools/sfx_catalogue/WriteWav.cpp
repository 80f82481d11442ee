/*
 * Lays out the whole WAV file in a string, header then samples, and hands it to a single write.
 * Put16 and Put32 fix the byte order as little-endian, whatever the machine's own.
 */
#include "WriteWav.h"

#include "vell_core/WriteFileAtomically.h"

namespace sfx_catalogue {
namespace {

void Put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, static_cast<uint16_t>(value));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

} // namespace

void WriteWav(const std::string& path, const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate)
{
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string file;
    file.reserve(44 + dataBytes);
    file += "RIFF";
    // The RIFF size leaves out the first eight bytes of the file: 44 - 8 = 36.
    Put32(file, 36 + dataBytes);
    file += "WAVEfmt ";
    Put32(file, 16);
    Put16(file, 1);
    Put16(file, channels);
    Put32(file, rate);
    // Bytes per second: 44100 Hz in stereo gives 176400.
    Put32(file, rate * channels * 2);
    Put16(file, static_cast<uint16_t>(channels * 2));
    Put16(file, 16);
    file += "data";
    Put32(file, dataBytes);
    for (int16_t sample : samples)
        Put16(file, static_cast<uint16_t>(sample));
    vell::WriteFileAtomically(path, file);
}

} // namespace sfx_catalogue
