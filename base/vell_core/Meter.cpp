/*
 * Writes a meter as a fraction, 6 over 8 giving "6/8".
 */
#include "vell_core/Meter.h"

namespace TL {

std::string Meter::as_string() const
{
    return std::to_string(numerator_) + "/" + std::to_string(denominator());
}

} // namespace TL
