/*
 * Decodes four big-endian bytes into a signed integer at construction and offers it as text, int32
 * or float.
 */
#include "vell_osc/OscInt32.h"

#include "OscWord.h"

namespace vell::osc {

OscInt32::OscInt32(const uint8_t* data, std::size_t left, std::size_t& consumed)
    : OscParam(OscParamType::Int32),
      value_(static_cast<int32_t>(
          detail::ReadOscWord(data, left, "Cannot read OSC Param of type int32 in less than four bytes.")))
{
    consumed = 4;
}

std::string OscInt32::AsString() const
{
    return std::to_string(value_);
}

int32_t OscInt32::AsInt32() const
{
    return value_;
}

float OscInt32::AsFloat32() const
{
    // Beyond 2^24 in magnitude not every integer fits a float: 16777217 becomes 16777216.
    return static_cast<float>(value_);
}

} // namespace vell::osc
