/*
 * Scrambles the stream in memory, byte for byte at the same length, and writes it in one step; the
 * same key applied again restores it.
 */
#include "WriteSfxFile.h"

#include "vell_core/WriteFileAtomically.h"

namespace sfx_catalogue {

void WriteSfxFile(const std::string& path, const std::vector<uint8_t>& oggBytes, uint8_t key)
{
    std::string scrambled(oggBytes.size(), '\0');
    for (size_t i = 0; i < oggBytes.size(); ++i)
        scrambled[i] = static_cast<char>(oggBytes[i] ^ key);
    vell::WriteFileAtomically(path, scrambled);
}

} // namespace sfx_catalogue
