#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kit {

// The pieces of text between separators, from left to right. maxPieces 0 means no
// limit; with a limit the last piece holds the rest of the text. The piece after the
// last separator is kept even when empty ("Show-" gives "Show" and "").
// An empty separator throws std::invalid_argument.
std::vector<std::string> Split(const std::string& text, const std::string& separator, size_t maxPieces = 0);

} // namespace kit
