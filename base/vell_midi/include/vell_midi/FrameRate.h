#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vell_midi {

// The frame rates of MIDI time code.
enum FrameRate : uint8_t {
    FrameRate24 = 0,
    FrameRate25 = 1,
    FrameRate2997Drop = 2,
    FrameRate30 = 3,
};

// Their names, in the order of their values: "24", "25", "29.97 drop", "30".
extern const std::vector<std::string> frameRateStrings;

// Both throw std::invalid_argument for a value or text outside the table.
std::string ConvertFrameRateToString(FrameRate frameRate);
FrameRate ConvertStringToFrameRate(const std::string& text);

} // namespace vell_midi
