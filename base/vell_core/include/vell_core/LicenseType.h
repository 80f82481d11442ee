#pragma once

#include <string>

namespace vell {

// The product a show or a request belongs to.
enum class LicenseType : int { None = 0, Pellmora = 1, Tessaly = 2 };

// "none", "pellmora" or "tessaly"; any value outside the enumeration gives "none".
std::string LicenseTypeToString(LicenseType type);

// The exact (case-sensitive) inverse of LicenseTypeToString; any other text gives None.
LicenseType LicenseTypeFromString(const std::string& text);

} // namespace vell
