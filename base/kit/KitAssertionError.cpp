/*
 * Keeps its text in the std::logic_error base for what() to return.
 */
#include "kit/KitAssertionError.h"

namespace kit {

KitAssertionError::KitAssertionError(const std::string& text) : std::logic_error(text) {}

} // namespace kit
