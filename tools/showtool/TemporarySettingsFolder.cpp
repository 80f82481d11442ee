/*
 * Creates a uniquely named settings folder for one run and deletes it with the object.
 */
#include "TemporarySettingsFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace showtool {

TemporarySettingsFolder::TemporarySettingsFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "showtool_settings_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary settings folder");
    path_ = pattern;
}

TemporarySettingsFolder::~TemporarySettingsFolder()
{
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace showtool
