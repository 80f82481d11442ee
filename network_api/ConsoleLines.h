#pragma once

#include <iostream>
#include <string>

namespace vell::networking {

// Download threads print at the same time: each line goes out in one piece.
inline void PrintLine(const std::string& line)
{
    std::cout << (line + '\n') << std::flush;
}

inline void PrintErrorLine(const std::string& line)
{
    std::cerr << (line + '\n') << std::flush;
}

} // namespace vell::networking
