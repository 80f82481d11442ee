#pragma once

#include "vell_audio/SampleCountError.h"

namespace vell_audio {

// Two sample counts of different tempo scales were combined or compared.
class SampleCountComparisonError : public SampleCountError {
public:
    explicit SampleCountComparisonError(const std::string& text) : SampleCountError(text) {}
};

} // namespace vell_audio
