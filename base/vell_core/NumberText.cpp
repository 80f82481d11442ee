/*
 * Turns floating-point numbers into text, either exact and short or rounded to six digits.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace vell_core_detail {
namespace {

template <typename T>
std::string Shortest(T value)
{
    // Infinity would otherwise come out as "inf" and then gain the suffix below, as "inf.0".
    if (!std::isfinite(value))
        throw std::invalid_argument("a number that is not finite cannot be written");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace

std::string ShortestText(double value)
{
    return Shortest(value);
}

// Not routed through double: 0.1f gives "0.1" here, but widened first it would give
// "0.10000000149011612".
std::string ShortestText(float value)
{
    return Shortest(value);
}

std::string GeneralText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

} // namespace vell_core_detail
