#pragma once

#include <stdexcept>
#include <string>

namespace vell_audio {

// The record of tempo-scale changes cannot answer a query from its reference point.
class ReferenceStateError : public std::logic_error {
public:
    explicit ReferenceStateError(const std::string& text) : std::logic_error(text) {}
};

} // namespace vell_audio
