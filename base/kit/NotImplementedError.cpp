/*
 * Keeps its message in the std::logic_error base for what() to return.
 */
#include "kit/NotImplementedError.h"

namespace kit {

NotImplementedError::NotImplementedError(const std::string& message) : std::logic_error(message) {}

} // namespace kit
