#pragma once

#include <stdexcept>
#include <string>

namespace CL {

// A change-log version that cannot be read. The program shows the text inside a
// sentence of its own, so the text has no full stop at its end.
class ChangeLogVersionError : public std::runtime_error {
public:
    explicit ChangeLogVersionError(const std::string& message);
};

} // namespace CL
