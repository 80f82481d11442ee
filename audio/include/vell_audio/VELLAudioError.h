#pragma once

#include <stdexcept>
#include <string>

namespace vell_audio {

// A failed call of the sound layer: "<file> line <n>: Error <code> <attempt>.".
class VELLAudioError : public std::runtime_error {
public:
    explicit VELLAudioError(const std::string& text) : std::runtime_error(text) {}
};

} // namespace vell_audio
