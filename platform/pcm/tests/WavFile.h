#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 16-bit PCM WAV file as the capture writes it (44-byte header).
struct WavFile {
    uint16_t channels = 0;
    uint32_t rate = 0;
    std::vector<uint8_t> data;

    // Reads path and checks every header field against the data it holds;
    // a malformed file fails the calling test.
    static WavFile Read(const std::string& path);

    std::vector<int16_t> Samples() const;
};
