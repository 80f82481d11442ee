/*
 * Joins and splits slash-separated paths purely as text, and lists the names in a folder. Only
 * listdir touches the file system, and it throws when the folder cannot be read.
 */
#include "kit/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace kit {
namespace path {

// A leading slash in b gets no special treatment: "/a" and "/b" join to "/a//b".
std::string Join(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

// The result includes the dot and only the last suffix: "a.tar.gz" gives ".gz".
std::string extension(const std::string& path)
{
    return std::filesystem::path(path).extension().string();
}

std::string basename(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

std::string basename_no_ext(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

std::pair<std::string, std::string> split(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"", path};
    std::string folder = path.substr(0, slash + 1);
    const size_t last = folder.find_last_not_of('/');
    // Drops trailing slashes but leaves one for the root: "/a//b" gives "/a" and "b", while "/b"
    // gives "/" and "b".
    folder.erase(last == std::string::npos ? 1 : last + 1);
    return {folder, path.substr(slash + 1)};
}

std::pair<std::string, std::string> splitext(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder, as in "a.d/file".
    if (dot == std::string::npos || dot < nameStart)
        return {path, ""};
    const size_t firstNonDot = path.find_first_not_of('.', nameStart);
    // Leading dots are part of the name: ".profile" has no extension, while "..a.txt" splits into
    // "..a" and ".txt".
    if (firstNonDot == std::string::npos || dot < firstNonDot)
        return {path, ""};
    return {path.substr(0, dot), path.substr(dot)};
}

} // namespace path

std::vector<std::string> listdir(const std::string& folder)
{
    // The unique_ptr closes the folder on every way out, including the throw after the loop.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        throw std::runtime_error("Cannot list folder \"" + folder + "\": " + std::strerror(errno));
    std::vector<std::string> names;
    // readdir returns null both at the end and on failure; only errno tells them apart, so it must
    // start at zero.
    errno = 0;
    while (dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    if (errno != 0)
        throw std::runtime_error("Cannot list folder \"" + folder + "\": " + std::strerror(errno));
    // Byte order, so that "the last one listed wins" is the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kit
