/*
 * Converts between a MIDI time code frame rate and its text, using the position in one string
 * table as the numeric value of the rate.
 */
#include "vell_midi/FrameRate.h"

#include <algorithm>
#include <stdexcept>

namespace vell_midi {

// The order is the encoding: "29.97 drop" must stay at index 2, or both conversions change their
// meaning.
const std::vector<std::string> frameRateStrings = {"24", "25", "29.97 drop", "30"};

std::string ConvertFrameRateToString(FrameRate frameRate)
{
    if (frameRate >= frameRateStrings.size())
        throw std::invalid_argument("There is no MIDI time code frame rate " + std::to_string(frameRate) + ".");
    return frameRateStrings[frameRate];
}

FrameRate ConvertStringToFrameRate(const std::string& text)
{
    const auto found = std::find(frameRateStrings.begin(), frameRateStrings.end(), text);
    if (found == frameRateStrings.end())
        throw std::invalid_argument("There is no MIDI time code frame rate \"" + text + "\".");
    return static_cast<FrameRate>(found - frameRateStrings.begin());
}

} // namespace vell_midi
