#include "TempFolder.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/Editor.h"
#include "vell_core/ShowData.h"

#include <gtest/gtest.h>

namespace {

// The basic show with a change log made for each test and made active.
class EditorTest : public testing::Test {
protected:
    EditorTest() : show_("tests/fixtures/shows/basic/Basic.showdata") {}

    void Activate(CL::ChangeLog& log) { CL::CreateChangeLog(log.Save(folder_ / "Edits-1.0.logdata")); }

    TempFolder folder_;
    const vell_midi::ShowData show_;
};

TEST_F(EditorTest, FindsBarsAndNamesTicks)
{
    CL::ChangeLog log;
    log.AddSongLog("1").Add(CL::Click(1920, 3840, 4));
    Activate(log);
    const CL::Editor editor(show_);
    EXPECT_EQ(editor.GetSelectedSongNumber(), "1");

    // Bar 12 is the fourth bar of 3/4 after eight bars of 4/4.
    const uint32_t bar12 = 8 * 3840 + 3 * 2880;
    EXPECT_EQ(editor.GetBarTickIndex("1", "12"), bar12);
    EXPECT_EQ(editor.GetBarTickIndex("1", "012"), bar12);
    EXPECT_THROW(editor.GetBarTickIndex("1", "99"), std::out_of_range);
    EXPECT_THROW(editor.GetBarTickIndex("7", "1"), std::out_of_range);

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
    song.Add(CL::Click(1920, 3840, 4));
    song.Add(CL::Click(5000, 5000, 8));
    song.Add(CL::Click(7680, 9600, 3));
    song.Add(CL::Click(11520, 13440, 8));
    song.Add(CL::Click(12480, 15360, 4));
    song.Add(CL::Click(20000, 21000, 8));
    song.Add(CL::Click(20000, 22000, 8));
    // 3 is allowed in 3/4 but not in 4/4.
    song.Add(CL::Click(30720, 33600, 3));
    // The song ends at 53760: the first is cut back to it, the second leaves nothing.
    song.Add(CL::Click(50000, 4294967295u, 3));
    song.Add(CL::Click(53760, 55000, 3));
    log.AddSongLog("2").Add(CL::Click(0, 3840, 8));
    Activate(log);

    const CL::Editor editor(show_);
    const auto& modified = editor.GetModifiedClickEdits();
    ASSERT_EQ(modified.size(), 1u);
    const std::vector<CL::ModifiedClick>& clicks = modified.at("1");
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
    editor.SetOutputPath(CL::OutputPath("main", "Front", "hw:0"));
    EXPECT_EQ(editor.GetOutputPathMap().size(), 2u);
    EXPECT_EQ(editor.GetOutputPathMap().at("main").GetName(), "Front");
    editor.DeleteOutputPath(CL::OutputPath("fx", "another name", ""));
    EXPECT_EQ(editor.GetOutputPathMap().count("fx"), 0u);
}

TEST_F(EditorTest, MovesTicksOutOfCuts)
{
    CL::ChangeLog log;
    log.AddSongLog("1");
    CL::SongLog& chained = log.AddSongLog("2");
    chained.Add(CL::Cut(1920, 3840));
    chained.Add(CL::Cut(3840, 5760));
    log.AddSongLog("10");
    Activate(log);
    CL::Editor editor(show_);
    EXPECT_THROW(editor.SelectSongLogForEditing("7"), std::out_of_range);

    struct Row {
        const char* song;
        uint32_t tick;
        uint32_t outOfCut;
        uint32_t beatBefore;
    } rows[] = {
        {"1", 5000, 5000, 4800},  {"1", 0, 0, 0},
        {"2", 1919, 1919, 960},   {"2", 1920, 5760, 960}, {"2", 2000, 5760, 960},
        {"2", 3840, 5760, 2880},  {"2", 5760, 5760, 4800},
        {"10", 960, 960, 960},    {"10", 1300, 1300, 1200},
    };
    for (const auto& row : rows) {
        editor.SelectSongLogForEditing(row.song);
        EXPECT_EQ(editor.GetTickIndexNotBoundedByExistingCut(row.tick), row.outOfCut) << row.song << " " << row.tick;
        EXPECT_EQ(editor.GetTickIndexNotBoundedByCutAndOneBeatBefore(row.tick), row.beatBefore)
            << row.song << " " << row.tick;
    }
}

} // namespace
