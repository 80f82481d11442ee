/*
 * The constructor hands both folders and the OSC callback to TessalyInterface and adds no
 * behaviour of its own.
 */
#include "vell_tessaly/Tessaly2Interface.h"

#include <utility>

namespace vell {

Tessaly2Interface::Tessaly2Interface(const std::string& showFolder, const std::string& settingsFolder,
                                     std::shared_ptr<PlayerOscCallback> oscCallback)
    : TessalyInterface(showFolder, settingsFolder, std::move(oscCallback))
{
}

} // namespace vell
