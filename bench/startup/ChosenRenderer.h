#pragma once

#include "Processes.h"

#include <map>
#include <string>

namespace bench {

// The environment of a first start on the X server: data, settings, cache and runtime
// folders of its own under home.
std::map<std::string, std::string> FreshFolders(const TemporaryFolder& home);

// The environment that puts a reference window on the renderer the program chooses for
// this machine (under Xvfb, the scene graph's software renderer rather than OpenGL on a
// software rasterizer): the program, started once with its start-up trace on, says which
// it chose. Empty when it chose OpenGL.
std::map<std::string, std::string> RendererChosenBy(const std::string& program, const std::string& title,
                                                    const std::map<std::string, std::string>& environment);

} // namespace bench
