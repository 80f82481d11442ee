/*
 * Scans a string's bytes for ASCII control characters.
 */
#include "HasControlCharacter.h"

#include <algorithm>

namespace vell::networking {

bool HasControlCharacter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, 0xC3 would be negative and count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace vell::networking
