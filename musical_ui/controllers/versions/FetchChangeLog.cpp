#include "controllers/versions/FetchChangeLog.h"

#include "vell_networking/PlainFileName.h"
#include "vell_networking/VELLDownloader.h"

#include <stdexcept>

namespace vell::qt {

namespace {

constexpr char kExtension[] = ".logdata";

} // namespace

std::string ChangeLogFileName(const std::string& suggested)
{
    const std::string name = networking::PlainFileName(suggested);
    if (name.empty() || name.front() == '.' || !name.ends_with(kExtension))
        throw std::runtime_error("Refused to store change log \"" + suggested + "\": not a plain .logdata file name.");
    return name;
}

void FetchChangeLog(const std::string& link, const std::filesystem::path& folder, const std::string& name)
{
    try {
        // The download reads the body as a change log of this name before it replaces
        // the file, so that a refusal names the file the user knows.
        networking::VELLDownloader().Download(link, (folder / name).string());
    } catch (const std::exception& e) {
        throw std::runtime_error("Download of " + name + " failed: " + e.what());
    }
}

} // namespace vell::qt
