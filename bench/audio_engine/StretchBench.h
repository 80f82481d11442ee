#pragma once

#include <string>

namespace audio_bench {

// Prints stretch_vs_rubberband_cli; false when a run failed. Files go to folder.
bool RunStretchBench(const std::string& folder);

} // namespace audio_bench
