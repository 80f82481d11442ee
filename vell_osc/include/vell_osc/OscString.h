#pragma once

#include "vell_osc/OscParam.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vell::osc {

// An OSC-string: its bytes up to a NUL, then NUL bytes up to a multiple of four.
class OscString : public OscParam {
public:
    // Reads the string from the left bytes at data; consumed becomes the bytes it
    // occupies with its padding. Throws std::runtime_error when the NUL or the padding
    // is missing or the padding holds another byte.
    OscString(const uint8_t* data, std::size_t left, std::size_t& consumed);

    std::string AsString() const override;

private:
    std::string value_;
};

} // namespace vell::osc
