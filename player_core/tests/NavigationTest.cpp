/*
 * Checks the navigation functions that find the neighbouring song or marker in a log, and the one
 * that copies a timeline. The logs and timelines are built in memory, so no show has to be opened.
 * A missing next song, previous song or next marker is reported by an exception whose text is
 * compared too, whereas the search for a previous marker falls back to tick 0.
 */
#include "player_core/vell_ext/Navigation.h"

#include "vell_core/ChangeLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The second value of each pair goes into the song's attacca field, which is also where kSkip is
// stored.
CL::ChangeLog Songs(const std::vector<std::pair<std::string, uint8_t>>& songs)
{
    CL::ChangeLog log;
    for (const auto& [number, attacca] : songs)
        log.AddSongLog(number).SetAttacca(attacca);
    return log;
}

// Turns an expected exception into its text, so that one EXPECT_EQ checks both type and message.
// An exception of another type isn't caught here and fails the test.
template <typename Error>
std::string Thrown(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no exception)";
}

TEST(Navigation, SongsInNumericOrderPassingOverSkippedOnes)
{
    constexpr uint8_t kSkip = CL::SongLog::kSkip;
    struct Case {
        CL::ChangeLog log;
        std::string song;
        std::string after; // "" when EndOfShow
        std::string before; // "" when StartOfShow
    };
    // Song "10" has to follow "2", which a plain string comparison would get wrong. A skipped song
    // is no neighbour in either direction, so with "2" skipped and nothing behind it, "1" has no
    // next song.
    const std::vector<Case> cases = {
        {Songs({{"1", 0}, {"2", 0}, {"10", 0}}), "2", "10", "1"},
        {Songs({{"1", 0}, {"2", 0}, {"10", 0}}), "10", "", "2"},
        {Songs({{"1", 0}, {"2", kSkip}, {"3", 0}}), "1", "3", ""},
        {Songs({{"1", 0}, {"2", kSkip}, {"3", 0}}), "3", "", "1"},
        {Songs({{"1", 0}, {"2", kSkip}}), "1", "", ""},
        {Songs({{"1", 0}, {"3", 0}}), "2", "3", "1"}, // the given song need not exist
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("song " + c.song);
        if (c.after.empty())
            EXPECT_EQ(Thrown<vell_ext::EndOfShow>([&] { vell_ext::get_song_after(c.log, c.song); }), "no next song");
        else
            EXPECT_EQ(vell_ext::get_song_after(c.log, c.song), c.after);
        if (c.before.empty())
            EXPECT_EQ(Thrown<vell_ext::StartOfShow>([&] { vell_ext::get_song_before(c.log, c.song); }),
                      "no previous song");
        else
            EXPECT_EQ(vell_ext::get_song_before(c.log, c.song), c.before);
    }
}

TEST(Navigation, MarkersBeforeAndAfterATick)
{
    CL::SongLog log("1");
    for (uint32_t tick : {0u, 960u, 1920u})
        log.Add(CL::Marker(tick, "m"));
    // Both searches are strict: a marker exactly at the given tick is neither next nor previous.
    // From 960 they give 1920 and 0, and only from 961 is 960 the previous one.
    EXPECT_EQ(vell_ext::get_next_marker_time(960, log), 1920u);
    EXPECT_EQ(vell_ext::get_next_marker_time(0, log), 960u);
    EXPECT_EQ(vell_ext::get_previous_marker_time(960, log), 0u);
    EXPECT_EQ(vell_ext::get_previous_marker_time(961, log), 960u);
    EXPECT_EQ(vell_ext::get_previous_marker_time(0, log), 0u);
    EXPECT_EQ(Thrown<vell_ext::NoNextMarker>([&] { vell_ext::get_next_marker_time(1920, log); }),
              "no next marker found");

    const CL::SongLog none("2");
    // A log without markers throws the same type as a tick past the last marker, but with another
    // text.
    EXPECT_EQ(Thrown<vell_ext::NoNextMarker>([&] { vell_ext::get_next_marker_time(0, none); }), "no markers");
    EXPECT_EQ(vell_ext::get_previous_marker_time(5000, none), 0u);
}

TEST(Navigation, CopyTimelineCopiesTheFiveSequencesOnly)
{
    TL::Timeline timeline;
    timeline.SetStartTickIndex(960);
    timeline.SetEndTickIndex(7680);
    timeline.SetAudioEndTickIndex(7680);
    timeline.SetTitle("Overture");
    timeline.GetTempos() = {TL::Tempo(960, 120), TL::Tempo(3840, 90)};
    timeline.GetBarsBeats() = {TL::BarsBeats(960, "1", 1), TL::BarsBeats(1920, "1", 2)};
    timeline.GetKeys() = {TL::Key(960, -2, false)};
    timeline.GetPageNums() = {TL::PageNum(960, 4)};
    timeline.GetMeters() = {TL::Meter(960, 3, 2)};

    // The title and the start, end and audio end ticks stay at their defaults here, although the
    // source has them set.
    TL::Timeline expected;
    expected.GetTempos() = timeline.GetTempos();
    expected.GetBarsBeats() = timeline.GetBarsBeats();
    expected.GetKeys() = timeline.GetKeys();
    expected.GetPageNums() = timeline.GetPageNums();
    expected.GetMeters() = timeline.GetMeters();
    EXPECT_EQ(vell_ext::copy_timeline(timeline), expected);
}

} // namespace
