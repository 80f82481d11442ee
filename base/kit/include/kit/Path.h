#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kit {
namespace path {

// a + "/" + b without a doubled separator; an empty a gives b.
std::string Join(const std::string& a, const std::string& b);

// As std::filesystem::path extension(), filename() and stem(), as UTF-8 text.
std::string extension(const std::string& path);
std::string basename(const std::string& path);
std::string basename_no_ext(const std::string& path);

// (folder, file name) at the last '/': "a/b/c.txt" gives ("a/b", "c.txt"), "c.txt" gives
// ("", "c.txt"), "/c" gives ("/", "c"). Trailing separators of the folder are dropped
// unless it is the root.
std::pair<std::string, std::string> split(const std::string& path);

// (stem, extension with its dot, or "") of the file name part: "Show Name-1.4.logdata"
// gives ("Show Name-1.4", ".logdata"). Leading dots of the file name start no extension,
// so ".hidden" gives (".hidden", "").
std::pair<std::string, std::string> splitext(const std::string& path);

} // namespace path

// The entry names of a folder without "." and "..", sorted by plain byte order.
// Throws std::runtime_error naming the folder and the reason when it cannot be listed.
std::vector<std::string> listdir(const std::string& folder);

} // namespace kit
