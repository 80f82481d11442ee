#include "vell_osc/OscString.h"

#include <cstring>
#include <stdexcept>

namespace vell::osc {

OscString::OscString(const uint8_t* data, std::size_t left, std::size_t& consumed) : OscParam(OscParamType::String)
{
    const void* nul = left == 0 ? nullptr : std::memchr(data, 0, left);
    if (!nul)
        throw std::runtime_error("OSC string is larger than buffer during read of null terminator.");
    const auto length = static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - data);
    value_.assign(reinterpret_cast<const char*>(data), length);

    std::size_t k = length + 1;
    for (; k % 4 != 0; ++k) {
        if (k >= left)
            throw std::runtime_error("The OSC string " + value_ + " is larger than buffer while zero padding.");
        if (data[k] != 0)
            throw std::runtime_error("The OSC string " + value_ +
                                     " does not contain proper pad to extend the string to a multiple of 4.");
    }
    consumed = k;
}

std::string OscString::AsString() const
{
    return value_;
}

} // namespace vell::osc
