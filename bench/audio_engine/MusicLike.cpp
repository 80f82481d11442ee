#include "MusicLike.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace audio_bench {
namespace {

void Put(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i)));
}

} // namespace

std::vector<int16_t> MusicLike(uint32_t seconds)
{
    const uint32_t frames = kRate * seconds;
    const double roots[] = {220.0, 246.9, 261.6, 293.7, 329.6, 349.2, 392.0};
    uint32_t seed = 12345;
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double root = roots[(i / (kRate / 2)) % 7];
        double left = 0;
        double right = 0;
        for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
            left += std::sin(2 * M_PI * root * ratio * t);
            right += std::sin(2 * M_PI * root * ratio * t + ratio);
        }
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<int16_t>(seed >> 16) / 32768.0 * 0.05;
        for (const double value : {left, right})
            samples.push_back(static_cast<int16_t>(std::lround((value / 4 * 0.6 + noise) * 32767)));
    }
    return samples;
}

void WriteWav(const std::string& path, const std::vector<int16_t>& samples)
{
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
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
