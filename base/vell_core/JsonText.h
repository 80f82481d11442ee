#pragma once

#include <string>
#include <vector>

namespace vell_core_detail {

// Pieces of the JSON text our writers lay out by hand, so that a file is the same
// byte for byte every time.

// The text as a JSON string with quotes; text that is not UTF-8 throws
// std::invalid_argument.
std::string JsonQuote(const std::string& text);

// "[]" without items; otherwise "[", each item on its own line after indent plus two
// spaces, and "]" after indent.
std::string JsonArray(const std::vector<std::string>& items, const std::string& indent);

} // namespace vell_core_detail
