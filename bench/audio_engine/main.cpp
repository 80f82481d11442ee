// How fast a song's Ogg Vorbis file is decoded into memory, against the
// reference command-line decoder writing raw PCM of the same file, in the same
// run. The file is five minutes of generated stereo 44.1 kHz music-like sound
// encoded by oggenc.
//
// Prints ogg_decode_vs_oggdec: best of 5 ours / best of 5 oggdec; at most 1.1 is good.

#include "vell_audio/CreateAudioSampleContent.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSeconds = 300;
constexpr int kRuns = 5;

void Put(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i)));
}

// Chords that change every half second with a little noise, so that the
// encoder spends a realistic number of bits.
void WriteMusicLikeWav(const std::string& path)
{
    const uint32_t frames = kRate * kSeconds;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    Put(out, 36 + frames * 4, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 2, 2);
    Put(out, kRate, 4);
    Put(out, kRate * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, frames * 4, 4);
    const double roots[] = {220.0, 246.9, 261.6, 293.7, 329.6, 349.2, 392.0};
    uint32_t seed = 12345;
    std::vector<char> chunk;
    chunk.reserve(kRate * 4);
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
        for (const double value : {left, right}) {
            const auto sample = static_cast<int16_t>(std::lround((value / 4 * 0.6 + noise) * 32767));
            chunk.push_back(static_cast<char>(sample & 0xFF));
            chunk.push_back(static_cast<char>((sample >> 8) & 0xFF));
        }
        if (chunk.size() >= kRate * 4) {
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            chunk.clear();
        }
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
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

} // namespace

int main()
{
    std::string folder = (std::filesystem::temp_directory_path() / "audio_engine_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("audio_engine: mkdtemp");
        return 1;
    }
    const std::string wav = folder + "/music.wav";
    const std::string ogg = folder + "/music.ogg";
    const std::string raw = folder + "/music.raw";
    WriteMusicLikeWav(wav);
    int status = 1;
    if (Run("oggenc -Q -o " + ogg + " " + wav)) {
        uint32_t frames = 0;
        bool referenceRan = true;
        double ours = 1e30;
        double reference = 1e30;
        // Taking turns, so that a change of load on the machine meets both.
        for (int i = 0; i < kRuns; ++i) {
            ours = std::min(ours, Seconds([&] {
                const std::unique_ptr<vell_audio::AudioSampleContent> content(
                    vell_audio::CreateAudioSampleContent(ogg));
                frames = content->GetSampleCount();
            }));
            reference = std::min(reference, Seconds([&] {
                referenceRan = referenceRan && Run("oggdec -Q -R -o " + raw + " " + ogg);
            }));
        }
        if (referenceRan && frames == kRate * kSeconds) {
            std::printf("ogg_decode_vs_oggdec: %.3f\n", ours / reference);
            status = 0;
        } else if (frames != kRate * kSeconds) {
            std::fprintf(stderr, "audio_engine: decoded %u frames, expected %u\n", frames, kRate * kSeconds);
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
