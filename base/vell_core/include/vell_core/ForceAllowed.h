#pragma once

#include <string>

namespace vell {

// The text made safe as one component of a file name: every control byte (below 0x20
// and 0x7F) and each of / \ : * ? " < > | becomes '_', and a result made only of dots
// becomes as many '_'. Every other byte, UTF-8 included, stays. So the result never
// holds a separator and is never "." or "..".
std::string ForceAllowed(const std::string& text);

} // namespace vell
