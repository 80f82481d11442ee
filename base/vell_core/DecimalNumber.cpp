#include "DecimalNumber.h"

namespace vell_core_detail {

std::optional<unsigned> ParseDecimalNumber(std::string_view text, unsigned max)
{
    if (text.empty())
        return std::nullopt;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checked per digit, so no length of text overflows.
        if (value > max)
            return std::nullopt;
    }
    return static_cast<unsigned>(value);
}

} // namespace vell_core_detail
