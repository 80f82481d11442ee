/*
 * Makes test sound and moves it to and from WAV files held as interleaved 16-bit samples. WriteWav
 * lays down a fixed 44-byte header through Put and then the samples; ReadWav walks the chunks with
 * Get, so it also takes files with other chunks in between. Both keep to the one format at kRate.
 */
#include "Wav.h"

#include "Stretching.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bench {
namespace {

void Put(std::ofstream& out, uint32_t value, int bytes)
{
    // Lowest byte first, as WAV wants: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i)));
}

// The reverse of Put. The caller must have checked that at + count lies within bytes.
uint32_t Get(const std::string& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

} // namespace

std::vector<int16_t> MusicLike(uint32_t seconds)
{
    return ::MusicLike(kRate * seconds, kRate);
}

void WriteWav(const std::string& path, const std::vector<int16_t>& samples)
{
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The size of what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    Put(out, 36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 2, 2);
    Put(out, kRate, 4);
    // Bytes per second: a stereo frame takes 4 bytes, so 176,400.
    Put(out, kRate * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, bytes, 4);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::vector<int16_t> ReadWav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as empty and ends here too.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(path + " is not a WAV file");
    bool formatSeen = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = Get(bytes, at + 4, 4);
        const size_t body = at + 8;
        // Only a data chunk may claim more than the file holds; it is cut to what is there.
        if (body + size > bytes.size() && id != "data")
            break;
        if (id == "fmt ") {
            const bool pcm = size >= 16 && Get(bytes, body, 2) == 1 && Get(bytes, body + 2, 2) == 2 &&
                             Get(bytes, body + 4, 4) == kRate && Get(bytes, body + 14, 2) == 16;
            if (!pcm)
                throw std::runtime_error(path + " is not 16-bit stereo PCM at 44.1 kHz");
            formatSeen = true;
        } else if (id == "data" && formatSeen) {
            // Whole frames only: 10 bytes left give 8, which is 4 samples.
            const size_t available = std::min(size, bytes.size() - body) / 4 * 4;
            std::vector<int16_t> samples(available / 2);
            std::memcpy(samples.data(), bytes.data() + body, available);
            return samples;
        }
        // Chunks start at even offsets, so one of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    throw std::runtime_error(path + " has no sound");
}

} // namespace bench
