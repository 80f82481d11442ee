#include "vell_core/ShowData.h"

#include "ReadShowContent.h"
#include "ShowDataRefusal.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vell_midi {

ShowData::ShowData(const std::string& path)
{
    vell_core_detail::ShowContent content;
    try {
        content = vell_core_detail::ReadShowContent(path, true);
    } catch (const vell_core_detail::ShowDataRefusal&) {
        // A refusal for the file's size: reading it whole would cost what the limit spares.
        throw;
    } catch (const std::runtime_error&) {
        // Whatever the quick read refuses, the read of the whole tree refuses again,
        // naming the member and its fault, or reads when the shape was merely unusual.
        content = vell_core_detail::ReadShowContent(path, false);
    }
    showName_ = std::move(content.showName);
    songs_ = std::move(content.songs);
}

const SongData& ShowData::GetSongData(const std::string& songNumber) const
{
    const auto found = songs_.find(songNumber);
    if (found == songs_.end())
        throw std::out_of_range("No song " + songNumber + " in the show data");
    return found->second;
}

bool ShowData::SongExists(const std::string& songNumber) const
{
    return std::any_of(songs_.begin(), songs_.end(),
                       [&](const auto& song) { return vell_core_detail::SameSongNumber(song.first, songNumber); });
}

std::string ShowData::GetActualSongNumber(const std::string& songNumber) const
{
    for (const auto& [number, data] : songs_) {
        if (vell_core_detail::SameSongNumber(number, songNumber))
            return number;
    }
    throw std::out_of_range("No song " + songNumber + " in the show data");
}

} // namespace vell_midi
