#pragma once

#include <string>

namespace vell::networking {

// The last component of a file name the server suggests: the text after the last '/'
// or '\'. "" when that text is empty, "." or "..", or holds a NUL, so the result can
// never leave the folder it is stored in.
std::string PlainFileName(const std::string& name);

} // namespace vell::networking
