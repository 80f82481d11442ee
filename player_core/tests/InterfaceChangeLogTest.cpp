/*
 * Checks what the facade tells of the change log in force and how edits, saves and version
 * switches alter it. Most failure tests take a snapshot of the facade's answers, make the call
 * fail and compare again, often with the folder listing too. Edits go into the active log through
 * the editor or an exclusive access, and LoadNewChangeLog then brings the facade and the playhead
 * in line with them. Events are handed out either as pointers into a log instance or as copies,
 * which decides how long they may be read.
 */
#include "EditsFixture.h"

#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/ChangeLog.h"
#include "vell_core/ChangeLogVersionError.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/Editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using LogMap = std::map<std::string, std::string>;

// Maps with different comparators are different types and cannot be compared, so the entries move
// to a plain map. The numeric order is lost on the way and has to be checked on the original map.
LogMap Plain(const std::map<std::string, std::string, kit::NumericStringCompare>& map)
{
    return LogMap(map.begin(), map.end());
}

// Code and id of each event, and whether each copy is of its own kind's class.
std::vector<std::string> Rows(const Interface::Events& events)
{
    std::vector<std::string> rows;
    for (const auto& event : events) {
        const std::unique_ptr<cmn::VellEvent> fresh = CL::CopyVellEvent(*event);
        // An event sliced to cmn::VellEvent could still show the right code and id, so the dynamic
        // types are compared: equal to the copy's, and not the base class.
        const bool ownClass = typeid(*event) == typeid(*fresh) && typeid(*event) != typeid(cmn::VellEvent);
        rows.push_back(std::string(1, static_cast<char>(event->code())) + " " + event->EventId() +
                       (ownClass ? "" : " (base class)"));
    }
    return rows;
}

// What the facade tells of the change log in force.
struct State {
    std::string version;
    // Without the folder, which is a temporary one.
    std::string file;
    std::string showName;
    LogMap map;
    std::string clickLog;
    uint32_t inverted = 0;

    // A field added to State must also be compared here and filled in Now, or a change in it goes
    // unnoticed by the failure tests.
    friend bool operator==(const State& a, const State& b)
    {
        return a.version == b.version && a.file == b.file && a.showName == b.showName && a.map == b.map &&
            a.clickLog == b.clickLog && a.inverted == b.inverted;
    }
};

class ChangeLogFixture : public EditsFixture {
protected:
    State Now()
    {
        // The values go in by position, in the order the fields are declared. Several are strings,
        // so a swapped pair would still compile.
        return {facade_->GetLogVersion(),
                std::filesystem::path(facade_->GetChangelogFilename()).filename().string(),
                facade_->GetShowName(),
                Plain(facade_->GetLogMap()),
                facade_->GetModifiedClickEditLog(),
                facade_->GetInvertedLoopEventCount()};
    }
};

TEST_F(ChangeLogFixture, PanelEventsComeInBothOrdersWithoutMarkersSoundsOrTheOtherProductsCaesura)
{
    // By tick, then code; the two OSC events at 9600 keep the song log's order.
    const std::vector<std::string> byTick = {"L click1",    "D tempo1", "@ vamp1", "C transpose1", "N caesura1",
                                             "S osc1",      "S osc2",   "S osc3",  "A repeat1"};
    // By position, then end, then code: the points at 9600 end there, before the ranges.
    const std::vector<std::string> forSong = {"L click1", "D tempo1",     "N caesura1", "S osc1",   "S osc2",
                                              "@ vamp1",  "C transpose1", "S osc3",     "A repeat1"};
    EXPECT_EQ(Rows(facade_->GetChangeLogPanelEvents("1")), byTick);
    // Without a song number the current song is meant, which is "1" after opening.
    EXPECT_EQ(Rows(facade_->GetChangeLogPanelEvents()), byTick);
    EXPECT_EQ(Rows(facade_->GetChangeLogPanelEventsForSong("1")), forSong);
    EXPECT_EQ(Rows(facade_->GetChangeLogPanelEvents("2")), (std::vector<std::string>{"D tempo2", "A repeat2"}));

    const auto all = facade_->GetChangeLogPanelEventsForAllSongs();
    const auto markers = facade_->GetMarkersForAllSongs();
    std::vector<std::string> songs;
    for (const auto& [number, name] : facade_->GetSongNamesBySongNumber()) {
        songs.push_back(number);
        // A song without events still has its entry; song "10" has an empty marker list, not a
        // missing one. The size checks after the loop rule out entries for songs the show does not
        // have.
        ASSERT_EQ(all.count(number), 1u) << number;
        EXPECT_EQ(Rows(all.at(number)), Rows(facade_->GetChangeLogPanelEventsForSong(number))) << number;
    }
    EXPECT_EQ(all.size(), songs.size());
    EXPECT_EQ(markers.size(), songs.size());
    EXPECT_EQ(Rows(markers.at("1")), (std::vector<std::string>{"E m1", "E m2"}));
    EXPECT_EQ(Rows(markers.at("2")), (std::vector<std::string>{"E m3"}));
    EXPECT_TRUE(markers.at("10").empty());
}

TEST_F(ChangeLogFixture, MarkersAreTheActiveLogsOwnOrEqualCopies)
{
    const std::vector<cmn::VellEvent*> current = facade_->GetMarkers("");
    const Interface::Events copies = facade_->GetMarkersUnique("");
    EXPECT_EQ(Rows(facade_->GetMarkersUnique("2")), (std::vector<std::string>{"E m3"}));
    // Kept to the end of the test, so that the log the references point into stays the active one
    // while addresses are compared.
    CL::ActiveChangeLogShared access;
    const auto& held = access.Get().GetSongLog("1").GetMarkers();
    ASSERT_EQ(current.size(), held.size());
    ASSERT_EQ(copies.size(), held.size());
    for (size_t i = 0; i < held.size(); ++i) {
        // Same address here, a different one for the copy: GetMarkers points into the log itself,
        // while GetMarkersUnique gives events that the caller owns.
        EXPECT_EQ(current[i], &held[i]);
        EXPECT_NE(copies[i].get(), &held[i]);
        EXPECT_EQ(*copies[i], held[i]);
    }
    EXPECT_EQ(facade_->GetSongLog(), &access.Get().GetSongLog("1"));
}

TEST_F(ChangeLogFixture, MarkersHandedOutStayReadableUntilTheNextLoad)
{
    const std::vector<cmn::VellEvent*> markers = facade_->GetMarkers("");
    ASSERT_FALSE(markers.empty());
    // The texts are copied now, to compare with what the same pointers give after the edits.
    std::vector<std::string> texts;
    for (const cmn::VellEvent* marker : markers)
        texts.push_back(marker->value());
    // A weak pointer watches the instance without keeping it alive; a shared one would make the
    // later check for expiry fail.
    std::weak_ptr<const CL::ChangeLog> handedOut;
    {
        // The block gives the access and the shared pointer back before the editor starts to
        // change the log.
        CL::ActiveChangeLogShared access;
        handedOut = access.Share();
    }

    CL::Editor& editor = *facade_->GetChangeLogEditor();
    editor.SelectSongLogForEditing("1");
    editor.AddEvent(CL::Marker(123, "Added"));
    // Deletes by an equal copy, read from the instance that was handed out. One marker added and
    // one deleted leaves their number as it was.
    editor.DeleteEvent(*CL::CopyVellEvent(*markers.front()));
    // The markers read are those of the replaced instance, which nobody changes.
    for (size_t i = 0; i < markers.size(); ++i)
        EXPECT_EQ(markers[i]->value(), texts[i]);
    EXPECT_FALSE(handedOut.expired());

    // The facade lets go of the replaced instance here, so from now on the pointers in markers
    // dangle and only the size of the vector may be used.
    facade_->LoadNewChangeLog();
    EXPECT_TRUE(handedOut.expired());
    const std::vector<cmn::VellEvent*> now = facade_->GetMarkers("");
    ASSERT_EQ(now.size(), markers.size());
    // The new marker at tick 123 comes before the ones that remain.
    EXPECT_EQ(now.front()->value(), "Added");
}

TEST_F(ChangeLogFixture, NetworksNamesAndOutputPaths)
{
    const std::vector<CL::NetworkPath>& networks = facade_->GetNetworks();
    ASSERT_EQ(networks.size(), 2u);
    EXPECT_EQ(&facade_->GetNetwork("fx"), &networks[1]);
    EXPECT_EQ(facade_->GetNetwork("lx").IpAddress(), "10.0.0.5");
    try {
        // The lookup is exact in case: "lx" is found above, "LX" is not.
        facade_->GetNetwork("LX");
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "No such network ID");
    }
    EXPECT_EQ(facade_->GetShowName(), "Edits");
    EXPECT_EQ(facade_->GetCustomerName(), "Test Theatre");
    EXPECT_EQ(facade_->GetLogVersion(), "1.2");

    const CL::OutputPath path("main", "Main", "virtual", "Virtual device");
    facade_->onAddOutputhPath(path);
    EXPECT_EQ(facade_->GetOutputPathMap().count("main"), 1u);
    facade_->onRemoveOutputhPath(path);
    EXPECT_TRUE(facade_->GetOutputPathMap().empty());

    // The text is refused as a whole; its valid first part does not reach the version.
    EXPECT_THROW(facade_->SetLogVersion("1.x"), CL::ChangeLogVersionError);
    EXPECT_EQ(facade_->GetLogVersion(), "1.2");
}

TEST_F(ChangeLogFixture, SavesRaiseTheVersionAndRecordEachFile)
{
    // False raises the second number, 1.2 to 1.3. True raises the first and sets the second to 0,
    // 1.3 to 2.0.
    EXPECT_EQ(facade_->SaveChangelog(false), "1.3");
    EXPECT_EQ(Plain(facade_->GetLogMap()), (LogMap{{"1.2", "Edits-1.2.logdata"}, {"1.3", "Edits-1.3.logdata"}}));
    EXPECT_EQ(facade_->GetChangelogFilename(), show_ / "Edits-1.3.logdata");
    EXPECT_EQ(facade_->SaveChangelog(true), "2.0");
    EXPECT_EQ(facade_->SaveChangelog(true), "3.0");
    // Going back to 1.3 tells the copy apart from a major save: the copy raises the first number
    // and keeps the second, giving 2.3 where the save would give 2.0.
    facade_->SetLogVersion("1.3");
    EXPECT_EQ(facade_->SaveChangelogCopy(), "2.3");
    // An explicit version is taken as given, even below the current 2.3.
    EXPECT_EQ(facade_->SaveChangelog(1, 10), "1.10");

    std::vector<std::string> order;
    for (const auto& [version, file] : facade_->GetLogMap())
        order.push_back(version + " " + file);
    // Numeric order puts 1.10 after 1.3; as text it would come before 1.2.
    EXPECT_EQ(order, (std::vector<std::string>{"1.2 Edits-1.2.logdata", "1.3 Edits-1.3.logdata",
                                               "1.10 Edits-1.10.logdata", "2.0 Edits-2.0.logdata",
                                               "2.3 Edits-2.3.logdata", "3.0 Edits-3.0.logdata"}));
    // Each file carries its own version.
    EXPECT_EQ(CL::ChangeLog(show_ / "Edits-3.0.logdata").GetVersion().GetAsString(), "3.0");
    EXPECT_EQ(CL::ChangeLog(show_ / "Edits-2.3.logdata").GetVersion().GetAsString(), "2.3");
}

TEST_F(ChangeLogFixture, AVersionOutOfRangeOrPastTheLastIsRefusedBeforeAnythingChanges)
{
    struct Case {
        const char* from;
        std::function<std::string(Interface&)> save;
        const char* message;
    };
    // Both numbers end at 65535. Cut to 16 bits, 70000 would pass as 4464, -1 as 65535 and 65536
    // as 0, so the range must be checked before any narrowing. At 1.65535 a minor save is refused,
    // with no carry to 2.0.
    const std::vector<Case> cases = {
        {"1.2", [](Interface& f) { return f.SaveChangelog(70000, 0); }, "Change log version 70000.0 is out of range"},
        {"1.2", [](Interface& f) { return f.SaveChangelog(-1, 0); }, "Change log version -1.0 is out of range"},
        {"1.2", [](Interface& f) { return f.SaveChangelog(0, 65536); }, "Change log version 0.65536 is out of range"},
        {"1.65535", [](Interface& f) { return f.SaveChangelog(false); },
         "Change log version 1.65535 cannot be raised further"},
        {"65535.0", [](Interface& f) { return f.SaveChangelog(true); },
         "Change log version 65535.0 cannot be raised further"},
        {"65535.0", [](Interface& f) { return f.SaveChangelogCopy(); },
         "Change log version 65535.0 cannot be raised further"},
    };
    // The listing includes temporary files, so it also shows a write that was begun and given up.
    const std::set<std::string> files = Listing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Set before the snapshot, so that the version to be kept is the one of this case.
        facade_->SetLogVersion(c.from);
        const State before = Now();
        try {
            c.save(*facade_);
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(Listing(), files);
    }
}

TEST_F(ChangeLogFixture, AFailedWriteLeavesVersionFileAndMapAsTheyWere)
{
    // A folder in the place of the target file makes the write fail. It exists before the listing
    // is taken and so belongs to the expected names.
    std::filesystem::create_directory(show_ / "Edits-2.0.logdata");
    const std::string oldText = ReadWholeFile(show_ / "Edits-1.2.logdata");
    const std::set<std::string> files = Listing();
    const State before = Now();
    // Both calls aim at 2.0, one by raising 1.2 and one by naming it. The second can only fail
    // with the same message and state if the first put everything back.
    for (const std::function<std::string()>& save :
         std::vector<std::function<std::string()>>{[&] { return facade_->SaveChangelog(true); },
                                                   [&] { return facade_->SaveChangelog(2, 0); }}) {
        try {
            save();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write \"" + show_ / "Edits-2.0.logdata" + "\": Is a directory");
        }
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(Listing(), files);
        EXPECT_EQ(ReadWholeFile(show_ / "Edits-1.2.logdata"), oldText);
    }
    // The version was put back, so the next save skips no number.
    EXPECT_EQ(facade_->SaveChangelog(false), "1.3");
}

TEST_F(ChangeLogFixture, SwitchingVersionsOpensOnlyAPlainFileNameAndChangesNothingOnFailure)
{
    // The first file cannot be parsed. The second is valid but lists no songs, so the song logs
    // found after the switch do not come from it.
    WriteWholeFile(show_ / "Edits-1.5.logdata", "{ not a change log");
    WriteWholeFile(show_ / "Other-1.6.logdata",
                   R"({"format": "logdata", "formatVersion": 1, "version": "1.6", "showName": "Other",
                       "customerName": "C", "networks": [], "outputPaths": [], "songs": []})");
    const State before = Now();
    // The same address after a failure shows that the editor was not replaced.
    const CL::Editor* editor = facade_->GetChangeLogEditor();

    for (const char* name : {"../Edits-1.2.logdata", "sub/x.logdata", "", ".", ".."}) {
        SCOPED_TRACE(name);
        // Set anew for each name, so that a stop caused by any one of them would show. A bad name
        // is refused before the player is touched.
        Player().SetPlayerState(PlayerState::Playing);
        try {
            facade_->SetChangelogFilename(name);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Not a change-log file name: ") + name);
        }
        EXPECT_EQ(Player().GetPlayerState(), PlayerState::Playing);
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(facade_->GetChangeLogEditor(), editor);
    }

    Player().SetPlayerState(PlayerState::Playing);
    // A plain name passes the check, so the player is stopped before the file turns out to be
    // unreadable. The log, the map and the editor stay as they were.
    EXPECT_THROW(facade_->SetChangelogFilename("Edits-1.5.logdata"), std::runtime_error);
    EXPECT_EQ(Player().GetPlayerState(), PlayerState::Stopped);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(facade_->GetChangeLogEditor(), editor);

    facade_->SetChangelogFilename("Other-1.6.logdata");
    facade_->LoadSong("1");
    const State after = Now();
    EXPECT_EQ(after.version, "1.6");
    EXPECT_EQ(after.file, "Other-1.6.logdata");
    EXPECT_EQ(after.showName, "Other");
    // The switch adds the new file next to the old one. The unreadable 1.5 has left no entry.
    EXPECT_EQ(after.map, (LogMap{{"1.2", "Edits-1.2.logdata"}, {"1.6", "Other-1.6.logdata"}}));
    EXPECT_EQ(after.clickLog, "");
    EXPECT_EQ(after.inverted, 0u);
    // The old log has one inverted loop event, so the 0 above shows a fresh count and not a value
    // that was 0 all along.
    EXPECT_EQ(before.inverted, 1u);
    EXPECT_EQ(facade_->GetTempoScaleWarnings(), "");
    // Every song of the show has a log in the new change log.
    EXPECT_TRUE(facade_->GetChangeLogPanelEvents("10").empty());
}

TEST_F(ChangeLogFixture, AnEditedLogMovesThePlayheadOutOfTheCurrentSongsNewCut)
{
    facade_->LoadSong("2");
    facade_->Seek(5000);
    ASSERT_EQ(facade_->GetTickIndex(), 5000u);
    {
        // The block ends the exclusive access before the reload. 5000 lies inside the new cut from
        // 4800 to 7680, so the playhead has to move to its end.
        CL::ActiveChangeLogExclusive access;
        access.Get().GetSongLog("2").Add(CL::Cut(4800, 7680));
    }
    // The editor still has the first song selected, which has no cut there.
    facade_->LoadNewChangeLog();
    // The player's own position and the one the facade reports are held apart, and both must have
    // moved.
    EXPECT_EQ(Player().GetShowControl().GetTickIndex(), 7680u);
    EXPECT_EQ(facade_->GetTickIndex(), 7680u);
    EXPECT_EQ(facade_->GetSongLog()->GetCuts().size(), 1u);

    struct Case {
        uint32_t playhead;
        uint32_t start;
        uint32_t after;
    };
    // Song 2 has a beat every 960 ticks; the first song, clicking eighths from 4800, would
    // give 5280 for 5760.
    for (const Case& c : std::vector<Case>{{7680, 4800, 7680}, {4800, 4800, 3840}, {6000, 5760, 3840}}) {
        SCOPED_TRACE(c.playhead);
        facade_->GetFeed().Seek(c.playhead);
        // Goes back before the cut, where the reload above went on to its end. 7680 is the end and
        // already outside, so it stays. From 4800 one beat back is 3840. From 5760 one beat back
        // is 4800, where the song's own cut starts, and the expected place is one beat earlier
        // still, 3840.
        facade_->MovePlayheadOutOfCut(c.start, 7680);
        EXPECT_EQ(facade_->GetTickIndex(), c.after);
    }
}

} // namespace
