#pragma once

#include <string>

namespace vell_core_detail {

// The shortest text that reads back to exactly the same value, with ".0" added to a
// whole number so that it still reads as a real number ("1.0", "0.9", "1e-07").
std::string ShortestText(double value);
std::string ShortestText(float value);

// printf's "%g": six significant digits, no trailing zeros ("0.9", "1.25").
std::string GeneralText(double value);

} // namespace vell_core_detail
