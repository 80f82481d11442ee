/*
 * Holds a change log in memory and ties it to its file. Reading fills the object, then notes the
 * path and modification time; Save turns the object back into text, writes that and notes both
 * again. Songs are found by their number, and VolumeAtTick reads a song's volume points as a
 * curve.
 */
#include "vell_core/ChangeLog.h"

#include "ChangeLogText.h"
#include "ReadChangeLog.h"
#include "vell_core/WriteFileAtomically.h"
#include "kit/Path.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace CL {
namespace {

uint32_t ModificationTime(const std::string& path)
{
    struct stat info {};
    // 0 stands for a file whose time cannot be read.
    return stat(path.c_str(), &info) == 0 ? static_cast<uint32_t>(info.st_mtime) : 0;
}

} // namespace

ChangeLog::ChangeLog() = default;

ChangeLog::ChangeLog(const std::string& path)
{
    vell_core_detail::ReadChangeLog(path, *this);
    path_ = path;
    modificationTime_ = ModificationTime(path);
}

void ChangeLog::SetOutputPath(const OutputPath& path)
{
    outputPaths_.insert_or_assign(path.GetId(), path);
}

void ChangeLog::DeleteOutputPath(const std::string& id)
{
    outputPaths_.erase(id);
}

const SongLog& ChangeLog::GetSongLog(const std::string& songNumber) const
{
    const auto found = songLogs_.find(songNumber);
    if (found == songLogs_.end())
        throw std::out_of_range("No song " + songNumber + " in the change log");
    return found->second;
}

SongLog& ChangeLog::GetSongLog(const std::string& songNumber)
{
    const auto found = songLogs_.find(songNumber);
    if (found == songLogs_.end())
        throw std::out_of_range("No song " + songNumber + " in the change log");
    return found->second;
}

SongLog& ChangeLog::AddSongLog(const std::string& songNumber)
{
    // A song already there is kept as it is and returned.
    return songLogs_.emplace(songNumber, songNumber).first->second;
}

double ChangeLog::VolumeAtTick(const std::string& songNumber, uint32_t tick) const
{
    const auto found = songLogs_.find(songNumber);
    if (found == songLogs_.end())
        return 1.0;
    const std::vector<VolumePoint>& points = found->second.GetVolumePoints();
    if (points.empty() || tick < points.front().tick)
        return 1.0;
    // Needs the points in ascending tick order. The first point after the tick closes the segment;
    // among points at one tick the last wins, so the two ticks subtracted below always differ.
    const auto next = std::upper_bound(points.begin(), points.end(), tick,
                                       [](uint32_t t, const VolumePoint& point) { return t < point.tick; });
    if (next == points.end())
        return points.back().gain;
    const VolumePoint& before = *(next - 1);
    // With gain 1.0 at tick 100 and 0.5 at tick 200, tick 150 has fraction 0.5 and so gain 0.75.
    const double fraction = static_cast<double>(tick - before.tick) / static_cast<double>(next->tick - before.tick);
    return before.gain + (next->gain - before.gain) * fraction;
}

std::string ChangeLog::Save(const std::string& path)
{
    std::string target = path;
    if (target.empty()) {
        if (path_.empty())
            throw std::runtime_error("This change log was not read from a file; saving it needs a path");
        const std::string base = kit::path::basename_no_ext(path_);
        const size_t dash = base.rfind('-');
        // The part after the last dash gives way to the current version: "my-show-7" at version
        // "8" becomes "my-show-8.logdata" in the same directory.
        const std::string prefix = dash == std::string::npos ? base : base.substr(0, dash);
        target = kit::path::Join(std::filesystem::path(path_).parent_path().string(),
                                 prefix + "-" + version_.GetAsString() + ".logdata");
    }
    // Made in full before the file is touched, so a log that cannot be put into text leaves an
    // existing file alone.
    std::string text;
    try {
        text = vell_core_detail::ChangeLogText(*this);
    } catch (const std::exception& e) {
        throw std::runtime_error(target + ": " + e.what());
    }
    vell::WriteFileAtomically(target, text);
    path_ = target;
    modificationTime_ = ModificationTime(target);
    return target;
}

// Compares version, time and path but not the contents, so edits to songs alone leave two logs
// equal.
bool operator==(const ChangeLog& a, const ChangeLog& b)
{
    return a.version_ == b.version_ && a.modificationTime_ == b.modificationTime_ && a.path_ == b.path_;
}

} // namespace CL
