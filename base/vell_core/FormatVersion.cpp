/*
 * Checks the format before the version, so a file of another format is refused for that, whatever
 * its version; the upper limit keeps the result within int32_t.
 */
#include "FormatVersion.h"

#include <limits>
#include <string>

namespace vell_core_detail {

int64_t FormatVersion(const vell::JsonValue& root, const char* format)
{
    const vell::JsonValue formatMember = root.Member("format");
    if (formatMember.String() != format)
        formatMember.Fail(std::string("must be \"") + format + "\"");
    return root.Member("formatVersion").Integer(1, std::numeric_limits<int32_t>::max());
}

} // namespace vell_core_detail
