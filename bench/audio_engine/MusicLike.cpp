/*
 * Supplies what the benchmarks share: generated music, a WAV writer, a timer and a shell runner.
 */
#include "MusicLike.h"

#include "Stretching.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace audio_bench {
namespace {

// Writes the lowest byte first, as WAV requires: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void Put(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i)));
}

} // namespace

std::vector<int16_t> MusicLike(uint32_t seconds)
{
    // The same music the stretch tests listen to.
    return ::MusicLike(kRate * seconds, kRate);
}

void WriteWav(const std::string& path, const std::vector<int16_t>& samples)
{
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    Put(out, 36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 2, 2);
    Put(out, kRate, 4);
    Put(out, kRate * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, bytes, 4);
    for (const int16_t sample : samples)
        Put(out, static_cast<uint16_t>(sample), 2);
}

double Seconds(const std::function<void()>& run)
{
    // A steady clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Run(const std::string& command)
{
    if (std::system(command.c_str()) == 0)
        return true;
    std::fprintf(stderr, "audio_engine: failed: %s\n", command.c_str());
    return false;
}

} // namespace audio_bench
