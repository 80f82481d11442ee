#pragma once

#include <string>

namespace vell::qt {

// The secrets a request to the web service carries: the account credential, and the
// editor code that sharing edits also needs. Kept in memory only; never printed.
struct WebServiceCredentials {
    std::string credential;
    std::string editorCode;
};

} // namespace vell::qt
