/*
 * Reads the text into a log that is then thrown away; whatever ReadChangeLogText throws reaches
 * the caller.
 */
#include "vell_core/CheckChangeLogText.h"

#include "ReadChangeLog.h"
#include "vell_core/ChangeLog.h"

namespace vell {

void CheckChangeLogText(const std::string& text, const std::string& fileName)
{
    CL::ChangeLog log;
    vell_core_detail::ReadChangeLogText(text, fileName, log);
}

} // namespace vell
