#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx_catalogue {

// A 16-bit PCM WAV file with the plain 44-byte header. Atomic; std::runtime_error
// names the path on failure.
void WriteWav(const std::string& path, const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate);

} // namespace sfx_catalogue
