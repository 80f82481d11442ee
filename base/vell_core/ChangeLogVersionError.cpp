/*
 * Passes the message to std::runtime_error, so what() returns it and handlers for that type catch
 * this error too.
 */
#include "vell_core/ChangeLogVersionError.h"

namespace CL {

ChangeLogVersionError::ChangeLogVersionError(const std::string& message) : std::runtime_error(message) {}

} // namespace CL
