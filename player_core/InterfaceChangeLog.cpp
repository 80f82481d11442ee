/*
 * Gives the user interface its view of the active change log, and saves or replaces that log. The
 * log is reached through a shared or an exclusive guard that lives no longer than the method.
 * Methods that return pointers or references into the log also keep a share of it in
 * handedOutLogs_, while the event lists are made of copies. LoadNewChangeLog has the player load
 * the new log and then releases those shares, so pointers fetched earlier must be fetched again.
 */
#include "player_core/Interface.h"

#include "player_core/Player.h"

#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CaesuraVersionTarget.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/Editor.h"
#include "vell_core/FixInvertedPairedEvents.h"
#include "vell_core/SongLog.h"
#include "kit/Path.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

namespace {

// 65535, the largest uint16_t. Being an int, it compares directly with the int arguments of
// SaveChangelog before they are narrowed.
constexpr int kMaxVersionPart = std::numeric_limits<uint16_t>::max();

template <typename T>
void CopyEvents(const CL::EventSequence<T>& events, Interface::Events& into)
{
    for (const T& event : events)
        into.push_back(CL::CopyVellEvent(event));
}

// Kind by kind, each in the song log's order.
Interface::Events CollectPanelEvents(const CL::SongLog& log)
{
    Interface::Events events;
    CopyEvents(log.GetVamps(), events);
    CopyEvents(log.GetRepeats(), events);
    CopyEvents(log.GetCuts(), events);
    CopyEvents(log.GetTranspositions(), events);
    CopyEvents(log.GetTempoScales(), events);
    CopyEvents(log.GetClicks(), events);
    const uint32_t ignored = CL::GetCaesuraIgnoredVersionTarget();
    for (const CL::Caesura& caesura : log.GetCaesuras()) {
        if (caesura.VersionTarget() != ignored)
            events.push_back(CL::CopyVellEvent(caesura));
    }
    CopyEvents(log.GetFermatas(), events);
    CopyEvents(log.GetOscs(), events);
    return events;
}

// Caesuras and OSC events are points: their tick is their position and their end.
bool IsPoint(const cmn::VellEvent& event)
{
    return event.code() == CL::Caesura::kCode || event.code() == CL::Osc::kCode;
}

uint32_t PositionOf(const cmn::VellEvent& event)
{
    return IsPoint(event) ? event.abs_time() : event.start();
}

uint32_t EndOf(const cmn::VellEvent& event)
{
    return IsPoint(event) ? event.abs_time() : event.end();
}

std::string VersionText(int major, int minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

// A raised part that would pass the largest version would wrap onto version 0.
void RequireRaisable(uint16_t part, const cmn::VELLVersion& version)
{
    if (part == kMaxVersionPart)
        throw std::out_of_range("Change log version " + version.GetAsString() + " cannot be raised further");
}

} // namespace

// editor_ keeps ownership, so the caller must not delete the pointer.
CL::Editor* Interface::GetChangeLogEditor()
{
    return editor_.get();
}

const CL::SongLog* Interface::GetSongLog()
{
    ActiveSongNumber& activeSong = GetPlayer().GetActiveSongNumberRef();
    CL::ActiveChangeLogShared access(std::defer_lock);
    std::shared_lock<ActiveSongNumber> songLock(activeSong, std::defer_lock);
    // Both locks are taken together, because taking them one after the other could deadlock with a
    // thread that takes them in the other order. Holding both also ties the song number to the log
    // it is looked up in.
    std::lock(access, songLock);
    const CL::SongLog* songLog = &access.Get().GetSongLog(activeSong.Get());
    // The share is what lets the returned pointer outlive the guard; LoadNewChangeLog gives it up
    // again.
    handedOutLogs_.Keep(access.Share());
    return songLog;
}

const std::map<std::string, CL::OutputPath>& Interface::GetOutputPathMap()
{
    return editor_->GetOutputPathMap();
}

void Interface::onAddOutputhPath(const CL::OutputPath& path)
{
    editor_->SetOutputPath(path);
}

void Interface::onRemoveOutputhPath(const CL::OutputPath& path)
{
    editor_->DeleteOutputPath(path);
}

const std::vector<CL::NetworkPath>& Interface::GetNetworks()
{
    CL::ActiveChangeLogShared access;
    handedOutLogs_.Keep(access.Share());
    return access.Get().GetNetworks();
}

// Returns the first network with this id. Only a match keeps a share of the log; an unknown id
// throws std::invalid_argument.
const CL::NetworkPath& Interface::GetNetwork(const std::string& id)
{
    CL::ActiveChangeLogShared access;
    for (const CL::NetworkPath& network : access.Get().GetNetworks()) {
        if (network.NetworkId() == id) {
            handedOutLogs_.Keep(access.Share());
            return network;
        }
    }
    throw std::invalid_argument("No such network ID");
}

std::string Interface::GetShowName()
{
    CL::ActiveChangeLogShared access;
    return access.Get().GetShowName();
}

std::string Interface::GetCustomerName()
{
    CL::ActiveChangeLogShared access;
    return access.Get().GetCustomerName();
}

// Stable, so that rows of equal keys never swap places between two refreshes.
Interface::Events Interface::GetChangeLogPanelEvents(const std::string& songNumber)
{
    CL::ActiveChangeLogShared access;
    Events events = CollectPanelEvents(access.Get().GetSongLog(songNumber));
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        if (a->abs_time() != b->abs_time())
            return a->abs_time() < b->abs_time();
        return a->code() < b->code();
    });
    return events;
}

Interface::Events Interface::GetChangeLogPanelEvents()
{
    return GetChangeLogPanelEvents(GetCurrentSongNumber());
}

// Differs from GetChangeLogPanelEvents in its order: by position, then by end, then by code. Of
// two repeats that start at 480, the one ending at 960 comes before the one ending at 1920.
Interface::Events Interface::GetChangeLogPanelEventsForSong(const std::string& songNumber)
{
    CL::ActiveChangeLogShared access;
    Events events = CollectPanelEvents(access.Get().GetSongLog(songNumber));
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        if (PositionOf(*a) != PositionOf(*b))
            return PositionOf(*a) < PositionOf(*b);
        if (EndOf(*a) != EndOf(*b))
            return EndOf(*a) < EndOf(*b);
        return a->code() < b->code();
    });
    return events;
}

// The guard is taken afresh for each song, so an edit made meanwhile may show in the later songs
// only.
std::map<std::string, Interface::Events> Interface::GetChangeLogPanelEventsForAllSongs()
{
    std::map<std::string, Events> songs;
    for (const auto& [number, name] : GetSongNamesBySongNumber())
        songs[number] = GetChangeLogPanelEventsForSong(number);
    return songs;
}

// An empty song number means the current song. The pointers lead into the log itself, so a change
// made through them changes the log; the kept share lets them outlive the guard.
std::vector<cmn::VellEvent*> Interface::GetMarkers(const std::string& songNumber)
{
    const std::string song = songNumber.empty() ? GetCurrentSongNumber() : songNumber;
    CL::ActiveChangeLogExclusive access;
    std::vector<cmn::VellEvent*> markers;
    for (CL::Marker& marker : access.Get().GetSongLog(song).GetMarkers())
        markers.push_back(&marker);
    handedOutLogs_.Keep(access.Share());
    return markers;
}

// The same markers as GetMarkers gives, but as copies, so no share of the log has to be kept for
// them.
Interface::Events Interface::GetMarkersUnique(const std::string& songNumber)
{
    const std::string song = songNumber.empty() ? GetCurrentSongNumber() : songNumber;
    CL::ActiveChangeLogExclusive access;
    Events markers;
    CopyEvents(access.Get().GetSongLog(song).GetMarkers(), markers);
    return markers;
}

std::map<std::string, Interface::Events> Interface::GetMarkersForAllSongs()
{
    std::map<std::string, Events> songs;
    for (const auto& [number, name] : GetSongNamesBySongNumber())
        songs[number] = GetMarkersUnique(number);
    return songs;
}

// Set by SetChangelogFilename, together with the description, when it repairs the log it has just
// loaded.
uint32_t Interface::GetInvertedLoopEventCount()
{
    return invertedEventCount_;
}

std::string Interface::GetInvertedLoopEventDescription()
{
    return invertedEventDescription_;
}

// Empty when the editor reports no modified clicks; otherwise one block per song, with start and
// end written as bar strings of that song.
std::string Interface::GetModifiedClickEditLog()
{
    const auto& modified = editor_->GetModifiedClickEdits();
    if (modified.empty())
        return {};
    std::ostringstream text;
    text << "The following Click edits were modified or deleted to conform to current requirements:\n";
    for (const auto& [songNumber, clicks] : modified) {
        text << "SongNumber: " << songNumber << ":\n";
        for (const CL::ModifiedClick& click : clicks) {
            text << "  Click(start=" << editor_->GetBarString(songNumber, click.click.start())
                 << ", end=" << editor_->GetBarString(songNumber, click.click.end())
                 << ", value=" << click.click.int_value() << "), Reason: " << click.reason << "\n";
        }
        text << "\n";
    }
    return text.str();
}

std::string Interface::GetTempoScaleWarnings()
{
    CL::ActiveChangeLogShared access;
    std::string text;
    for (const auto& [songNumber, songLog] : access.Get().GetSongLogs()) {
        for (const CL::TempoScale& edit : songLog.GetTempoScales()) {
            if (edit.ValueWithinRange())
                continue;
            text += "Song " + songNumber + " contains an out-of-range tempo edit of " + edit.value() + "\n";
            // Only out-of-range edits get here, so one comparison tells the side: 0.4 is too low
            // and reports 50.00%, 2.5 is too high and reports 200.00%.
            text += std::string("This software will play the closest possible value of ") +
                (edit.float_value() < 0.5f ? "50.00%" : "200.00%") + "\n\n";
        }
    }
    return text;
}

std::string Interface::GetLogVersion()
{
    CL::ActiveChangeLogShared access;
    return access.Get().GetVersion().GetAsString();
}

void Interface::SetLogVersion(const std::string& version)
{
    CL::ActiveChangeLogExclusive access;
    // The text is parsed into a copy, so if SetWithString throws, the log keeps its version.
    cmn::VELLVersion value = access.Get().GetVersion();
    value.SetWithString(version);
    access.Get().SetVersion(value);
}

std::map<std::string, std::string, kit::NumericStringCompare> Interface::GetLogMap()
{
    std::map<std::string, std::string, kit::NumericStringCompare> logs;
    for (const auto& [version, file] : changeLogs_)
        logs[version.GetAsString()] = file;
    return logs;
}

// Saves under exactly this version, whatever the current one is. The range is checked on the ints,
// because the casts below would turn 65536 into 0 without an error.
std::string Interface::SaveChangelog(int major, int minor)
{
    if (major < 0 || major > kMaxVersionPart || minor < 0 || minor > kMaxVersionPart)
        throw std::out_of_range("Change log version " + VersionText(major, minor) + " is out of range");
    try {
        return SaveChangelog_([major, minor](const cmn::VELLVersion&) {
            return cmn::VELLVersion(static_cast<uint16_t>(major), static_cast<uint16_t>(minor));
        });
    } catch (const std::bad_cast&) {
        throw std::runtime_error("Error occurred while attempting to save changelog");
    }
}

// From version 1.4, a new major gives 2.0; otherwise the result is 1.5.
std::string Interface::SaveChangelog(bool newMajor)
{
    return SaveChangelog_([newMajor](const cmn::VELLVersion& current) {
        if (newMajor) {
            RequireRaisable(current.GetMajor(), current);
            return cmn::VELLVersion(static_cast<uint16_t>(current.GetMajor() + 1), 0);
        }
        RequireRaisable(current.GetMinor(), current);
        return cmn::VELLVersion(current.GetMajor(), static_cast<uint16_t>(current.GetMinor() + 1));
    });
}

// Raises the major part and keeps the minor one: 1.4 becomes 2.4.
std::string Interface::SaveChangelogCopy()
{
    return SaveChangelog_([](const cmn::VELLVersion& current) {
        RequireRaisable(current.GetMajor(), current);
        return cmn::VELLVersion(static_cast<uint16_t>(current.GetMajor() + 1), current.GetMinor());
    });
}

// The common path of the save methods: next works out the new version from the current one, and
// the log is then saved with it. If next throws, nothing has changed yet. Returns the log's
// version as text.
std::string Interface::SaveChangelog_(const std::function<cmn::VELLVersion(const cmn::VELLVersion&)>& next)
{
    {
        CL::ActiveChangeLogExclusive access;
        CL::ChangeLog& log = access.Get();
        const cmn::VELLVersion old = log.GetVersion();
        const cmn::VELLVersion version = next(old);
        log.SetVersion(version);
        std::string path;
        try {
            path = log.Save("");
        } catch (...) {
            // A failed save must not leave the log with a version that was not written.
            log.SetVersion(old);
            throw;
        }
        // Reached only after a successful save, so a failed one leaves the file name and the
        // version table as they were. An entry of the same version is replaced.
        changeLogFile_ = kit::path::basename(path);
        changeLogs_[version] = changeLogFile_;
    }
    // Stands outside the block because GetLogVersion takes a shared guard, and the exclusive one
    // has to be gone by then.
    return GetLogVersion();
}

// The order matters: playback stops before the log is replaced, inverted pairs are repaired before
// the editor is loaded, and the version is read last to enter the file in changeLogs_. A bad name
// throws before any of this, so playback goes on.
void Interface::SetChangelogFilename(const std::string& name)
{
    // The name comes from a folder listing or a download: it must stay in the show folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw std::invalid_argument("Not a change-log file name: " + name);
    GetPlayer().Stop();
    CL::CreateChangeLog(kit::path::Join(GetShowDirectory(), name));
    changeLogFile_ = name;
    invertedEventCount_ = CL::FixInvertedPairedEvents(*showData_, invertedEventDescription_);
    LoadChangeLogEditor();
    CL::ActiveChangeLogShared access;
    changeLogs_[access.Get().GetVersion()] = name;
}

// The callback lets the player ask the editor for a tick that no existing cut bounds. The shares
// are released only after the player's call has returned; if it throws, they stay.
void Interface::LoadNewChangeLog()
{
    CL::Editor& editor = EditorOfCurrentSong_();
    GetPlayer().LoadNewChangeLog([&editor](unsigned tick) { return editor.GetTickIndexNotBoundedByExistingCut(tick); });
    handedOutLogs_.Release();
    editor.ReleaseHandedOutChangeLogs();
}

void Interface::MovePlayheadOutOfCut(uint32_t start, uint32_t end)
{
    CL::Editor& editor = EditorOfCurrentSong_();
    GetPlayer().MovePlayheadOutOfCut(
        start, end, [&editor](unsigned tick) { return editor.GetTickIndexNotBoundedByCutAndOneBeatBefore(tick); });
}

// Selects on every call, since the current song may have changed since the last one.
CL::Editor& Interface::EditorOfCurrentSong_()
{
    editor_->SelectSongLogForEditing(GetCurrentSongNumber());
    return *editor_;
}
