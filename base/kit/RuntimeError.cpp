/*
 * Keeps its message in the std::runtime_error base for what() to return.
 */
#include "kit/RuntimeError.h"

namespace kit {

RuntimeError::RuntimeError(const std::string& message) : std::runtime_error(message) {}

} // namespace kit
