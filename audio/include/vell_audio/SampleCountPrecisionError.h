#pragma once

#include "vell_audio/SampleCountError.h"

namespace vell_audio {

// A sample count that cannot be held precisely enough.
class SampleCountPrecisionError : public SampleCountError {
public:
    explicit SampleCountPrecisionError(const std::string& text) : SampleCountError(text) {}
};

} // namespace vell_audio
