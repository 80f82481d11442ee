/*
 * Hands its message unchanged to std::runtime_error, whose what() returns it.
 */
#include "vell_core/JsonError.h"

namespace vell {

JsonError::JsonError(const std::string& message) : std::runtime_error(message) {}

} // namespace vell
