#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx_catalogue {

// Writes an Ogg Vorbis stream as a shipped effect file: every byte combined with
// the key by exclusive or. Atomic; std::runtime_error names the path on failure.
void WriteSfxFile(const std::string& path, const std::vector<uint8_t>& oggBytes, uint8_t key);

} // namespace sfx_catalogue
