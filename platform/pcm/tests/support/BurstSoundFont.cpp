/*
 * Builds a complete SoundFont 2 file in memory and writes it out in one go. Bytes is the
 * little-endian buffer everything is made of; Info, SampleData and Presets each return the body of
 * one LIST chunk, and WriteBurstSoundFont wraps the three in a RIFF chunk. Bodies are built before
 * the chunks around them, because a chunk's size precedes its data. The preset tables refer to
 * each other by record index, so adding or removing a record means adjusting the indexes that
 * point past it.
 */
#include "BurstSoundFont.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pcm_test {
namespace {

constexpr uint32_t kRate = 44100;
// 44100 / 100 = 441 frames, which is 10 ms.
constexpr uint32_t kBurstFrames = kRate / 100;
// The format wants this many zero samples after each sample.
constexpr uint32_t kSamplePad = 46;
constexpr int16_t kLevel = 16000;

// The generators used, by their numbers in the format.
constexpr uint16_t kInstrument = 41;
constexpr uint16_t kSampleModes = 54;
constexpr uint16_t kScaleTuning = 56;
constexpr uint16_t kSampleId = 53;

class Bytes {
public:
    void U8(uint8_t v) { data_.push_back(v); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Name(const std::string& name, size_t size)
    {
        std::string padded = name;
        // Pads a short name with zeros and cuts a long one, so the field keeps its fixed width
        // either way.
        padded.resize(size, '\0');
        data_.insert(data_.end(), padded.begin(), padded.end());
    }
    void Append(const Bytes& other) { data_.insert(data_.end(), other.data_.begin(), other.data_.end()); }
    // A chunk: its id, its size, its data, padded to an even size.
    void Chunk(const char* id, const Bytes& body)
    {
        Name(id, 4);
        U32(static_cast<uint32_t>(body.data_.size()));
        Append(body);
        // The pad byte comes after the size is written and is not counted in it, as RIFF requires.
        if (body.data_.size() % 2 != 0)
            U8(0);
    }
    void List(const char* type, const Bytes& body)
    {
        Bytes list;
        list.Name(type, 4);
        list.Append(body);
        Chunk("LIST", list);
    }
    const std::vector<uint8_t>& Data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

Bytes Info()
{
    Bytes version;
    version.U16(2);
    version.U16(1);
    Bytes engine;
    engine.Name("EMU8000", 8);
    Bytes name;
    name.Name("Bursts", 8);
    Bytes info;
    info.Chunk("ifil", version);
    info.Chunk("isng", engine);
    info.Chunk("INAM", name);
    return info;
}

Bytes SampleData()
{
    Bytes samples;
    // The level flips every 22 frames, a period of 44 frames or about 1 kHz. Frame 0 is already at
    // full level, so the onset is the burst's first frame.
    for (uint32_t i = 0; i < kBurstFrames; ++i)
        samples.U16(static_cast<uint16_t>(i / 22 % 2 == 0 ? kLevel : -kLevel));
    for (uint32_t i = 0; i < kSamplePad; ++i)
        samples.U16(0);
    Bytes data;
    data.Chunk("smpl", samples);
    return data;
}

Bytes Presets()
{
    struct Preset {
        uint16_t program;
        uint16_t bank;
    };
    std::vector<Preset> presets;
    for (uint16_t program = 0; program < 128; ++program)
        presets.push_back({program, 0});
    // Bank 128 holds the percussion preset. It comes last because presets are sorted by bank, then
    // program.
    presets.push_back({0, 128});

    Bytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    for (uint16_t i = 0; i < presets.size(); ++i) {
        phdr.Name("Burst " + std::to_string(i), 20);
        phdr.U16(presets[i].program);
        phdr.U16(presets[i].bank);
        // Preset i owns bag i, and bag i starts at generator i, because each preset adds exactly
        // one of both.
        phdr.U16(i);
        phdr.U32(0);
        phdr.U32(0);
        phdr.U32(0);
        pbag.U16(i);
        pbag.U16(0);
        pgen.U16(kInstrument);
        pgen.U16(0);
    }
    const auto count = static_cast<uint16_t>(presets.size());
    phdr.Name("EOP", 20);
    phdr.U16(0);
    phdr.U16(0);
    // The closing record marks where the last preset's bags end: 129 presets use bags 0 to 128, so
    // it holds 129.
    phdr.U16(count);
    phdr.U32(0);
    phdr.U32(0);
    phdr.U32(0);
    pbag.U16(count);
    pbag.U16(0);
    pmod.Name("", 10);
    pgen.U16(0);
    pgen.U16(0);

    inst.Name("Burst", 20);
    inst.U16(0);
    inst.Name("EOI", 20);
    inst.U16(1);
    ibag.U16(0);
    ibag.U16(0);
    // The closing bag points past the instrument's three generators, 0 to 2; it must change if one
    // is added.
    ibag.U16(3);
    ibag.U16(0);
    imod.Name("", 10);
    igen.U16(kSampleModes);
    igen.U16(0);
    // A scale tuning of 0 cents per key gives every key the same pitch.
    igen.U16(kScaleTuning);
    igen.U16(0);
    // The sample id has to be the last generator of its zone, since readers ignore those after it.
    igen.U16(kSampleId);
    igen.U16(0);
    igen.U16(0);
    igen.U16(0);

    shdr.Name("Burst", 20);
    shdr.U32(0);
    shdr.U32(kBurstFrames);
    shdr.U32(0);
    shdr.U32(kBurstFrames);
    shdr.U32(kRate);
    shdr.U8(60);
    shdr.U8(0);
    shdr.U16(0);
    shdr.U16(1);
    // A sample record is 46 bytes, so this writes the name and zeros for the remaining fields at
    // once.
    shdr.Name("EOS", 46);

    Bytes hydra;
    hydra.Chunk("phdr", phdr);
    hydra.Chunk("pbag", pbag);
    hydra.Chunk("pmod", pmod);
    hydra.Chunk("pgen", pgen);
    hydra.Chunk("inst", inst);
    hydra.Chunk("ibag", ibag);
    hydra.Chunk("imod", imod);
    hydra.Chunk("igen", igen);
    hydra.Chunk("shdr", shdr);
    return hydra;
}

}  // namespace

void WriteBurstSoundFont(const std::string& path)
{
    Bytes body;
    body.Name("sfbk", 4);
    body.List("INFO", Info());
    body.List("sdta", SampleData());
    body.List("pdta", Presets());
    Bytes file;
    file.Chunk("RIFF", body);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.Data().data()), static_cast<std::streamsize>(file.Data().size()));
    if (!out)
        throw std::runtime_error("cannot write the test sound font " + path);
}

}  // namespace pcm_test
