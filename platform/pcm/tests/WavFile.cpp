/*
 * Loads a WAV file whole into memory and turns its header into test expectations, so a bad field
 * is reported with the file being read. Read keeps the channel count, the rate and the bytes after
 * the header. Samples then copies those bytes out as 16-bit values.
 */
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

uint32_t Get32(const std::vector<uint8_t>& b, size_t at)
{
    // The top byte is widened before its shift: as a promoted int, a byte of 128 or more would
    // overflow at 24 bits.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t Get16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

WavFile WavFile::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavFile wav;
    if (bytes.size() < 44) {
        ADD_FAILURE() << path << " is shorter than a WAV header";
        return wav;
    }
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(Get32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Get32(bytes, 16), 16u);
    EXPECT_EQ(Get16(bytes, 20), 1u);
    wav.channels = Get16(bytes, 22);
    wav.rate = Get32(bytes, 24);
    EXPECT_EQ(Get32(bytes, 28), wav.rate * wav.channels * 2u);
    EXPECT_EQ(Get16(bytes, 32), wav.channels * 2u);
    EXPECT_EQ(Get16(bytes, 34), 16u);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(Get32(bytes, 40), bytes.size() - 44);
    wav.data.assign(bytes.begin() + 44, bytes.end());
    return wav;
}

std::vector<int16_t> WavFile::Samples() const
{
    // An odd last byte is dropped: 5 bytes give 2 samples.
    std::vector<int16_t> samples(data.size() / 2);
    std::memcpy(samples.data(), data.data(), samples.size() * 2);
    return samples;
}
