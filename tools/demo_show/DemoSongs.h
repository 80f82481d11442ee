#pragma once

#include "DemoSong.h"

#include <vector>

namespace demo_show {

// The three songs of the demo show, in show order.
std::vector<DemoSong> DemoSongs();

} // namespace demo_show
