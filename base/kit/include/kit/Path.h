#pragma once

#include <string>
#include <vector>

namespace kit {
namespace path {

// a + "/" + b without a doubled separator; an empty a gives b.
std::string Join(const std::string& a, const std::string& b);

// As std::filesystem::path extension(), filename() and stem(), as UTF-8 text.
std::string extension(const std::string& path);
std::string basename(const std::string& path);
std::string basename_no_ext(const std::string& path);

} // namespace path

// The entry names of a folder without "." and "..", sorted by plain byte order.
// Throws std::runtime_error naming the folder and the reason when it cannot be listed.
std::vector<std::string> listdir(const std::string& folder);

} // namespace kit
