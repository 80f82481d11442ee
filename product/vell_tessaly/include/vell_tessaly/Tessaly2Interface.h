#pragma once

#include "vell_tessaly/TessalyInterface.h"

namespace vell {

// The player interface that the program constructs for a show.
class Tessaly2Interface : public TessalyInterface {
public:
    Tessaly2Interface(const std::string& showFolder, const std::string& settingsFolder,
                      std::shared_ptr<PlayerOscCallback> oscCallback);
};

} // namespace vell
