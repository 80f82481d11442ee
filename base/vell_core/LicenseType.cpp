/*
 * Maps license types to lowercase words and back.
 */
#include "vell_core/LicenseType.h"

namespace vell {

std::string LicenseTypeToString(LicenseType type)
{
    switch (type) {
    case LicenseType::Pellmora:
        return "pellmora";
    case LicenseType::Tessaly:
        return "tessaly";
    // None shares the final return with any value outside the enumerators.
    case LicenseType::None:
        break;
    }
    return "none";
}

LicenseType LicenseTypeFromString(const std::string& text)
{
    // The match is exact, case included; unknown or empty text becomes None instead of an error.
    if (text == "pellmora")
        return LicenseType::Pellmora;
    if (text == "tessaly")
        return LicenseType::Tessaly;
    return LicenseType::None;
}

} // namespace vell
