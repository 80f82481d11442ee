/*
 * Pairs an OSC message with the id of its network; two are equal when both strings match exactly.
 */
#include "vell_core/OscProperties.h"

namespace CL {

OscProperties::OscProperties(std::string message, std::string networkId)
    : message_(std::move(message)), networkId_(std::move(networkId))
{
}

bool operator==(const OscProperties& a, const OscProperties& b)
{
    return a.message_ == b.message_ && a.networkId_ == b.networkId_;
}

} // namespace CL
