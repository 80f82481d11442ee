/*
 * Guards conversions from a base event: throws when its one-character code is not among those
 * given, naming the code and the expected kind.
 */
#include "RequireCode.h"

#include <stdexcept>
#include <string>

namespace vell_core_detail {

void RequireCode(const cmn::VellEvent& event, std::string_view codes, const char* kind)
{
    if (codes.find(static_cast<char>(event.code())) == std::string_view::npos)
        throw std::invalid_argument(std::string("an event of code '") + static_cast<char>(event.code()) +
                                    "' is no " + kind);
}

} // namespace vell_core_detail
