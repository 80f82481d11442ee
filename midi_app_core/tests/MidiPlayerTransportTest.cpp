// The MIDI player's transport through the product's interface, heard on the recorder.
#include "ClickShow.h"
#include "ProductFixture.h"

#include "midi_app_core/MidiPlayer.h"
#include "midi_app_core/MidiShowControl.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/Repeat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<vell_midi::Recorder::Message>;
using notify::GuiEventKind;

// Reads and writes the flag that only players see.
struct PendingChangeLog : ::Player {
    static bool& Of(::Player& player) { return player.*(&PendingChangeLog::newChangeLogPending); }
};

int Count(const std::vector<RecordingGuiObserver::Event>& events, GuiEventKind kind)
{
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [kind](const auto& event) { return event.kind == kind; }));
}

int Count(const Messages& messages, const std::string& hex)
{
    return static_cast<int>(
        std::count_if(messages.begin(), messages.end(), [&](const auto& message) { return Hex(message) == hex; }));
}

Messages NoteOns(const Messages& messages)
{
    Messages noteOns;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(noteOns), IsNoteOn);
    return noteOns;
}

class MidiPlayerTransport : public ProductFixture {
protected:
    // Song "2": a piano note (channel 1, 3C) over half of every bar and a drum stroke
    // (channel 9, 24) of 120 ticks at its start; four bars, eight seconds.
    void LoadSong2()
    {
        Show().LoadSong("2");
        TakeMessages();
        TakeEvents();
    }
    MidiShowControl& Control() { return Player().GetMidiShowControl(); }
};

TEST_F(MidiPlayerTransport, PlayingTwiceStartsTheMusicOnceAndReportsTwice)
{
    LoadSong2();
    Show().Play();
    Show().Play();
    Advance(0);
    const Messages messages = TakeMessages();
    EXPECT_EQ(Count(messages, "91 3C 5A"), 1);
    EXPECT_EQ(Count(messages, "99 24 64"), 1);
    EXPECT_EQ(Count(TakeEvents(), GuiEventKind::PlaybackStarted), 2);
}

TEST_F(MidiPlayerTransport, PauseAndStopSendNothingWhereTheyDoNotApply)
{
    LoadSong2();
    Show().Pause(false);
    Player().Stop();
    Player().StopAndReset();
    Advance(kSecond);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Count(TakeEvents(), GuiEventKind::PlaybackPaused), 0);
    EXPECT_TRUE(Show().GetIsStopped());
}

TEST_F(MidiPlayerTransport, PauseSilencesAndContinueGoesOnFromThePausedTick)
{
    LoadSong2();
    Show().Play();
    Advance(100 * kMillisecond); // clocks 0 to 4 have played
    WaitForPlayhead(160);
    TakeMessages();
    Show().Pause(false);
    EXPECT_TRUE(Show().GetIsPaused());
    EXPECT_EQ(Count(TakeMessages(), "81 3C 00"), 1) << "the sounding piano note is silenced";
    EXPECT_EQ(Count(TakeEvents(), GuiEventKind::PlaybackPaused), 1);
    Advance(3 * kSecond);
    EXPECT_TRUE(TakeMessages().empty());

    const int64_t resumed = Now();
    Show().Continue();
    Advance(3 * kSecond);
    const Messages noteOns = NoteOns(TakeMessages());
    ASSERT_FALSE(noteOns.empty());
    // Tick 160 plays at once; the next bar, at 3840, 92 clocks later.
    EXPECT_EQ(Hex(noteOns.front()), "91 3C 5A");
    EXPECT_EQ(noteOns.front().time, ClockTime(resumed, 92));
}

TEST_F(MidiPlayerTransport, PreviousSongRestartsTheSongOnlyAfterItsFirst1920Ticks)
{
    struct Case {
        std::string song;
        uint32_t tick;
        std::string songAfter;
    };
    for (const Case& c : std::vector<Case>{{"2", 1921, "2"}, {"2", 1920, "1"}, {"1", 0, "1"}}) {
        SCOPED_TRACE(c.song + " at " + std::to_string(c.tick));
        Show().LoadSong(c.song);
        Show().Seek(c.tick);
        ASSERT_EQ(Show().GetTickIndex(), c.tick);
        TakeEvents();
        Show().PrevSong();
        EXPECT_EQ(Show().GetCurrentSongNumber(), c.songAfter);
        EXPECT_EQ(Show().GetTickIndex(), 0u);
        EXPECT_EQ(Count(TakeEvents(), GuiEventKind::PlaybackStopped), 1);
    }
}

TEST_F(MidiPlayerTransport, NextSongOnTheLastSongStaysAtItsStart)
{
    LoadSong2();
    Show().Seek(3840);
    EXPECT_TRUE(Player().NextSong());
    EXPECT_EQ(Show().GetCurrentSongNumber(), "2");
    EXPECT_EQ(Show().GetTickIndex(), 0u);
    EXPECT_EQ(Count(TakeEvents(), GuiEventKind::PlaybackStopped), 1);
}

// A new change log stops the player with the flag set: a running output is stopped
// without a seek in the old log, and the flag is spent; otherwise it waits for a stop
// that finds the output running.
TEST_F(MidiPlayerTransport, StopAfterANewChangeLogSeeksOnlyWithoutIt)
{
    LoadSong2();
    bool& pending = PendingChangeLog::Of(Player());
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "flag set" : "flag clear");
        Show().Seek(0);
        // Else the last round's playhead, still shown, would pass for this round's.
        WaitForPlayhead(0);
        Show().Play();
        Advance(100 * kMillisecond);
        WaitForPlayhead(160);
        pending = flagged;
        Player().Stop();
        EXPECT_FALSE(pending);
        // The flow control filled ahead of the playhead; only the seek brings it back.
        EXPECT_EQ(Control().GetTickIndex() == 160, !flagged);
    }

    Show().Play();
    Show().Pause(false);
    Show().LoadNewChangeLog();
    EXPECT_TRUE(pending) << "the output was not running";
    Show().Play();
    Show().LoadNewChangeLog();
    EXPECT_FALSE(pending);
}

TEST_F(MidiPlayerTransport, TheEndOfASongIsReportedOnceAndStops)
{
    std::atomic<int> ends{0};
    notify::callbackDispatcher.AddCallback(&ends, notify::names::stopped_at_end_of_song, [&](void*) { ++ends; });
    LoadSong2();
    Show().Play();
    Advance(10 * kSecond);
    notify::callbackDispatcher.RemoveCallbacksForTarget(&ends);
    EXPECT_EQ(ends.load(), 1);
    EXPECT_TRUE(Show().GetIsStopped());
    EXPECT_FALSE(Player().GetOutputShouldRun());
}

// The click show (ClickShow.h; the click is not heard) whose song "1" ends at 15353,
// off the clock grid (20 ticks), after a repeat whose ends' remainders differ, so that
// the clocks after it run 13 ticks off the grid: 15353 + 3846 ticks at 120 beats a
// minute, 19.99895833 s. Song "2" (6/8) lasts 12 s.
class SongEndOffTheGrid : public ProductFixture {
protected:
    SongEndOffTheGrid() : ProductFixture(Written(TempFolder())) {}

    static std::string Written(const TempFolder& folder)
    {
        CL::ChangeLog log = click_show::EmptyLog();
        log.GetSongLog("1").Add(CL::Repeat(4807, 8653, 2));
        click_show::Write(folder.Path().string(), log);
        vell_midi::SongDescription first = click_show::Song("1", 15353, TL::Meter(0, 4, 2));
        vell_midi::SongDescription second = click_show::Song("2", 8 * click_show::kCompoundBar, TL::Meter(0, 6, 3, 36));
        click_show::WriteSongs(folder.Path().string(), {first, second}, log);
        return folder.Path().string();
    }

    // Plays song "1" from its start, as the operator has set its attacca, until every
    // song has ended; the ends reported, at their times after the start.
    std::vector<int64_t> PlayToTheEnd(bool attacca)
    {
        std::mutex mutex;
        std::vector<int64_t> ends;
        notify::callbackDispatcher.AddCallback(&ends, notify::names::stopped_at_end_of_song, [&](void*) {
            std::lock_guard<std::mutex> lock(mutex);
            ends.push_back(Now());
        });
        Show().LoadSong("1");
        Show().SetAttacca("1", attacca ? CL::SongLog::kAttacca : CL::SongLog::kPlain);
        TakeEvents();
        const int64_t start = Now();
        Show().Play();
        Advance(40 * kSecond);
        notify::callbackDispatcher.RemoveCallbacksForTarget(&ends);
        std::lock_guard<std::mutex> lock(mutex);
        for (int64_t& end : ends)
            end -= start;
        return ends;
    }
};

// Stopping at the end: the end is reported once, at its time (within 0.1 ms), the output
// stops, and the player goes on to song "2", stopped.
TEST_F(SongEndOffTheGrid, TheSongEndsOnceAtItsTime)
{
    const std::vector<int64_t> ends = PlayToTheEnd(false);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(static_cast<double>(ends[0]), 19998958333.0, 100000.0);
    EXPECT_EQ(Count(TakeEvents(), GuiEventKind::SongLoaded), 1);
    EXPECT_EQ(Show().GetCurrentSongNumber(), "2");
    EXPECT_TRUE(Show().GetIsStopped());
    EXPECT_FALSE(Player().GetOutputShouldRun());
}

// Attacca: song "2" is loaded once and plays from the end's time; only its own end,
// 12 s later, is reported.
TEST_F(SongEndOffTheGrid, AttaccaTheNextSongIsLoadedOnceAndOnlyItsEndIsReported)
{
    const std::vector<int64_t> ends = PlayToTheEnd(true);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(static_cast<double>(ends[0]), 31998958333.0, 100000.0);
    EXPECT_EQ(Count(TakeEvents(), GuiEventKind::SongLoaded), 1);
    EXPECT_EQ(Show().GetCurrentSongNumber(), "2");
    EXPECT_TRUE(Show().GetIsStopped());
}

} // namespace
