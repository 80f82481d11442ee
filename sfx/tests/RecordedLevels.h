#pragma once

#include "SinkLevels.h"

#include <functional>
#include <string>
#include <vector>

namespace sfx_test {

// Plays through act, once the recorder of the test server's sink runs, and returns the
// levels recorded (the raw recording kept as an artifact under name); a run whose
// recorder lost sound is repeated.
std::vector<Level> Recorded(const std::string& name, const std::function<void()>& act);

} // namespace sfx_test
