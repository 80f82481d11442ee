#pragma once

#include "player_core/Interface.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QQmlEngine;

namespace CL {
class Editor;
}
namespace cmn {
class VellEvent;
}

namespace vell {

// Holds the open show: its player interface (shared with the window controllers), its
// song list, its folder and the change-log editor, with small wrappers over the player
// interface. When it takes over a player, and whenever another change log is opened, it
// shows the player's repair and warning notices, each in a window of its own. GUI thread
// only.
class ShowManager {
public:
    using SongList = std::vector<std::pair<std::string, std::string>>;
    using MarkerRows = std::vector<std::pair<cmn::VellEvent*, std::string>>;

    // The notices are made on engine.
    ShowManager(std::shared_ptr<Interface> player, QQmlEngine* engine);

    // std::runtime_error while a player is held.
    void SetPlayer(std::shared_ptr<Interface> player);
    // Never throws; when the player's Shutdown fails, the player stays held.
    void Shutdown();
    std::shared_ptr<Interface> GetInterface() const;

    // Song number and name, in the player's song order.
    const SongList& GetSongList() const;
    const std::filesystem::path& GetShowFolder() const;

    std::string GetCurrentSongNumber();
    std::string GetBarString(uint32_t tick);
    uint32_t GetSongLength(const std::string& songNumber);
    uint32_t GetSongStartTickIndex(const std::string& songNumber);
    std::string GetLogVersion();
    std::vector<std::unique_ptr<cmn::VellEvent>> GetChangeLogPanelEvents();
    // The current song's markers with the bar string of each; the events stay the
    // change log's.
    MarkerRows ReadMarkers();
    CL::Editor* GetEditor() const;
    // Pauses playback first, so that no edit reaches a playing song.
    CL::Editor* PauseAndGetEditor();
    void SelectSongLogForEditing(const std::string& songNumber);
    // Opens another change log of the show and shows its notices.
    void SetChangelogFilename(const std::string& fileName);

    void NoticeTempoScaleWarnings();
    void NoticeModifiedClickEdits();
    void NoticeInvertedLoopEvents();

private:
    void ShowNotice_(const std::string& text);

    std::shared_ptr<Interface> player_;
    Interface::SongNames songs_;
    SongList songList_;
    std::filesystem::path showFolder_;
    CL::Editor* editor_ = nullptr;
    QQmlEngine* engine_;
};

} // namespace vell
