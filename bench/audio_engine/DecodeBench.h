#pragma once

#include <string>

namespace audio_bench {

// Prints ogg_decode_vs_oggdec; false when a run failed. Files go to folder.
bool RunDecodeBench(const std::string& folder);

} // namespace audio_bench
