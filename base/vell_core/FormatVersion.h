#pragma once

#include "vell_core/JsonValue.h"

#include <cstdint>

namespace vell_core_detail {

// The version of a file of the given format after checking "format" and that
// "formatVersion" is a whole number from 1; the caller refuses newer versions.
int64_t FormatVersion(const vell::JsonValue& root, const char* format);

} // namespace vell_core_detail
