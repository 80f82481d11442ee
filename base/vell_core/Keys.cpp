/*
 * Names a key signature through a temporary TL::Key; any nonzero minor counts as minor.
 */
#include "vell_core/Keys.h"

#include "vell_core/Key.h"

namespace Keys {

std::string keyNameFromSig(int16_t minor, int16_t sharps)
{
    return TL::Key(0, sharps, minor != 0).as_string();
}

} // namespace Keys
