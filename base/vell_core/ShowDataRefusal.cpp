/*
 * Hands the refusal's message on to the JSON error it derives from.
 */
#include "ShowDataRefusal.h"

namespace vell_core_detail {

ShowDataRefusal::ShowDataRefusal(const std::string& message) : vell::JsonError(message) {}

} // namespace vell_core_detail
