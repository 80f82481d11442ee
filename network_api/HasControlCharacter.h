#pragma once

#include <string>

namespace vell::networking {

// True when text holds a byte below 0x20 or 0x7F (DEL): no credential or token has one.
bool HasControlCharacter(const std::string& text);

} // namespace vell::networking
