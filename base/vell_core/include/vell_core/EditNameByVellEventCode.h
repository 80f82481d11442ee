#pragma once

#include <map>
#include <string>

namespace codes {

// Event code to the name the editing tools give that kind ('@' "Vamp", ...).
// Constant: look codes up with find; an unknown code has no name.
const std::map<unsigned char, std::string>& GetEditNameByVellEventCode();
inline const std::map<unsigned char, std::string>& editNameByVellEventCode = GetEditNameByVellEventCode();

// The edit name of a code, empty when the code is unknown.
std::string EditName(unsigned char code);

} // namespace codes
