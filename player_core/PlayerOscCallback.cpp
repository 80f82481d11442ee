/*
 * Accepts a default destination port and ignores it.
 */
#include "player_core/PlayerOscCallback.h"

namespace vell {

void PlayerOscCallback::SetDefaultDestinationPort(unsigned short) {}

} // namespace vell
