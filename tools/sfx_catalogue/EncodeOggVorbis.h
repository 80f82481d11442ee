#pragma once

#include <cstdint>
#include <vector>

namespace sfx_catalogue {

// An Ogg Vorbis stream of the interleaved 16-bit samples, variable bit rate at
// quality 0.4, stream serial number 1: the same input always gives the same bytes.
// std::runtime_error when the encoder refuses the format.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate);

} // namespace sfx_catalogue
