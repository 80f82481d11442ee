#pragma once

#include "vell_core/ModifiedClick.h"
#include "vell_core/OutputPath.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vell_midi {
class ShowData;
}

namespace CL {

// Edits the active change log of a show: reads under shared access, writes under
// exclusive access. Building it brings the click edits in line with the click rules
// (recorded for GetModifiedClickEdits).
class Editor {
public:
    static constexpr const char* kEmptyRange = "Empty range";
    static constexpr const char* kValueNotAllowed = "Click value is not allowed in the meter at its start";
    static constexpr const char* kOverlapped = "Overlapped the following click edit";
    static constexpr const char* kPastTheEnd = "Extends past the end of the song";

    // The show data must outlive the editor. The first song of the show is selected.
    explicit Editor(const vell_midi::ShowData& showData);
    virtual ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The song whose log the editing operations below work on; a song the show data
    // lacks throws std::out_of_range.
    void SelectSongLogForEditing(const std::string& songNumber);
    const std::string& GetSelectedSongNumber() const { return selectedSong_; }

    // The tick of the first written bar entry with beat 1 whose bar text equals
    // barText, ignoring leading zeros and ASCII case; std::out_of_range when none.
    uint32_t GetBarTickIndex(const std::string& songNumber, const std::string& barText) const;
    // The bar-beat text of the click-adjusted entry in force at the tick (the first
    // entry before it); std::out_of_range for a song without bars.
    std::string GetBarString(const std::string& songNumber, uint32_t tick) const;

    // Song number to the click edits changed or removed when the editor was built.
    const std::map<std::string, std::vector<ModifiedClick>>& GetModifiedClickEdits() const { return modifiedClicks_; }

    // The active change log's output paths by id; valid until another change log
    // becomes active.
    const std::map<std::string, OutputPath>& GetOutputPathMap() const;
    // Adds the path, or replaces the one with the same id.
    void SetOutputPath(const OutputPath& path);
    // Removes the path with the same id.
    void DeleteOutputPath(const OutputPath& path);

    // In the selected song: the tick itself when no cut covers it (start <= tick <
    // end), else the end of that cut, and so on while a cut covers that end.
    uint32_t GetTickIndexNotBoundedByExistingCut(uint32_t tick) const;
    // In the selected song: the last beat before the start of the cut covering the
    // tick (before the tick itself when none covers it), or the song's start tick
    // when there is no such beat.
    uint32_t GetTickIndexNotBoundedByCutAndOneBeatBefore(uint32_t tick) const;

private:
    void ApplyClickRules_();

    const vell_midi::ShowData& showData_;
    std::string selectedSong_;
    std::map<std::string, std::vector<ModifiedClick>> modifiedClicks_;
};

} // namespace CL
