#pragma once

#include <optional>
#include <string_view>

namespace vell_core_detail {

// The value of a text made only of decimal digits, when it is at most max;
// nothing for an empty text, any other character or a larger value.
std::optional<unsigned> ParseDecimalNumber(std::string_view text, unsigned max);

} // namespace vell_core_detail
