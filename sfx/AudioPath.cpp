#include "sfx/AudioPath.h"

namespace vell::audio {

AudioPath::AudioPath(const std::string& name, const AudioDevice& device) : name_(name), outputDevice_(device) {}

} // namespace vell::audio
