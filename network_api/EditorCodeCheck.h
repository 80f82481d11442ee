#pragma once

#include <stdexcept>
#include <string>

namespace vell::networking {

// Editor calls need the editor code; callers expect this exception before anything is sent.
inline void RequireEditorCode(const std::string& editorCode)
{
    if (editorCode.empty())
        throw std::runtime_error("Editor call made without including Editor Code.");
}

} // namespace vell::networking
