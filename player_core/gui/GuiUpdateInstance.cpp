/*
 * Owns the one installed feed. A mutex serialises installing and removing, while readers load an
 * atomic pointer without it. A pointer got here is therefore good until the feed is replaced or
 * removed.
 */
#include "player_core/gui/GuiUpdateInstance.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace {

struct Installed {
    std::mutex mutex; // serialises installing and removing
    std::unique_ptr<gui::GuiUpdate> owner;
    std::atomic<gui::GuiUpdate*> feed{nullptr};
};

Installed& GetInstalled()
{
    static Installed installed;
    return installed;
}

// Installs feed and hands back the one it replaced, to be destroyed after the lock.
std::unique_ptr<gui::GuiUpdate> Replace(std::unique_ptr<gui::GuiUpdate> feed)
{
    Installed& installed = GetInstalled();
    std::lock_guard<std::mutex> lock(installed.mutex);
    installed.owner.swap(feed);
    installed.feed = installed.owner.get();
    return feed;
}

} // namespace

gui::GuiUpdate& GetGuiUpdate()
{
    gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled();
    if (feed == nullptr)
        throw std::logic_error("no GUI feed installed");
    return *feed;
}

void SetGuiUpdate(std::unique_ptr<gui::GuiUpdate> feed)
{
    // The replaced feed is destroyed here, which joins its threads.
    Replace(std::move(feed));
}

namespace gui {

GuiUpdate* GetGuiUpdateIfInstalled()
{
    return GetInstalled().feed.load();
}

void ResetGuiUpdateIfInstalled(const GuiUpdate* feed)
{
    // Declared outside the locked block, so the feed's destructor, which joins its threads, runs
    // after the mutex is released.
    std::unique_ptr<GuiUpdate> removed;
    {
        Installed& installed = GetInstalled();
        std::lock_guard<std::mutex> lock(installed.mutex);
        // A caller whose feed has since been replaced removes nothing.
        if (installed.owner.get() != feed)
            return;
        removed = std::move(installed.owner);
        installed.feed = nullptr;
    }
}

} // namespace gui
