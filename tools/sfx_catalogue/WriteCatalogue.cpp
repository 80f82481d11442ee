/*
 * Synthesizes a small set of sounds in memory, encodes and scrambles each into its own file, then
 * writes a JSON manifest that names them. The two Effect lists drive both steps, so files and
 * manifest entries cannot drift apart. The directories come first, the sounds next and the
 * manifest last, when the files it names are in place.
 */
#include "WriteCatalogue.h"

#include "EncodeOggVorbis.h"
#include "Signals.h"
#include "WriteSfxFile.h"
#include "kit/Path.h"
#include "vell_core/MakeDirectoryIfNeeded.h"
#include "vell_core/WriteFileAtomically.h"

#include <cmath>
#include <vector>

namespace sfx_catalogue {
namespace {

// One sound and its manifest entry. path is relative to the sfx root and must lie in a directory
// WriteCatalogue makes; channels and rate must repeat what the samples were made with, since
// nothing else ties them together.
struct Effect {
    const char* id;
    const char* name;
    const char* path;
    std::vector<int16_t> samples;
    uint16_t channels;
    uint32_t rate;
};

uint32_t Frames(double seconds, uint32_t rate)
{
    // Rounded, not cut: a product a hair below 2400 for 0.05 s at 48000 would otherwise lose a
    // frame.
    return static_cast<uint32_t>(std::lround(seconds * rate));
}

// 5 ms at the rate.
uint32_t Ramp(uint32_t rate)
{
    // Whole division: 220 frames at 44100, 240 at 48000.
    return rate / 200;
}

// The strings go in unescaped, so they must hold no quotes or backslashes. JSON allows no comma
// after the last entry.
std::string Entries(const std::vector<Effect>& effects)
{
    std::string text;
    for (size_t i = 0; i < effects.size(); ++i) {
        const Effect& effect = effects[i];
        text += std::string("    {\"id\": \"") + effect.id + "\", \"name\": \"" + effect.name + "\", \"path\": \"" +
                effect.path + "\"}" + (i + 1 < effects.size() ? ",\n" : "\n");
    }
    return text;
}

} // namespace

void WriteCatalogue(const std::string& folder, uint8_t key)
{
    const double loud = 32767 * FullScaleFraction(-12);
    const double quiet = 32767 * FullScaleFraction(-20);
    const std::vector<Effect> sounds = {
        {"beep", "Beep", "effects/beep.sfx", Sine(Frames(1.0, 44100), 2, 44100, 880, loud, Ramp(44100)), 2, 44100},
        {"thunder", "Thunder", "effects/thunder.sfx", Noise(Frames(2.0, 44100), 2, loud), 2, 44100},
        {"click", "Click", "effects/click.sfx", Sine(Frames(0.05, 48000), 1, 48000, 1000, loud, Ramp(48000)), 1,
         48000},
    };
    const std::vector<Effect> ambient = {
        {"rain", "Rain", "ambient/rain.sfx", Noise(Frames(4.0, 44100), 2, quiet), 2, 44100},
        {"room", "Room Tone", "ambient/room.sfx", Sine(Frames(3.0, 44100), 2, 44100, 100, quiet, Ramp(44100)), 2,
         44100},
    };

    const std::string root = kit::path::Join(folder, "vell_data/sfx");
    vell::MakeDirectoryIfNeeded(kit::path::Join(root, "effects"));
    vell::MakeDirectoryIfNeeded(kit::path::Join(root, "ambient"));
    for (const auto* list : {&sounds, &ambient}) {
        for (const Effect& effect : *list)
            WriteSfxFile(kit::path::Join(root, effect.path), EncodeOggVorbis(effect.samples, effect.channels, effect.rate),
                         key);
    }
    const std::string manifest = "{\n  \"metadata\": {\"version\": \"1.1\", \"count\": " + std::to_string(sounds.size()) +
                                 ", \"ambientCount\": " + std::to_string(ambient.size()) + "},\n  \"sfx\": [\n" +
                                 Entries(sounds) + "  ],\n  \"ambient\": [\n" + Entries(ambient) + "  ]\n}\n";
    vell::WriteFileAtomically(kit::path::Join(root, "manifest.json"), manifest);
}

} // namespace sfx_catalogue
