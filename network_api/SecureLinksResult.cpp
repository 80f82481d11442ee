/*
 * Takes one page of links, with its total and neighbours, from the response object; a top-level
 * array throws std::runtime_error instead.
 */
#include "vell_networking/SecureLinksResult.h"

#include "JsonMembers.h"

#include <stdexcept>

namespace vell::networking {

void SecureLinksResult::ExtractResponseJson_()
{
    if (!ResponseJson().isObject())
        throw std::runtime_error("SecureLinks Response is not a valid JSON object.");
    json_members::TakePage(ResponseJson().object(), totalLinks_, next_, previous_, links_);
}

} // namespace vell::networking
