// The web service's listing of a show's files, made a plan and checked against a scratch
// show folder, as the start-up check does: whatever names the listing holds, the check
// looks at nothing outside the show folder. Outside it lies a file that would pass for
// a current copy of "../bait.mid" (4 bytes): an entry judged current lies inside.
#include "TempFolder.h"

#include "vell_networking/DownloadPlan.h"
#include "vell_networking/NetworkApiInterface.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const TempFolder& Root()
{
    static const TempFolder root;
    static const bool prepared = [] {
        fs::create_directories(root / "show/data");
        WriteWholeFile(root / "show/data/1.mid", "abcd");
        WriteWholeFile(root / "show/AlbumArtwork.jpg", "abcd");
        WriteWholeFile(root / "bait.mid", "abcd");
        return true;
    }();
    (void)prepared;
    return root;
}

bool Inside(const fs::path& folder, const std::string& localPath)
{
    if (localPath.empty() || fs::path(localPath).is_absolute())
        return false;
    const std::string normal = (folder / localPath).lexically_normal().string();
    const std::string prefix = folder.string() + "/";
    return normal.compare(0, prefix.size(), prefix) == 0 && normal.size() > prefix.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path show = Root().Path() / "show";
    vell::networking::NetworkApiInterface::RequestResult<vell::networking::FileInfoList> result;
    result.SetMessage(std::string(reinterpret_cast<const char*>(data), size), true);
    if (!result.payload)
        return 0;
    try {
        const DownloadPlan plan = GetDownloadPlan(*result.payload);
        const DownloadPlan needed = ValidateDownloadPlan(plan, show.string());
        // Needed entries keep their order: the others were judged current.
        size_t next = 0;
        for (const DownloadPlanEntry& entry : plan.entries) {
            const bool kept = next < needed.entries.size() && needed.entries[next].cloudId == entry.cloudId &&
                              needed.entries[next].localPath == entry.localPath;
            if (kept)
                ++next;
            else if (!Inside(show, entry.localPath))
                std::abort();
        }
        if (next != needed.entries.size())
            std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
