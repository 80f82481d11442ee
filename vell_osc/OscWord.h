#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace vell::osc::detail {

// The four bytes at data, most significant first; fewer than four left throws tooShort.
inline uint32_t ReadOscWord(const uint8_t* data, std::size_t left, const char* tooShort)
{
    if (left < 4)
        throw std::runtime_error(tooShort);
    return static_cast<uint32_t>(data[0]) << 24 | static_cast<uint32_t>(data[1]) << 16 |
           static_cast<uint32_t>(data[2]) << 8 | static_cast<uint32_t>(data[3]);
}

} // namespace vell::osc::detail
