#include "ReadFileBytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace vell_core_detail {

std::string TryReadFileBytes(const std::string& path, std::string& bytes)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return "not a file";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::strerror(errno);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return "read error";
    bytes = text.str();
    return {};
}

std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    const std::string problem = TryReadFileBytes(path, bytes);
    if (!problem.empty())
        throw std::runtime_error(path + ": cannot be read: " + problem);
    return bytes;
}

} // namespace vell_core_detail
