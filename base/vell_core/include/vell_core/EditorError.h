#pragma once

#include <stdexcept>

namespace CL {

// A change of the change log that the editor refuses; what() is the reason in words
// the operator reads.
class EditorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace CL
