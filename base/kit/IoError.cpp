/*
 * Carries its message by handing it to the RuntimeError base.
 */
#include "kit/IoError.h"

namespace kit {

IoError::IoError(const std::string& message) : RuntimeError(message) {}

} // namespace kit
