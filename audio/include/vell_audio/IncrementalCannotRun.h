#pragma once

#include <exception>

namespace vell_audio {

// Abandons a segment fill that must not run (a stop or reset began); never
// leaves the library.
class IncrementalCannotRun : public std::exception {};

} // namespace vell_audio
