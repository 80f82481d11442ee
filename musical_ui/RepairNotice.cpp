/*
 * Turns a download plan into one sentence for the user that tells the event log apart from the
 * other show files; a plan without entries gives an empty string.
 */
#include "musical_ui/RepairNotice.h"

namespace vell::qt {

std::string RepairNotice(const DownloadPlan& plan)
{
    bool logUpdated = false;
    bool filesUpdated = false;
    std::string version;
    for (const DownloadPlanEntry& entry : plan.entries) {
        if (entry.fileType == "LOG") {
            logUpdated = true;
            // Each LOG entry overwrites the version, so the last one is shown: major 1 and minor 4
            // read "1.4".
            version = std::to_string(entry.majorVersion) + "." + std::to_string(entry.minorVersion);
        } else {
            filesUpdated = true;
        }
    }
    const std::string files = "the show files have been repaired or updated to the latest version.";
    if (logUpdated && filesUpdated)
        return "The event log has been updated to version " + version + " and " + files;
    if (logUpdated)
        return "The event log has been updated to version " + version + ".";
    if (filesUpdated)
        return "The show files have been repaired or updated to the latest version.";
    return {};
}

} // namespace vell::qt
