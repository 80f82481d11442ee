#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vell::osc::detail {

// The text of the OSC-string at data, within left bytes: its bytes up to a NUL, then NUL
// bytes up to a multiple of four. consumed becomes the bytes it occupies with its
// padding. Throws std::runtime_error when the NUL or the padding is missing or the
// padding holds another byte.
std::string ReadOscString(const uint8_t* data, std::size_t left, std::size_t& consumed);

} // namespace vell::osc::detail
