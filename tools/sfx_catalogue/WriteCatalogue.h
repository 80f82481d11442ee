#pragma once

#include <cstdint>
#include <string>

namespace sfx_catalogue {

// Writes the shipped catalogue into folder: "vell_data/sfx/manifest.json" and its
// five effects, scrambled with key. The folder must exist.
void WriteCatalogue(const std::string& folder, uint8_t key);

} // namespace sfx_catalogue
