#pragma once

#include <stdexcept>
#include <string>

namespace vell {

// A JSON text that is not what its reader expects: not JSON at all, or a value of the
// wrong type, range or shape. The text names where, as the reader's wording says.
class JsonError : public std::runtime_error {
public:
    explicit JsonError(const std::string& message);
};

} // namespace vell
