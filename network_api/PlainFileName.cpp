/*
 * Cuts a name down to what follows its last '/' or '\', so "a/b.txt" gives "b.txt".
 */
#include "vell_networking/PlainFileName.h"

namespace vell::networking {

std::string PlainFileName(const std::string& name)
{
    const size_t separator = name.find_last_of("/\\");
    const std::string last = separator == std::string::npos ? name : name.substr(separator + 1);
    // An empty result stands for no usable name; "a/" ends up empty as well.
    if (last == "." || last == ".." || last.find('\0') != std::string::npos)
        return {};
    return last;
}

} // namespace vell::networking
