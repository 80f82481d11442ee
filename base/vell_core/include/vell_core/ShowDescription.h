#pragma once

#include "vell_core/SongDescription.h"

#include <string>
#include <vector>

namespace vell_midi {

// A show as plain values, for writing it (WriteShowData).
struct ShowDescription {
    std::string showName;
    std::vector<SongDescription> songs;
};

} // namespace vell_midi
