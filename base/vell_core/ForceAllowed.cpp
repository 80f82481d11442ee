/*
 * Makes a text usable as a file name by putting an underscore for each forbidden byte, which keeps
 * the length.
 */
#include "vell_core/ForceAllowed.h"

#include <algorithm>
#include <cstring>

namespace vell {

namespace {

bool IsForbidden(char c)
{
    // Where char is signed, bytes from 0x80 would be negative and count as below 0x20, so UTF-8
    // letters would be replaced without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr;
}

} // namespace

std::string ForceAllowed(const std::string& text)
{
    std::string allowed = text;
    std::replace_if(allowed.begin(), allowed.end(), IsForbidden, '_');
    // A name of dots alone, such as "..", means a directory and becomes "__"; "a.b" stays.
    if (!allowed.empty() && allowed.find_first_not_of('.') == std::string::npos)
        allowed.assign(allowed.size(), '_');
    return allowed;
}

} // namespace vell
