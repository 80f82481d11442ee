/*
 * Extracts a NUL-terminated string and checks its padding to a multiple of four, testing each
 * position against the given count before reading it.
 */
#include "ReadOscString.h"

#include <cstring>
#include <stdexcept>

namespace vell::osc::detail {

std::string ReadOscString(const uint8_t* data, std::size_t left, std::size_t& consumed)
{
    // memchr must not be given a null pointer even for a count of zero, so it is skipped when
    // nothing is left.
    const void* nul = left == 0 ? nullptr : std::memchr(data, 0, left);
    if (!nul)
        throw std::runtime_error("OSC string is larger than buffer during read of null terminator.");
    const auto length = static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - data);
    std::string text(reinterpret_cast<const char*>(data), length);

    // Counts from data and includes the NUL: "abc" gives 4 and needs no padding, while "abcd"
    // gives 5 and runs on to 8.
    std::size_t k = length + 1;
    for (; k % 4 != 0; ++k) {
        if (k >= left)
            throw std::runtime_error("The OSC string " + text + " is larger than buffer while zero padding.");
        if (data[k] != 0)
            throw std::runtime_error("The OSC string " + text +
                                     " does not contain proper pad to extend the string to a multiple of 4.");
    }
    consumed = k;
    return text;
}

} // namespace vell::osc::detail
