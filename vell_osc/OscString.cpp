/*
 * Holds a text argument; ReadOscString checks and drops the padding at construction, so the
 * conversion merely copies.
 */
#include "vell_osc/OscString.h"

#include "ReadOscString.h"

namespace vell::osc {

OscString::OscString(const uint8_t* data, std::size_t left, std::size_t& consumed)
    : OscParam(OscParamType::String), value_(detail::ReadOscString(data, left, consumed))
{
}

std::string OscString::AsString() const
{
    return value_;
}

} // namespace vell::osc
