/*
 * Checks the editor that changes the active change log against a show's bars and beats. The first
 * fixture builds a small log for each test, saves it and makes it active; the second works on a
 * copy of the demo show's log and compares the saved bytes before and after a change, so any side
 * effect is noticed. An editor is created after the log has been activated, since it reads and
 * changes the active log. Edits go to the selected song, are looked up by event id or by value,
 * and enter an undo history.
 */
#include "TempFolder.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/Editor.h"
#include "vell_core/EditorActionGroup.h"
#include "vell_core/EditorError.h"
#include "vell_core/EditorHistoryNoActionError.h"
#include "vell_core/ShowData.h"
#include "vell_core/ShowDescription.h"
#include "vell_core/WriteShowData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The basic show with a change log made for each test and made active.
class EditorTest : public testing::Test {
protected:
    EditorTest() : show_("tests/fixtures/shows/basic/Basic.showdata") {}

    // The active log is read back from the saved file, so changes made to the argument after this
    // call do not reach it. Tests therefore fill their log completely first.
    void Activate(CL::ChangeLog& log) { CL::CreateChangeLog(log.Save(folder_ / "Edits-1.0.logdata")); }

    TempFolder folder_;
    const vell_midi::ShowData show_;
};

TEST_F(EditorTest, FindsBarsAndNamesTicks)
{
    CL::ChangeLog log;
    // Click value 4 divides the range into steps of 480 ticks, half a quarter note in this show,
    // which changes the beat numbers checked below.
    log.AddSongLog("1").Add(CL::Click(1920, 3840, 4));
    Activate(log);
    const CL::Editor editor(show_);
    // A new editor has the first song of the show selected.
    EXPECT_EQ(editor.GetSelectedSongNumber(), "1");

    // Bar 12 is the fourth bar of 3/4 after eight bars of 4/4.
    const uint32_t bar12 = 8 * 3840 + 3 * 2880;
    // 8 * 3840 + 3 * 2880 = 39360.
    EXPECT_EQ(editor.GetBarTickIndex("1", "12"), bar12);
    // Leading zeros are ignored, so the padded form that GetBarString gives can be used for a
    // lookup.
    EXPECT_EQ(editor.GetBarTickIndex("1", "012"), bar12);
    // An unknown bar and an unknown song are refused with the same exception type.
    EXPECT_THROW(editor.GetBarTickIndex("1", "99"), std::out_of_range);
    EXPECT_THROW(editor.GetBarTickIndex("7", "1"), std::out_of_range);

    // Beats follow the click edit: bar 1 has entries at 0, 960, 1920, 2400, 2880 and 3360. So 2400
    // is beat 4, and 3359 is still beat 5, one tick short of beat 6. A tick between entries
    // belongs to the entry before it.
    struct Row {
        uint32_t tick;
        const char* text;
    } rows[] = {{bar12 + 1920, "0012:03"}, {bar12 + 1919, "0012:02"}, {0, "0001:01"},
                {2400, "0001:04"},         {3359, "0001:05"},         {3840, "0002:01"}};
    for (const auto& row : rows)
        EXPECT_EQ(editor.GetBarString("1", row.tick), row.text) << row.tick;
    // Before the first entry of a song that starts later: its first entry.
    EXPECT_EQ(editor.GetBarString("10", 0), "0001:01");
}

TEST_F(EditorTest, BringsClickEditsInLineWithTheRules)
{
    CL::ChangeLog log;
    CL::SongLog& song = log.AddSongLog("1");
    // This click breaks no rule and must come through unchanged and unreported.
    song.Add(CL::Click(1920, 3840, 4));
    song.Add(CL::Click(5000, 5000, 8));
    song.Add(CL::Click(7680, 9600, 3));
    song.Add(CL::Click(11520, 13440, 8));
    // Starts inside the range of the click before it, which is cut back to end at 12480.
    song.Add(CL::Click(12480, 15360, 4));
    song.Add(CL::Click(20000, 21000, 8));
    // Starts at the same tick as the click before it. Cutting that one back to 20000 leaves
    // nothing, so it goes altogether.
    song.Add(CL::Click(20000, 22000, 8));
    // 3 is allowed in 3/4 but not in 4/4.
    song.Add(CL::Click(30720, 33600, 3));
    // The song ends at 53760: the first is cut back to it, the second leaves nothing.
    song.Add(CL::Click(50000, 4294967295u, 3));
    song.Add(CL::Click(53760, 55000, 3));
    // Breaks no rule either, so song "2" must be missing from the report.
    log.AddSongLog("2").Add(CL::Click(0, 3840, 8));
    Activate(log);

    const CL::Editor editor(show_);
    const auto& modified = editor.GetModifiedClickEdits();
    ASSERT_EQ(modified.size(), 1u);
    const std::vector<CL::ModifiedClick>& clicks = modified.at("1");
    // Clicks that break a rule on their own come first, in tick order; those that overlap the next
    // one follow. Each is reported with the range it had before the change, as the end 4294967295
    // shows.
    ASSERT_EQ(clicks.size(), 6u);
    EXPECT_EQ(clicks[0].click, CL::Click(5000, 5000, 8));
    EXPECT_EQ(clicks[0].reason, "Empty range");
    EXPECT_EQ(clicks[1].click, CL::Click(7680, 9600, 3));
    EXPECT_EQ(clicks[1].reason, "Click value is not allowed in the meter at its start");
    EXPECT_EQ(clicks[2].click, CL::Click(50000, 4294967295u, 3));
    EXPECT_EQ(clicks[2].reason, "Extends past the end of the song");
    EXPECT_EQ(clicks[3].click, CL::Click(53760, 55000, 3));
    EXPECT_EQ(clicks[3].reason, "Extends past the end of the song");
    EXPECT_EQ(clicks[4].click, CL::Click(11520, 13440, 8));
    EXPECT_EQ(clicks[4].reason, "Overlapped the following click edit");
    EXPECT_EQ(clicks[5].click, CL::Click(20000, 21000, 8));
    EXPECT_EQ(clicks[5].reason, "Overlapped the following click edit");

    CL::ActiveChangeLogShared access;
    std::vector<std::string> left;
    // Of ten clicks four are gone: the empty one, the one with a wrong value, the one that starts
    // at the song's end and the overlapped one at 20000. Two were shortened, 11520-13440 to 12480
    // and the one from 50000 to 53760.
    for (const CL::Click& click : access.Get().GetSongLog("1").GetClicks())
        left.push_back(std::to_string(click.start()) + "-" + std::to_string(click.end()));
    EXPECT_EQ(left, (std::vector<std::string>{"1920-3840", "11520-12480", "12480-15360", "20000-22000",
                                              "30720-33600", "50000-53760"}));
}

TEST_F(EditorTest, KeepsOutputPathsById)
{
    CL::ChangeLog log;
    log.SetOutputPath(CL::OutputPath("main", "Main", ""));
    Activate(log);
    CL::Editor editor(show_);
    editor.SetOutputPath(CL::OutputPath("fx", "Effects", "hw:1", "Card"));
    // "main" exists already, so this replaces its entry and the map still has two.
    editor.SetOutputPath(CL::OutputPath("main", "Front", "hw:0"));
    EXPECT_EQ(editor.GetOutputPathMap().size(), 2u);
    EXPECT_EQ(editor.GetOutputPathMap().at("main").GetName(), "Front");
    // Only the id decides; the name given here differs from the stored one.
    editor.DeleteOutputPath(CL::OutputPath("fx", "another name", ""));
    EXPECT_EQ(editor.GetOutputPathMap().count("fx"), 0u);
}

TEST_F(EditorTest, MovesTicksOutOfCuts)
{
    CL::ChangeLog log;
    log.AddSongLog("1");
    CL::SongLog& chained = log.AddSongLog("2");
    chained.Add(CL::Cut(1920, 3840));
    // The second cut starts where the first one ends, so leaving the first lands in the second and
    // has to go on to 5760.
    chained.Add(CL::Cut(3840, 5760));
    log.AddSongLog("10");
    Activate(log);
    CL::Editor editor(show_);
    // Selecting a song that the show does not have throws, and the selection is not used until the
    // loop sets it.
    EXPECT_THROW(editor.SelectSongLogForEditing("7"), std::out_of_range);

    // A cut holds its start but not its end: 1920 moves to 5760, while 1919 and 5760 stay. The
    // last column is the beat before the tick, or before the start of the cut that holds it: 2000
    // lies in the cut from 1920 and gives 960. On the song's first beat the tick stays where it
    // is.
    struct Row {
        const char* song;
        uint32_t tick;
        uint32_t outOfCut;
        uint32_t beatBefore;
    } rows[] = {
        {"1", 5000, 5000, 4800},  {"1", 0, 0, 0},
        {"2", 1919, 1919, 960},   {"2", 1920, 5760, 960}, {"2", 2000, 5760, 960},
        {"2", 3840, 5760, 2880},  {"2", 5760, 5760, 4800},
        // 6/8 clicking dotted quarters: its made grid has an entry every 720 ticks.
        {"10", 960, 960, 960},    {"10", 1300, 1300, 960}, {"10", 1700, 1700, 1680},
    };
    for (const auto& row : rows) {
        // The two lookups take no song number, so the song has to be selected first.
        editor.SelectSongLogForEditing(row.song);
        EXPECT_EQ(editor.GetTickIndexNotBoundedByExistingCut(row.tick), row.outOfCut) << row.song << " " << row.tick;
        EXPECT_EQ(editor.GetTickIndexNotBoundedByCutAndOneBeatBefore(row.tick), row.beatBefore)
            << row.song << " " << row.tick;
    }
}

TEST_F(EditorTest, SuggestsSoundEffectIdsByTheSmallestFreeNumber)
{
    CL::ChangeLog log;
    log.AddSongLog("1").Add(CL::Sfx(960, "sfx.1", CL::SfxProperties()));
    // Ids in use are gathered from every song and from both kinds of sound effect: this one is in
    // another song and of the ambient kind.
    log.AddSongLog("2").Add(CL::Sfx(960, "sfx.3", CL::SfxProperties(), true));
    Activate(log);
    CL::Editor editor(show_);
    // 1 and 3 are taken, so 2 is the smallest free number. The tick plays no part in the name.
    EXPECT_EQ(editor.GetSuggestedEventIdAtTick(480, CL::Sfx::kCode), "sfx.2");
    editor.AddEvent(CL::Sfx(480, "sfx.2", CL::SfxProperties()));
    // With 1, 2 and 3 in use the next free number is 4, also when the other kind is asked for.
    EXPECT_EQ(editor.GetSuggestedEventIdAtTick(480, CL::Sfx::kAmbientCode), "sfx.4");
}

TEST_F(EditorTest, FindsEventsByIdInOneSongOrInAll)
{
    CL::ChangeLog log;
    CL::SongLog& first = log.AddSongLog("1");
    first.Add(CL::Vamp(1920, 3840, 2, "shared"));
    first.Add(CL::Marker(960, "Top", "top"));
    // Without an id the marker has no key in the map, so song "1" yields two entries out of three
    // events.
    first.Add(CL::Marker(1000, "No id"));
    CL::SongLog& second = log.AddSongLog("2");
    second.Add(CL::Marker(0, "Also top", "top"));
    second.Add(CL::Marker(100, "Also shared, by another kind", "shared"));
    second.Add(CL::Marker(480, "Bridge", "bridge"));
    Activate(log);
    const CL::Editor editor(show_);

    const CL::Editor::EventsById song = editor.GetEventsByEventId("1");
    ASSERT_EQ(song.size(), 2u);
    EXPECT_EQ(song.at("shared")->code(), CL::Vamp::kCode);
    // The cast succeeds only on an object of the derived kind; a copy sliced to its base class
    // would give null.
    EXPECT_NE(dynamic_cast<const CL::Vamp*>(song.at("shared").get()), nullptr) << "a copy of its own kind";
    EXPECT_EQ(song.at("top")->start(), 960u);
    EXPECT_EQ(song.count("bridge"), 0u) << "another song's id";
    // An unknown song gives an empty map here rather than an exception.
    EXPECT_TRUE(editor.GetEventsByEventId("7").empty());

    // Without a song number the songs are searched in order, and an id seen before is not
    // replaced. So "shared" stays the vamp of song "1", though song "2" has a marker with that id.
    const CL::Editor::EventsById all = editor.GetEventsByEventId();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.at("top")->value(), "Top") << "the first song wins";
    EXPECT_EQ(all.at("bridge")->start(), 480u);
    EXPECT_EQ(all.at("shared")->code(), CL::Vamp::kCode);
}

TEST_F(EditorTest, UpdateNetworksReplacesInOrderOrRefusesAndChangesNothing)
{
    const CL::NetworkPath desk("NETWORK0", "Desk", "127.0.0.1", 8001);
    const CL::NetworkPath lx("lx", "Lighting", "127.0.0.2", 53000, CL::NetworkPath::kTcp);
    const CL::NetworkPath spare("spare", "Spare", "127.0.0.1", 9000);
    CL::ChangeLog log;
    log.SetNetworks({desk, lx, spare});
    log.AddSongLog("1").Add(CL::Marker(0, "Top"));
    // Used in song "2" while song "1" is selected, so the check for used networks has to cover the
    // whole log.
    log.AddSongLog("2").Add(CL::Osc(480, CL::OscProperties("/cue/1/go", "lx")));
    Activate(log);
    CL::Editor editor(show_);
    // Puts one change into the history, so that the end of the test can tell whether replacing the
    // networks added another.
    editor.AddEvent(CL::Marker(960, "Undoable"));
    // A copy of the list, not a reference: it serves below as the state that must survive the
    // refusals.
    const std::vector<CL::NetworkPath> handedOut = editor.GetNetworks();

    // Each list breaks one rule: an empty id, an id given twice, and a missing id that an OSC
    // event still needs.
    struct Row {
        const char* name;
        std::vector<CL::NetworkPath> networks;
        const char* error;
    } refused[] = {
        {"empty id", {lx, CL::NetworkPath("", "No id", "127.0.0.1", 1)}, "Network destination id \"\" is empty or used twice."},
        {"duplicate", {lx, desk, desk}, "Network destination id \"NETWORK0\" is empty or used twice."},
        {"used id removed", {desk, spare},
         "The network destination lx is used by the OSC event at tick 480 of song 2 and cannot be removed."},
    };
    for (const Row& row : refused) {
        try {
            editor.UpdateNetworks(row.networks);
            ADD_FAILURE() << row.name << ": no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), row.error) << row.name;
        }
        // A refused list must not be taken over in part, so the networks are compared after each
        // attempt.
        EXPECT_EQ(editor.GetNetworks(), handedOut) << row.name;
    }

    // An unused id goes; the rest take the given order.
    const std::vector<CL::NetworkPath> updated{lx, desk};
    editor.UpdateNetworks(updated);
    EXPECT_EQ(editor.GetNetworks(), updated);
    EXPECT_EQ(handedOut.size(), 3u);
    EXPECT_TRUE(editor.CanUndo());
    // Takes back the marker, the one change in the history.
    editor.Undo();
    EXPECT_FALSE(editor.CanUndo()) << "only the marker was in the history";
    EXPECT_EQ(editor.GetNetworks(), updated) << "undo does not touch the destinations";
}

TEST_F(EditorTest, AnEditOnASongTheLogLacksIsRefusedByTheLog)
{
    CL::ChangeLog log;
    log.AddSongLog("1");
    Activate(log);
    CL::Editor editor(show_);
    // The show has song "2", so it can be selected; the log has none, so the trouble appears only
    // when an event is added.
    editor.SelectSongLogForEditing("2");
    try {
        editor.AddEvent(CL::Marker(0, "Top"));
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "No song 2 in the change log");
    }
    // The failed change must not leave a step in the history that undo could not take back.
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(EditorTest, FloorTickBeforeASongsFirstBarIsTheTickItself)
{
    CL::ChangeLog log;
    log.AddSongLog("10");
    Activate(log);
    const CL::Editor editor(show_);
    // The song's first entry is at 960, so no entry lies at or before 500 and the tick comes back
    // as it is.
    EXPECT_EQ(editor.GetBarBeatFloorTick("10", 500), 500u);
    EXPECT_EQ(editor.GetBarBeatFloorTick("10", 960), 960u);
}

// A temporary copy of the demo show's change log made active, with an editor over the
// demo's show data. Song "1": vamp 0-3840, markers at 3840 and 23040, caesura and click
// 23040-30720 (eighths), OSC at 3840; song "2": repeat 7680-15360, transposition
// 26880-32640, skip 31200-32640; song "10": cut 11520-15360, OSC at 19200, tempo scale
// 34560-38400. Every song is in 4/4 at 480 ticks per quarter and starts at 0.
class DemoEditorTest : public testing::Test {
protected:
    // The build has to define DEMO_SHOW_FOLDER. The members are already constructed when Reset
    // runs, so it can use the folder and the show.
    DemoEditorTest() : show_(std::string(DEMO_SHOW_FOLDER) + "/Demo Show.showdata") { Reset(); }

    // Puts back the demo log and gives an editor with an empty history, so that a loop can start
    // each row from the same state.
    void Reset()
    {
        // The old editor goes before the active log is replaced, so it does not outlive the log it
        // was made for.
        editor_.reset();
        const std::string log = folder_ / "Demo Show-1.0.logdata";
        // Overwriting must be allowed, because tests call Reset again in the same folder.
        std::filesystem::copy_file(std::string(DEMO_SHOW_FOLDER) + "/Demo Show-1.0.logdata", log,
                                   std::filesystem::copy_options::overwrite_existing);
        CL::CreateChangeLog(log);
        editor_ = std::make_unique<CL::Editor>(show_);
    }

    // The active log as saved.
    std::string Bytes()
    {
        CL::ActiveChangeLogShared access;
        // Saves a copy, so that taking this snapshot leaves the active log itself untouched.
        CL::ChangeLog copy(access.Get());
        return ReadWholeFile(copy.Save(folder_ / "Saved-1.0.logdata"));
    }

    // Whether the refusal is the expected one.
    static testing::AssertionResult Refuses(const std::function<void()>& change, const std::string& text)
    {
        // Only an EditorError counts as a refusal; another exception leaves this function and
        // fails the test. A different text is reported, which shows which rule applied instead.
        try {
            change();
        } catch (const CL::EditorError& e) {
            if (e.what() == text)
                return testing::AssertionSuccess();
            return testing::AssertionFailure() << "refused with \"" << e.what() << "\"";
        }
        return testing::AssertionFailure() << "not refused";
    }

    // Declared first and therefore destroyed last, after the show and the editor.
    TempFolder folder_;
    const vell_midi::ShowData show_;
    std::unique_ptr<CL::Editor> editor_;
};

TEST_F(DemoEditorTest, EachChangeUndoesAndRedoesToTheSameBytes)
{
    using Editor = CL::Editor;
    // One row for each kind of event or value that can be changed. Existing events are given as
    // fresh objects with the same values, which is how the editor finds events that have no id.
    // The last field is the code that the history should report.
    const struct Row {
        const char* what;
        const char* song;
        std::function<void(Editor&)> change;
        int code;
    } rows[] = {
        {"add vamp", "1", [](Editor& e) { e.AddEvent(CL::Vamp(7680, 9600, 1, "new")); }, '@'},
        {"add repeat", "1", [](Editor& e) { e.AddEvent(CL::Repeat(9600, 11520, 2)); }, 'A'},
        {"add cut", "1", [](Editor& e) { e.AddEvent(CL::Cut(11520, 13440)); }, 'B'},
        {"add transposition", "1", [](Editor& e) { e.AddEvent(CL::Transpose(3840, 7680, -3)); }, 'C'},
        {"add tempo scale", "1", [](Editor& e) { e.AddEvent(CL::TempoScale(3840, 7680, 1.5f)); }, 'D'},
        {"add marker", "1", [](Editor& e) { e.AddEvent(CL::Marker(5760, "Segue")); }, 'E'},
        {"add click", "1", [](Editor& e) { e.AddEvent(CL::Click(7680, 11520, 8)); }, 'L'},
        {"add skip", "1", [](Editor& e) { e.AddEvent(CL::Fermata(13440, 15360)); }, 'M'},
        {"add caesura", "1", [](Editor& e) { e.AddEvent(CL::Caesura(15360)); }, 'N'},
        {"add OSC", "1", [](Editor& e) { e.AddEvent(CL::Osc(17280, CL::OscProperties("/cue/9/go", "lx"))); }, 'S'},
        {"delete vamp", "1", [](Editor& e) { e.DeleteEvent(CL::Vamp(0, 3840, 2)); }, '@'},
        {"move cut", "10",
         [](Editor& e) { e.EditEventStartEndValues(CL::Cut(11520, 15360), 1920, 5760, false, false); }, 'B'},
        {"left edge of repeat", "2",
         [](Editor& e) { e.EditEventStartEndValues(CL::Repeat(7680, 15360, 2), 5760, 99999, true, false); }, 'A'},
        {"right edge of skip", "2",
         [](Editor& e) { e.EditEventStartEndValues(CL::Fermata(31200, 32640), 0, 32160, false, true); }, 'M'},
        {"move marker", "1",
         [](Editor& e) { e.EditEventStartEndValues(CL::Marker(3840, "Letter A"), 4800, 9999, false, false); }, 'E'},
        {"vamp count", "1", [](Editor& e) { e.EditEventIntValue(CL::Vamp(0, 3840, 2), 0); }, '@'},
        {"repeat count", "2", [](Editor& e) { e.EditEventIntValue(CL::Repeat(7680, 15360, 2), 3); }, 'A'},
        {"half steps", "2", [](Editor& e) { e.EditEventIntValue(CL::Transpose(26880, 32640, 2), -1); }, 'C'},
        {"click value", "1", [](Editor& e) { e.EditEventIntValue(CL::Click(23040, 30720, 4), 8); }, 'L'},
        {"tempo factor", "10", [](Editor& e) { e.EditEventFloatValue(CL::TempoScale(34560, 38400, 0.9f), 1.25); },
         'D'},
        {"marker text", "1", [](Editor& e) { e.EditEventStringValue(CL::Marker(23040, "Letter B"), "Bridge"); }, 'E'},
        {"OSC message", "1",
         [](Editor& e) {
             e.EditEventOscPropertyValues(CL::Osc(3840, CL::OscProperties("/cue/1/go", "lx")),
                                          CL::OscProperties("/cue/1/stop", "lx"));
         },
         'S'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row needs the untouched demo log and an empty history, or the checks for CanUndo
        // and CanRedo would see earlier rows.
        Reset();
        editor_->SelectSongLogForEditing(row.song);
        const std::string b0 = Bytes();
        row.change(*editor_);
        const std::string b1 = Bytes();
        // Guards the test itself: if the change did nothing, the undo comparison below would pass
        // without proving anything.
        EXPECT_NE(b1, b0);
        EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{row.code});
        EXPECT_EQ(editor_->Undo().size(), 1u);
        // Comparing bytes also catches an event that comes back in another place or with another
        // id.
        EXPECT_EQ(Bytes(), b0);
        // After an undo or redo, the codes are those of the step just taken back or repeated, so
        // they stay the same throughout.
        EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{row.code});
        EXPECT_FALSE(editor_->CanUndo());
        EXPECT_EQ(editor_->Redo().size(), 1u);
        EXPECT_EQ(Bytes(), b1);
        EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{row.code});
        EXPECT_FALSE(editor_->CanRedo());
    }
}

TEST_F(DemoEditorTest, RangeChangesKeepWhatTheFlagsSayAndPointsHaveNoEnd)
{
    editor_->SelectSongLogForEditing("2");
    // With the first flag set just the left edge moves, and the end 99999, far outside the song,
    // is ignored. With the second flag, in the next call, the start 0 is ignored in the same way.
    editor_->EditEventStartEndValues(CL::Repeat(7680, 15360, 2), 5760, 99999, true, false);
    editor_->EditEventStartEndValues(CL::Fermata(31200, 32640), 0, 32160, false, true);
    editor_->SelectSongLogForEditing("1");
    editor_->EditEventStartEndValues(CL::Marker(3840, "Letter A"), 4800, 9999, false, false);
    CL::ActiveChangeLogShared access;
    const CL::SongLog& two = access.Get().GetSongLog("2");
    EXPECT_EQ(two.GetRepeats().front(), CL::Repeat(5760, 15360, 2));
    EXPECT_EQ(two.GetFermatas().front(), CL::Fermata(31200, 32160));
    EXPECT_EQ(access.Get().GetSongLog("1").GetMarkers().front(), CL::Marker(4800, "Letter A"));
    // Moving a marker takes the new start; the end 9999 is dropped, as a point event keeps 0
    // there.
    EXPECT_EQ(access.Get().GetSongLog("1").GetMarkers().front().end(), 0u);
}

TEST_F(DemoEditorTest, AGroupIsOneUndoStep)
{
    const std::string b0 = Bytes();
    {
        // The group is open while this object lives, so the scope around it decides which edits
        // form one step.
        CL::EditorActionGroup group(*editor_);
        editor_->EditEventStartEndValues(CL::Vamp(0, 3840, 2), 1920, 3840, false, false);
        // The vamp has no id, so it must be named by the start that the edit before gave it.
        editor_->EditEventIntValue(CL::Vamp(1920, 3840, 2), 4);
        // While the group is open its edits are not yet a step in the history, and undoing in the
        // middle is a misuse.
        EXPECT_FALSE(editor_->CanUndo());
        EXPECT_THROW(editor_->Undo(), std::logic_error);
    }
    // Both edits changed a vamp, and the code is listed once.
    EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{'@'});
    // One call takes back both edits and returns both of them.
    EXPECT_EQ(editor_->Undo().size(), 2u);
    EXPECT_EQ(Bytes(), b0);
    EXPECT_FALSE(editor_->CanUndo());

    // An empty group records nothing.
    { CL::EditorActionGroup group(*editor_); }
    // The step undone above can still be redone: an empty group must not end the redo branch as a
    // real change would.
    EXPECT_TRUE(editor_->CanRedo());
    // No group is open any more, so there is nothing to end.
    EXPECT_THROW(editor_->EndActionGroup(), std::logic_error);
}

TEST_F(DemoEditorTest, RefusalsNameTheirReasonAndChangeNothing)
{
    using Editor = CL::Editor;
    // One change first, so that the history has something to keep; it gives the id
    // "taken" to an event of another song.
    editor_->SelectSongLogForEditing("2");
    editor_->AddEvent(CL::Marker(960, "Pickup", "taken"));
    const std::string b0 = Bytes();
    const char* const kOverlap = " already covers part of this range.";
    // Limits are tested just past the edge: the songs end at 38400, so 38401 is outside, and the
    // repeat up to 7681 overlaps the one from 7680 by a single tick. A lookup by value needs every
    // value to match: the vamp 0-1920 is not the existing 0-3840. Network ids differ by case, so
    // "LX" is unknown.
    const struct Row {
        const char* song;
        std::function<void(Editor&)> change;
        std::string text;
    } rows[] = {
        {"1", [](Editor& e) { e.AddEvent(cmn::VellEvent('Z', 0, 960)); }, "This kind of event cannot be edited."},
        {"1", [](Editor& e) { e.DeleteEvent(CL::Vamp(0, 1920, 2)); },
         "The event could not be found in the change log."},
        {"1", [](Editor& e) { e.EditEventIntValue(CL::Vamp(7680, 9600, 1, "gone"), 3); },
         "The event could not be found in the change log."},
        {"1", [](Editor& e) { e.EditEventIntValue(CL::Marker(3840, "Letter A"), 3); },
         "This event has no such value to change."},
        {"1", [](Editor& e) { e.EditEventFloatValue(CL::Vamp(0, 3840, 2), 1.0); },
         "This event has no such value to change."},
        {"1", [](Editor& e) { e.EditEventStringValue(CL::Vamp(0, 3840, 2), "x"); },
         "This event has no such value to change."},
        {"1", [](Editor& e) { e.AddEvent(CL::Cut(5760, 4800)); }, "The event would start after it ends."},
        {"1", [](Editor& e) { e.EditEventStartEndValues(CL::Vamp(0, 3840, 2), 3840, 0, true, false); },
         "The event must not be empty."},
        {"1", [](Editor& e) { e.AddEvent(CL::Cut(4800, 4800)); }, "The event must not be empty."},
        {"1", [](Editor& e) { e.AddEvent(CL::Cut(36480, 38401)); }, "The event would lie outside the song."},
        {"1", [](Editor& e) { e.AddEvent(CL::Marker(38401, "Bows")); }, "The event would lie outside the song."},
        {"1", [](Editor& e) { e.AddEvent(CL::Vamp(1920, 5760, 1)); }, std::string("Another vamp") + kOverlap},
        {"1", [](Editor& e) { e.AddEvent(CL::Click(30240, 32640, 8)); }, std::string("Another click") + kOverlap},
        {"2", [](Editor& e) { e.AddEvent(CL::Repeat(3840, 7681, 1)); }, std::string("Another repeat") + kOverlap},
        {"2", [](Editor& e) { e.AddEvent(CL::Fermata(30720, 31680)); }, std::string("Another skip") + kOverlap},
        {"10", [](Editor& e) { e.AddEvent(CL::Cut(15359, 17280)); }, std::string("Another cut") + kOverlap},
        {"1", [](Editor& e) { e.AddEvent(CL::Marker(960, "Again", "taken")); },
         "The event id \"taken\" is already in use."},
        {"1", [](Editor& e) { e.EditEventIntValue(CL::Vamp(0, 3840, 2), -1); }, "The count must not be negative."},
        {"2", [](Editor& e) { e.AddEvent(CL::Repeat(0, 1920, -2)); }, "The count must not be negative."},
        {"1", [](Editor& e) { e.AddEvent(CL::Click(7680, 9600, 3)); },
         "This click value is not allowed in the meter at the start of the range."},
        {"1", [](Editor& e) { e.EditEventIntValue(CL::Click(23040, 30720, 4), 6); },
         "This click value is not allowed in the meter at the start of the range."},
        {"1", [](Editor& e) { e.AddEvent(CL::TempoScale(3840, 7680, 2.01f)); },
         "The tempo scale must be between 50% and 200%."},
        {"10", [](Editor& e) { e.EditEventFloatValue(CL::TempoScale(34560, 38400, 0.9f), 0.49); },
         "The tempo scale must be between 50% and 200%."},
        {"1", [](Editor& e) { e.AddEvent(CL::Osc(960, CL::OscProperties("/go", "sound"))); },
         "The OSC event names a network that does not exist."},
        {"10",
         [](Editor& e) {
             e.EditEventOscPropertyValues(CL::Osc(19200, CL::OscProperties("/cue/2/go", "lx")),
                                          CL::OscProperties("/cue/2/go", "LX"));
         },
         "The OSC event names a network that does not exist."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text + " in song " + row.song);
        editor_->SelectSongLogForEditing(row.song);
        // The change is refused before anything is written, which the next checks confirm for both
        // the log and the history.
        EXPECT_TRUE(Refuses([&] { row.change(*editor_); }, row.text));
        EXPECT_EQ(Bytes(), b0);
        EXPECT_TRUE(editor_->CanUndo());
        EXPECT_FALSE(editor_->CanRedo());
        // The newest step is still the marker added at the start, so a refused change has not
        // replaced it.
        EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{'E'});
    }
}

// A show without songs leaves no song selected: every change is refused and the active
// log stays as it was.
TEST_F(DemoEditorTest, WithoutASelectedSongEveryChangeIsRefused)
{
    using Editor = CL::Editor;
    // The description is given a name and no songs, and is written to a file because ShowData is
    // read from a path.
    vell_midi::ShowDescription description;
    description.showName = "Empty";
    const std::string path = folder_ / "Empty.showdata";
    vell_midi::WriteShowData(path, description);
    const vell_midi::ShowData empty(path);
    Editor editor(empty);
    // With no song to select, the selection is an empty string.
    EXPECT_EQ(editor.GetSelectedSongNumber(), "");
    const std::string b0 = Bytes();
    // The vamp 0-3840 does exist in song "1" of the active log, so the missing selection is the
    // reason for the refusal and not a failed lookup.
    const std::function<void(Editor&)> changes[] = {
        [](Editor& e) { e.AddEvent(CL::Cut(1920, 3840)); },
        [](Editor& e) { e.DeleteEvent(CL::Vamp(0, 3840, 2)); },
        [](Editor& e) { e.EditEventStartEndValues(CL::Vamp(0, 3840, 2), 1920, 5760, false, false); },
        [](Editor& e) { e.EditEventIntValue(CL::Vamp(0, 3840, 2), 4); },
    };
    for (const auto& change : changes) {
        EXPECT_TRUE(Refuses([&] { change(editor); }, "No song is selected for editing."));
        EXPECT_EQ(Bytes(), b0);
    }
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(DemoEditorTest, HistoryStartsEmptyAndANewChangeEndsTheRedoBranch)
{
    const std::string b0 = Bytes();
    // Before the first change there are no codes to report, which is an exception; undo and redo
    // just return an empty list.
    EXPECT_THROW(editor_->GetEditedCodes(), CL::EditorHistoryNoActionError);
    EXPECT_TRUE(editor_->Undo().empty());
    EXPECT_TRUE(editor_->Redo().empty());
    EXPECT_EQ(Bytes(), b0);

    // The same value records nothing.
    editor_->EditEventIntValue(CL::Vamp(0, 3840, 2), 2);
    // The vamp had the count 2 already, so there is nothing that an undo could take back.
    EXPECT_FALSE(editor_->CanUndo());
    EXPECT_THROW(editor_->GetEditedCodes(), CL::EditorHistoryNoActionError);
    EXPECT_EQ(Bytes(), b0);

    editor_->AddEvent(CL::Marker(960, "A"));
    editor_->Undo();
    EXPECT_TRUE(editor_->CanRedo());
    // A new change after an undo drops the undone marker for good: redoing it now would apply to a
    // log it was not made for.
    editor_->AddEvent(CL::Cut(9600, 11520));
    EXPECT_FALSE(editor_->CanRedo());
    EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{'B'});
}

TEST_F(DemoEditorTest, AStaleCopyWithAnIdStillFindsItsEvent)
{
    editor_->AddEvent(CL::Vamp(7680, 9600, 1, "late"));
    // Keeps the values from before the edits, as a caller would that still holds an old copy.
    const CL::Vamp copy(7680, 9600, 1, "late");
    editor_->EditEventStartEndValues(copy, 9600, 11520, false, false);
    // The copy still says 7680-9600 although the event has moved to 9600-11520; the id leads to it
    // all the same.
    editor_->EditEventIntValue(copy, 5);
    CL::ActiveChangeLogShared access;
    const auto& vamps = access.Get().GetSongLog("1").GetVamps();
    // The demo song has a vamp at 0-3840 of its own, so the edited one comes second.
    ASSERT_EQ(vamps.size(), 2u);
    EXPECT_EQ(vamps[1], CL::Vamp(9600, 11520, 5, "late"));
}

TEST_F(DemoEditorTest, SuggestedIdsAreFreeInTheWholeLog)
{
    // The id carries a tick that is not the event's own, so the name is taken although no vamp
    // starts at 1920.
    editor_->AddEvent(CL::Vamp(7680, 9600, 1, "vamp.1920"));
    editor_->SelectSongLogForEditing("2");
    // The name is built from the kind and the tick. It is taken in song "1", so the first free
    // suffix is added, starting with 2.
    EXPECT_EQ(editor_->GetSuggestedEventIdAtTick(1920, '@'), "vamp.1920-2");
    editor_->AddEvent(CL::Vamp(0, 1920, 1, "vamp.1920-2"));
    EXPECT_EQ(editor_->GetSuggestedEventIdAtTick(1920, '@'), "vamp.1920-3");
    // Each kind has a word of its own in the name, and a free name gets no suffix.
    EXPECT_EQ(editor_->GetSuggestedEventIdAtTick(480, 'M'), "fermata.480");
    EXPECT_EQ(editor_->GetSuggestedEventIdAtTick(0, 'D'), "tempo.0");
    EXPECT_EQ(editor_->GetSuggestedEventIdAtTick(960, 'S'), "osc.960");
    // An unknown code has no such word and is refused.
    EXPECT_THROW(editor_->GetSuggestedEventIdAtTick(960, 'Z'), CL::EditorError);
}

TEST_F(DemoEditorTest, FloorTickFollowsTheClickAdjustedGrid)
{
    // Quarters are 480 ticks, so 3840 is an entry itself, and 3940 falls back to it because the
    // next is at 4320. In the click range the steps are 240: 23040 + 240 = 23280 is the last entry
    // before 23300.
    EXPECT_EQ(editor_->GetBarBeatFloorTick("1", 3840), 3840u);
    EXPECT_EQ(editor_->GetBarBeatFloorTick("1", 3940), 3840u);
    // Eighth-note clicks from 23040: the written grid would give 23040.
    EXPECT_EQ(editor_->GetBarBeatFloorTick("1", 23300), 23280u);
    // The version and the networks come from the active log, not from the show data.
    EXPECT_EQ(editor_->GetVersion(), cmn::VELLVersion(1, 0));
    ASSERT_EQ(editor_->GetNetworks().size(), 1u);
    EXPECT_EQ(editor_->GetNetworks()[0].NetworkId(), "lx");
}

} // namespace
