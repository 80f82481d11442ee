#pragma once

#include <string>

namespace kit {

// Logs a caught exception's text with the place of its handler in the
// process's exception log. Never throws.
void LogException(const std::string& text, const char* file, int line) noexcept;

} // namespace kit
