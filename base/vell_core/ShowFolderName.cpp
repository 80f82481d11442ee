/*
 * Joins customer, show and licence id with hyphens, passing each part through ForceAllowed on its
 * own.
 */
#include "vell_core/ShowFolderName.h"

#include "vell_core/ForceAllowed.h"

namespace vell {

std::string ShowFolderName(const std::string& customer, const std::string& show, const std::string& licenseId)
{
    return ForceAllowed(customer) + "-" + ForceAllowed(show) + "-" + ForceAllowed(licenseId);
}

} // namespace vell
