/*
 * Decodes four big-endian bytes into a float once, at construction; the conversions then work from
 * the stored value.
 */
#include "vell_osc/OscFloat32.h"

#include "OscWord.h"

#include <charconv>
#include <cstring>

namespace vell::osc {

namespace {

// Copies the bytes because reading the integer through a float pointer would break the aliasing
// rules; 0x3E800000 becomes 0.25.
float FloatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

OscFloat32::OscFloat32(const uint8_t* data, std::size_t left, std::size_t& consumed)
    : OscParam(OscParamType::Float32),
      value_(FloatFromBits(
          detail::ReadOscWord(data, left, "Cannot read OSC Param of type float32 in less than four bytes.")))
{
    // Reached only if ReadOscWord did not throw, so a short buffer leaves consumed unchanged.
    consumed = 4;
}

// As printf's "%f" in the C locale; the largest float takes 46 characters.
std::string OscFloat32::AsString() const
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value_),
                                      std::chars_format::fixed, 6);
    // to_chars writes no terminating NUL, so result.ptr marks the end of the text.
    return std::string(text, result.ptr);
}

float OscFloat32::AsFloat32() const
{
    return value_;
}

} // namespace vell::osc
