/*
 * Gives the audio tests their file and stream helpers, which report trouble as test failures
 * instead of throwing. A folder from MakeTempFolder holds the files that WriteBytes makes and
 * ReadBytes or ReadWavSamples loads again. SplitOggPages cuts a stream into separate pages;
 * SetOggGranule can then alter one of them and make its checksum valid again. No state is shared
 * between calls.
 */
#include "AudioTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace audio_test {

std::string MakeTempFolder()
{
    // mkdtemp overwrites the six X characters in place, so the pattern itself becomes the folder's
    // path.
    std::string pattern = testing::TempDir() + "audio_test_XXXXXX";
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

std::vector<int16_t> ReadWavSamples(const std::string& path)
{
    const std::vector<uint8_t> file = ReadBytes(path);
    if (file.size() < 44 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 36, "data", 4) != 0) {
        ADD_FAILURE() << path << " is not a plain WAV file";
        return {};
    }
    // The samples start at byte 44, and an odd last byte is dropped by the division.
    std::vector<int16_t> samples((file.size() - 44) / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), file.data() + 44, samples.size() * 2);
    return samples;
}

std::string WithoutPriorityNotice(const std::string& console)
{
    std::string kept;
    size_t at = 0;
    while (at < console.size()) {
        // On a last line without a newline find returns npos, so the minimum picks the last byte
        // and end becomes console.size().
        const size_t end = std::min(console.find('\n', at), console.size() - 1) + 1;
        const std::string line = console.substr(at, end - at);
        if (line.rfind("Thread \"", 0) != 0 || line.find("raised priority not available") == std::string::npos)
            kept += line;
        at = end;
    }
    return kept;
}

void Run(const std::string& command)
{
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

std::vector<std::vector<uint8_t>> SplitOggPages(const std::vector<uint8_t>& stream)
{
    std::vector<std::vector<uint8_t>> pages;
    size_t at = 0;
    while (at + 27 <= stream.size()) {
        EXPECT_EQ(std::memcmp(stream.data() + at, "OggS", 4), 0) << "no page at " << at;
        const size_t segments = stream[at + 26];
        size_t size = 27 + segments;
        // The body length is the sum of the segment table: two entries of 255 and 10 give a page
        // of 27 + 2 + 265 = 294 bytes.
        for (size_t i = 0; i < segments; ++i)
            size += stream[at + 27 + i];
        pages.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                           stream.begin() + static_cast<std::ptrdiff_t>(std::min(at + size, stream.size())));
        at += size;
    }
    return pages;
}

void SetOggGranule(std::vector<uint8_t>& page, uint64_t granule)
{
    // The granule position fills bytes 6 to 13, lowest byte first.
    for (int i = 0; i < 8; ++i)
        page[6 + i] = static_cast<uint8_t>(granule >> (8 * i));
    // The checksum covers the page with its own field zeroed: CRC-32, polynomial
    // 0x04C11DB7, no reflection, starting at 0.
    for (int i = 22; i < 26; ++i)
        page[i] = 0;
    uint32_t crc = 0;
    for (const uint8_t byte : page) {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

} // namespace audio_test
