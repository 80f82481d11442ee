/*
 * Walks a path from one '/' to the next and accepts it only when PlainFileName gives every part
 * back unchanged.
 */
#include "IsUsableLocalPath.h"

#include "vell_networking/PlainFileName.h"

namespace vell::networking {

bool IsUsableLocalPath(const std::string& localPath)
{
    size_t start = 0;
    for (;;) {
        const size_t end = localPath.find('/', start);
        const std::string part = localPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The empty test refuses "", "/a", "a/" and "a//b", whose empty part PlainFileName would
        // return unchanged.
        if (part.empty() || PlainFileName(part) != part)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

} // namespace vell::networking
