#pragma once

#include "vell_core/NetworkPath.h"
#include "vell_core/OutputPath.h"
#include "vell_core/SongLog.h"
#include "vell_core/VELLVersion.h"
#include "kit/NumericStringCompare.h"
#include "kit/ptr_map.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CL {

// A show's change log: the performance events of its songs, its version, names,
// OSC network destinations and audio output paths. Read from and saved to a
// "<prefix>-<major>.<minor>.logdata" file; one of them is the process's active
// change log (CreateChangeLog).
class ChangeLog {
public:
    using SongLogs = kit::ptr_map<std::string, SongLog, kit::NumericStringCompare>;
    using OutputPaths = std::map<std::string, OutputPath>;

    // An empty change log in memory (version 0.0), to be filled and saved.
    ChangeLog();
    // Reads the file whole. A file that cannot be read, is no change log or holds a
    // wrong value throws std::runtime_error "<file name>: <member>: <problem>"; a
    // newer format version throws CL::ChangeLogVersionError. Song logs are kept for
    // every song the file names, whether the show has it or not.
    explicit ChangeLog(const std::string& path);

    const std::string& GetShowName() const { return showName_; }
    const std::string& GetCustomerName() const { return customerName_; }
    void SetShowName(std::string name) { showName_ = std::move(name); }
    void SetCustomerName(std::string name) { customerName_ = std::move(name); }

    const cmn::VELLVersion& GetVersion() const { return version_; }
    void SetVersion(const cmn::VELLVersion& version) { version_ = version; }

    // In stored order.
    const std::vector<NetworkPath>& GetNetworks() const { return networks_; }
    void SetNetworks(std::vector<NetworkPath> networks) { networks_ = std::move(networks); }

    // Keyed by the path's id.
    const OutputPaths& GetOutputPathMap() const { return outputPaths_; }
    // Adds the path or replaces the one with its id.
    void SetOutputPath(const OutputPath& path);
    // Removes the path with that id, if any.
    void DeleteOutputPath(const std::string& id);

    // In kit::NumericStringCompare order of their song numbers.
    const SongLogs& GetSongLogs() const { return songLogs_; }
    SongLogs& GetSongLogs() { return songLogs_; }
    // std::out_of_range when the log has no such song.
    const SongLog& GetSongLog(const std::string& songNumber) const;
    SongLog& GetSongLog(const std::string& songNumber);
    // The song's log, made empty first when there is none.
    SongLog& AddSongLog(const std::string& songNumber);

    // The gain of the song's volume automation at the tick: 1.0 before the first
    // point, without points and for a song the log does not have; linear between
    // two points; the last gain after the last point.
    double VolumeAtTick(const std::string& songNumber, uint32_t tick) const;

    // The file this log was read from or last saved to (empty for a log made in
    // memory) and its modification time in seconds since 1970 (0 in memory).
    const std::string& GetPath() const { return path_; }
    uint32_t GetModificationTime() const { return modificationTime_; }
    // For a log that describes a version kept elsewhere (a server's listing).
    void SetModificationTime(uint32_t seconds) { modificationTime_ = seconds; }

    // Writes the log atomically and returns the path written. An empty path means
    // "<prefix>-<major>.<minor>.logdata" beside the file the log was read from, the
    // prefix being that file's base name up to its last "-"; a file of the same
    // version is replaced. On failure std::runtime_error names the path, and neither
    // the file there nor this log has changed.
    std::string Save(const std::string& path);

    // The same version file as listed: version, modification time and path equal. The
    // contents are not compared.
    friend bool operator==(const ChangeLog& a, const ChangeLog& b);
    friend bool operator!=(const ChangeLog& a, const ChangeLog& b) { return !(a == b); }

private:
    std::string showName_;
    std::string customerName_;
    cmn::VELLVersion version_;
    std::vector<NetworkPath> networks_;
    OutputPaths outputPaths_;
    SongLogs songLogs_;
    std::string path_;
    uint32_t modificationTime_ = 0;
};

} // namespace CL
