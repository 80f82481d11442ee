#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs showtool (the path SHOWTOOL) with arguments through the shell, after prelude
// (environment assignments "NAME=value ", or shell commands ending in "exec "); its
// standard output is kept, its standard error goes where the arguments send it.
struct ShowtoolRun {
    int status = -1;
    std::string out;
};
ShowtoolRun Showtool(const std::string& arguments, const std::string& prelude = "");

// A path in single quotes for the shell.
std::string Quoted(const std::string& path);

// The 16-bit stereo samples of a WAV file as showtool renders it (a 44-byte header).
struct Wav {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    uint32_t dataBytes = 0;
    std::vector<int16_t> samples;
};
Wav ReadWav(const std::string& bytes);
