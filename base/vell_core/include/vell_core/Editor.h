#pragma once

#include "vell_core/BarsBeats.h"
#include "vell_core/HandedOutChangeLogs.h"
#include "vell_core/HistoryItem.h"
#include "vell_core/ModifiedClick.h"
#include "vell_core/NetworkPath.h"
#include "vell_core/OscProperties.h"
#include "vell_core/OutputPath.h"
#include "vell_core/Sfx.h"
#include "vell_core/SfxProperties.h"
#include "vell_core/TimelineSequence.h"
#include "vell_core/VELLVersion.h"
#include "vell_core/VellEvent.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vell_midi {
class ShowData;
}
namespace vell_core_detail {
class EditHistory;
}

namespace CL {

class ActiveChangeLogExclusive;

// Edits the active change log of a show: reads under shared access, writes under
// exclusive access. Building it brings the click edits in line with the click rules
// (recorded for GetModifiedClickEdits).
//
// The event changes below work on the selected song's log, on the GUI thread. Each
// one is checked first: a refusal throws CL::EditorError with its reason and changes
// nothing. Then, under one exclusive access, the active change log is copied, the
// change made on the copy and the copy installed in its place; an instance once
// replaced is never changed again, so the events of it that others still read stay
// valid. A change that changes no value records and installs nothing. An edit finds
// its event by code and id, or without an id by equality, so a stale copy of an event
// with an id still finds it.
class Editor {
public:
    // Owned copies of events, each of its own kind's class, keyed by event id.
    using EventsById = std::map<std::string, std::unique_ptr<cmn::VellEvent>>;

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

    // Adds a copy of the event, of its own kind's class.
    void AddEvent(const cmn::VellEvent& event);
    void DeleteEvent(const cmn::VellEvent& event);
    // adjustLeft alone (the left edge dragged) keeps the event's end, adjustRight alone
    // its start; a point event takes start and ignores end and the flags.
    void EditEventStartEndValues(const cmn::VellEvent& event, uint32_t start, uint32_t end, bool adjustLeft,
                                 bool adjustRight);
    // A marker's text.
    void EditEventStringValue(const cmn::VellEvent& event, const std::string& value);
    // A vamp's or repeat's count, a transposition's half steps, a click's value.
    void EditEventIntValue(const cmn::VellEvent& event, int value);
    // A tempo scale's factor.
    void EditEventFloatValue(const cmn::VellEvent& event, double value);
    void EditEventOscPropertyValues(const cmn::VellEvent& event, const OscProperties& properties);
    void EditEventSFXPropertyValues(const cmn::VellEvent& event, const SfxProperties& properties);
    // A sound effect added to the selected song; the copy returned stays valid after
    // later changes replace the change log.
    Sfx AddSoundEffect(const Sfx& sfx);
    void EditSoundEffectSFXPropertyValues(const Sfx& sfx, const SfxProperties& properties);

    // Undo and redo step through whole actions (one change, or one action group) and
    // return the changes applied, in order; with nothing to step an empty list. They
    // run the checks of a change: a refusal throws and leaves log and history alone.
    bool CanUndo() const;
    bool CanRedo() const;
    std::list<HistoryItem> Undo();
    std::list<HistoryItem> Redo();
    // The distinct codes of the most recent change, undo or redo, in the order they
    // first appear; CL::EditorHistoryNoActionError when this editor made none.
    std::vector<int> GetEditedCodes() const;
    // The changes between the outermost begin and its end form one action (see
    // CL::EditorActionGroup); undo and redo wait for it to end (std::logic_error).
    void BeginActionGroup();
    void EndActionGroup();

    // A free id for a new event of that code at the tick ("vamp.1920", "vamp.1920-2",
    // "sfx.3"); it is not reserved until such an event is added. CL::EditorError for
    // a code that cannot be edited.
    std::string GetSuggestedEventIdAtTick(uint32_t tick, unsigned char code) const;
    // The n of the next sound-effect id "sfx.n": the smallest positive number that no
    // event of any song uses and that this editor has not handed out. Previewing
    // hands nothing out; getting it does, so two gets in a row differ.
    std::string PreviewNextSfxEventId() const;
    std::string GetNextSfxEventIdSuffix();
    cmn::VELLVersion GetVersion() const;
    // The song's events that have an id, keyed by it (a song's events never share one:
    // the reader refuses such a log). Empty for a song the log does not have.
    EventsById GetEventsByEventId(const std::string& songNumber) const;
    // The same over every song of the log: where songs share an id, the first song's.
    EventsById GetEventsByEventId() const;
    std::vector<NetworkPath> GetNetworks() const;
    // Replaces the network destinations, in order, by installing a changed copy of the
    // change log (what GetNetworks of the old one handed out stays valid). Not an entry
    // of the undo history. std::invalid_argument, changing nothing, for an empty or
    // repeated id and for removing an id that an OSC event still names: the log could
    // not be read again.
    void UpdateNetworks(const NetworkPathVectorT& networks);
    // The tick of the last entry at or below the tick of the song's click-adjusted bar
    // grid; the tick itself when none lies at or below it.
    uint32_t GetBarBeatFloorTick(const std::string& songNumber, uint32_t tick) const;

    // Song number to the click edits changed or removed when the editor was built.
    const std::map<std::string, std::vector<ModifiedClick>>& GetModifiedClickEdits() const { return modifiedClicks_; }

    // The active change log's output paths by id; valid until ReleaseHandedOutChangeLogs.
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

    // Lets go of the instances whose output paths were handed out; their holders have
    // read again.
    void ReleaseHandedOutChangeLogs();

private:
    void ApplyClickRules_();
    // The song's bar grid as the metronome clicks it under the active log's clicks.
    TL::TimelineSequence<TL::BarsBeats> ClickAdjustedGrid_(const std::string& songNumber) const;
    // The checks every change of the selected song starts with.
    void RequireEditable_(const cmn::VellEvent& event) const;
    // Replaces the selected song's event by what change makes of its stored copy.
    template <typename Change>
    void ChangeEvent_(const cmn::VellEvent& event, Change change);
    // Makes the changes, in order, on a copy of the active log and installs the copy.
    void Apply_(ActiveChangeLogExclusive& access, const std::list<HistoryItem>& items);
    void Do_(ActiveChangeLogExclusive& access, std::list<HistoryItem> items);
    std::list<HistoryItem> Step_(bool back);
    unsigned long NextSfxNumber_() const;

    const vell_midi::ShowData& showData_;
    std::string selectedSong_;
    std::map<std::string, std::vector<ModifiedClick>> modifiedClicks_;
    std::unique_ptr<vell_core_detail::EditHistory> history_;
    mutable HandedOutChangeLogs outputPathLogs_;
    std::set<unsigned long> handedOutSfxIds_;
};

} // namespace CL
