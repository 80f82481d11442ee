#include "ChosenRenderer.h"

#include "Processes.h"
#include "WindowWatch.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bench {

std::map<std::string, std::string> FreshFolders(const TemporaryFolder& home)
{
    // A desktop session's runtime folder: without one the sound server's client library
    // makes a folder of its own in /tmp at each start, trying the names of all the earlier
    // ones first, so that every launch would cost more than the one before.
    const std::filesystem::path runtime = home.Path() + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    return {{"XDG_DATA_HOME", home.Path() + "/data"},
            {"XDG_CONFIG_HOME", home.Path() + "/config"},
            {"XDG_CACHE_HOME", home.Path() + "/cache"},
            {"XDG_RUNTIME_DIR", runtime.string()},
            {"QT_QPA_PLATFORM", "xcb"}};
}

std::map<std::string, std::string> RendererChosenBy(const std::string& program, const std::string& title,
                                                    const std::map<std::string, std::string>& environment)
{
    const TemporaryFolder folder;
    const std::string log = folder.Path() + "/stderr.log";
    std::map<std::string, std::string> traced = environment;
    traced["VELL_STARTUP_TRACE"] = "1";
    {
        WindowWatch watch;
        const Started started({program}, traced, log);
        if (!watch.FirstFrame(title, std::chrono::seconds(60)))
            throw std::runtime_error(program + " showed no window titled \"" + title + "\"");
    }
    const std::string mark = "renderer chosen: ";
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(mark);
        if (at == std::string::npos)
            continue;
        if (line.compare(at + mark.size(), 8, "software") == 0)
            return {{"QT_QUICK_BACKEND", "software"}};
        return {};
    }
    throw std::runtime_error(program + " did not say which renderer it chose");
}

} // namespace bench
