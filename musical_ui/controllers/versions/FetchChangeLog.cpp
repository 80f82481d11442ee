#include "controllers/versions/FetchChangeLog.h"

#include "vell_core/ChangeLog.h"
#include "vell_networking/PlainFileName.h"
#include "vell_networking/VELLDownloader.h"

#include <stdexcept>
#include <system_error>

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
    const std::filesystem::path temporary = folder / ("." + name + ".download");
    try {
        networking::VELLDownloader().Download(link, temporary.string());
        const CL::ChangeLog check(temporary.string());
        std::filesystem::rename(temporary, folder / name);
    } catch (const std::exception& e) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("Download of " + name + " failed: " + e.what());
    }
}

} // namespace vell::qt
