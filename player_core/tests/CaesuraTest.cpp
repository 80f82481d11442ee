/*
 * Checks how caesuras are counted down, shown as statuses and passed during playback. The first
 * two tests use the counting classes directly on a small grid of beats, without a player. The
 * CaesuraFlow tests drive a probe one call at a time and read back the statuses the GUI feed
 * sends, so the order of seeks, steps and queries decides what they see. The last test plays whole
 * songs from a table, pressing Play again after each stop until the song ends.
 */
#include "TestShow.h"

#include "player_core/CaesuraCounter.h"
#include "player_core/CountdownCaesura.h"

#include "harness/RecordingGuiObserver.h"

#include "vell_core/CaesuraVersionTarget.h"
#include "vell_core/Repeat.h"

#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

// Beats every 480 ticks from 0 to 4800.
std::list<uint32_t> Beats()
{
    std::list<uint32_t> beats;
    // The end is included, which gives eleven beats with the last at 4800; the caesura at 5000 in
    // the table below therefore lies after the final beat.
    for (uint32_t tick = 0; tick <= 4800; tick += 480)
        beats.push_back(tick);
    return beats;
}

TEST(CountdownCaesura, CountsDownTheBeatsBeforeIt)
{
    struct Case {
        uint32_t tick;
        std::vector<uint32_t> countdown; // empty: none
        int atCaesura;                   // GetCountdownAtTickIndex at the caesura's tick
    };
    // Where there is a countdown, it has at most five beats here and ends on the first beat at or
    // after the caesura: 1000 lies between 960 and 1440, so 1440 is the beat that counts 0. With
    // no later beat, as for 5000, it ends on 4800.
    const std::vector<Case> cases = {
        {2400, {480, 960, 1440, 1920, 2400}, 0},
        {960, {480, 960}, 0},                 // the song's first beat never counts
        {1000, {480, 960, 1440}, -1},         // between beats: up to the beat after it
        {0, {}, -1},                          // at the first beat: no countdown
        {5000, {2880, 3360, 3840, 4320, 4800}, -1}, // after the last beat: from the last beat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("caesura at " + std::to_string(c.tick));
        const CountdownCaesura caesura(c.tick, Beats());
        EXPECT_EQ(caesura.GetCountdownAtTickIndex(c.tick), c.atCaesura);
        const int size = static_cast<int>(c.countdown.size());
        // The last listed beat counts 0 and each earlier one counts one more: for the caesura at
        // 2400, beat 480 gives 5 - 1 - 0 = 4.
        for (int k = 0; k < size; ++k)
            EXPECT_EQ(caesura.GetCountdownAtTickIndex(c.countdown[k]), size - 1 - k) << "beat " << c.countdown[k];
        // This case must leave the loop body early: front() on an empty vector is undefined, and
        // c.tick - 1 with tick 0 would wrap around to the largest uint32_t.
        if (c.countdown.empty()) {
            EXPECT_EQ(caesura.GetFirstCountdownTickIndex(), c.tick) << "keyed by its own tick";
            EXPECT_FALSE(caesura.WithinCountdownRange(c.tick));
            EXPECT_EQ(caesura.GetCountdown(0), 0);
            continue;
        }
        const uint32_t first = c.countdown.front();
        EXPECT_EQ(caesura.GetFirstCountdownTickIndex(), first);
        // The range is half-open and closes at the caesura's own tick, not at the last counted
        // beat: for 1000 it is [480, 1000), although 1440 still belongs to the countdown.
        EXPECT_FALSE(caesura.WithinCountdownRange(first - 1));
        EXPECT_TRUE(caesura.WithinCountdownRange(first));
        EXPECT_TRUE(caesura.WithinCountdownRange(c.tick - 1));
        EXPECT_FALSE(caesura.WithinCountdownRange(c.tick));
        // GetCountdown also accepts a tick between beats and gives the counted beats still after
        // it: for the caesura at 2400, tick 480 leaves four and tick 479 leaves all five.
        EXPECT_EQ(caesura.GetCountdown(first), size - 1);
        EXPECT_EQ(caesura.GetCountdown(first - 1), size);
    }
    // The table derives its expected values from the length of each list; this one is written out
    // as a plain number.
    EXPECT_EQ(CountdownCaesura(2400, Beats()).GetCountdownAtTickIndex(480), 4);
}

TEST(CaesuraCounter, LeavesOutIgnoredCaesurasAndPrintsTheOthers)
{
    CL::SetCaesuraVersionTarget(1);
    TL::Timeline timeline;
    timeline.SetEndTickIndex(4800);
    // Bar and beat follow from the tick, with four beats of 480 to a bar: 2400 becomes bar 2, beat
    // 480 / 480 + 1 = 2.
    for (uint32_t tick = 0; tick < 4800; tick += 480)
        timeline.GetBarsBeats().push_back(TL::BarsBeats(tick, std::to_string(tick / 1920 + 1), tick % 1920 / 480 + 1));
    timeline.GetMeters() = {TL::Meter(0, 4, 2)};
    CL::SongLog log("1");
    log.Add(CL::Caesura(2400));
    log.Add(CL::Caesura(3000, CL::GetCaesuraIgnoredVersionTarget()));
    // The callback returns its tick unchanged, so the expected values below are plain timeline
    // ticks.
    const CaesuraCounter counter(log, timeline, 480, [](uint32_t tick) { return tick; });
    EXPECT_TRUE(counter.HasCaesuraAtTickIndex(2400));
    EXPECT_FALSE(counter.HasCaesuraAtTickIndex(3000));
    EXPECT_EQ(counter.GetCountdownCaesuraAtTickIndex(2400).GetFirstCountdownTickIndex(), 480u);
    EXPECT_THROW(counter.GetCountdownCaesuraAtTickIndex(3000), std::logic_error);
    EXPECT_TRUE(counter.HasCaesuraWithinCountdownRange(2399));
    EXPECT_FALSE(counter.HasCaesuraWithinCountdownRange(2400));

    testing::internal::CaptureStdout();
    counter.PrintCaesuras();
    const std::string printed = testing::internal::GetCapturedStdout();
    // regex_match must cover the whole output, so a printed line for the ignored caesura at 3000
    // would fail it. The object's address differs between runs and is matched only by its form.
    EXPECT_TRUE(std::regex_match(printed, std::regex("CaesuraCounter\n"
                                                     "CountdownCaesura: tickIndex_ = 2400, countdown range = "
                                                     "\\[480, 2400\\)\n  at 0x[0-9a-f]+\n")))
        << printed;
}

// Song "1" with a caesura at 9600, counted down from 5760 (beats every 960).
class CaesuraFlow : public ::testing::Test {
protected:
    CaesuraFlow()
    {
        show_.Log("1").Add(CL::Caesura(9600));
        show_.Open();
        probe_ = show_.MakeProbe();
        probe_->Seek(8000); // inside the countdown: the caesura is ahead
    }

    // The statuses queued at tick, as "<type> <count>": the feed first moves just
    // before tick (sending what lies before), then onto it.
    std::vector<std::string> StatusesAt(uint32_t tick)
    {
        // The tick must be above 0, or tick - 1 wraps around. The observer is made only after this
        // first move, so statuses sent on the way there are not collected.
        show_.Feed().ResetAndSeekToTickIndex(tick - 1);
        RecordingGuiObserver observer;
        show_.Feed().ResetAndSeekToTickIndex(tick);
        std::vector<std::string> statuses;
        for (const RecordingGuiObserver::Event& event : observer.Take()) {
            if (event.kind == notify::GuiEventKind::StatusFlowControl)
                statuses.push_back(event.text + " " + std::to_string(event.value));
        }
        return statuses;
    }

    // Members are destroyed in reverse order, so the probe made from show_ goes before show_
    // itself.
    TestShow show_;
    std::unique_ptr<ProbeShowControl> probe_;
};

TEST_F(CaesuraFlow, ReachingItTwiceWithoutThePostReportsItOnce)
{
    probe_->SetTickIndex(9600);
    probe_->FindNextControlEventOnAdvance(9600, 9640);
    EXPECT_TRUE(probe_->Result().caesuraReached);
    EXPECT_TRUE(probe_->HasPendingCaesura());
    EXPECT_EQ(probe_->GetCaesuraTickIndex(), 9600u);
    // The same step again, without OnCaesuraStop in between: the caesura is still pending, so it
    // is not reported a second time, yet its status stays queued.
    probe_->FindNextControlEventOnAdvance(9600, 9640);
    EXPECT_FALSE(probe_->Result().caesuraReached);
    EXPECT_EQ(StatusesAt(9600), std::vector<std::string>{"Caesura 0"});
}

TEST_F(CaesuraFlow, AfterThePostASeekOntoItSkipsItAndPlaybackGoesOn)
{
    probe_->SetTickIndex(9600);
    probe_->FindNextControlEventOnAdvance(9600, 9640);
    probe_->OnCaesuraStop(); // posts it and seeks onto it
    EXPECT_FALSE(probe_->HasPendingCaesura());
    probe_->FindNextControlEventOnAdvance(9600, 9640);
    EXPECT_FALSE(probe_->Result().caesuraReached);
    // The step runs through to its end at 9640 instead of being held at 9600.
    EXPECT_EQ(probe_->Result().tickIndex, 9640u);
}

TEST_F(CaesuraFlow, ResetCaesuraStateAtTheSkippedTickShowsTheCaesuraAgain)
{
    probe_->SetTickIndex(9600);
    probe_->FindNextControlEventOnAdvance(9600, 9640);
    probe_->OnCaesuraStop(); // skips it: the feed has shown "Caesura" 0 at 9600

    probe_->ResetCaesuraState(9600);
    probe_->CheckForRemainingVampRepeatOrFermata();
    EXPECT_EQ(StatusesAt(9600), std::vector<std::string>{"Caesura 0"});

    // 9000 is not the skipped tick, so this reset does not bring the caesura back, and the status
    // at 9600 is the empty one.
    probe_->ResetCaesuraState(9000);
    probe_->CheckForRemainingVampRepeatOrFermata();
    EXPECT_EQ(StatusesAt(9600), std::vector<std::string>{" 0"});
}

// The operator presses Play at every caesura stop: each stops playback once and is
// passed after Play, countdown or not; it holds again only where the playhead comes back
// to it from before: a loop over it, or a seek made one step after the first resume.
TEST(CaesuraPlayback, StopsOnceAtEachCaesuraAndPlaysOnAfterPlay)
{
    struct Row {
        const char* name;
        std::vector<uint32_t> caesuras;
        std::vector<TL::BarsBeats> bars; // none: the grid of 4/4
        std::vector<CL::Repeat> repeats;
        std::vector<uint32_t> stops;
        std::optional<uint32_t> seekBack{};
    };
    // Written bars from 3840 on: a caesura before them has no beat to count.
    std::vector<TL::BarsBeats> laterBars;
    for (uint32_t tick = 3840; tick < 23040; tick += 960)
        laterBars.emplace_back(tick, std::to_string(tick / 3840), static_cast<int>(tick % 3840 / 960 + 1));
    // A repeat makes a second stop only if its jump lands before the caesura: the one from 1920
    // passes 3840 twice, while the one from 0 lands on the caesura itself and does not hold there
    // again.
    const std::vector<Row> rows = {
        {"counted", {9600}, {}, {}, {9600}},
        {"on the first beat", {0}, {}, {}, {0}},
        {"before the first written beat", {1920}, laterBars, {}, {1920}},
        {"on the first beat and looped over by a repeat", {3840}, laterBars, {CL::Repeat(1920, 7680, 2)},
         {3840, 3840}},
        {"at the start of a repeat", {0}, {}, {CL::Repeat(0, 3840, 2)}, {0}},
        {"on the first beat, then a counted one", {0, 9600}, {}, {}, {0, 9600}},
        {"on the first beat, sought back onto", {0}, {}, {}, {0, 0}, 0},
        {"counted, sought back before its countdown", {9600}, {}, {}, {9600, 9600}, 3840},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestShow show({TestShow::Song{"1", 0, 23040, {}, row.bars}});
        for (const uint32_t tick : row.caesuras)
            show.Log("1").Add(CL::Caesura(tick));
        for (const CL::Repeat& repeat : row.repeats)
            show.Log("1").Add(repeat);
        show.Open();
        std::vector<uint32_t> stops;
        SteppingPlayer::Report last;
        // One Play more than the expected stops, as the last one must carry playback to the song's
        // end: two stops need three. The bound also ends the loop when a caesura keeps stopping
        // playback; the extra stop then fails the comparison below.
        for (int plays = 0; plays <= static_cast<int>(row.stops.size()); ++plays) {
            show.Player().Play();
            // Only after the second Play, which resumes from the first stop: the step moves
            // playback on from the caesura before the seek goes back.
            if (row.seekBack && plays == 1) {
                show.Show().Step();
                show.Player().Seek(*row.seekBack);
            }
            last = show.PlayUntilStopped().back();
            if (last.outcome != SteppingPlayer::Report::Outcome::CaesuraStop)
                break;
            stops.push_back(last.tick);
            EXPECT_EQ(show.Player().GetPlayerState(), PlayerState::Paused);
        }
        EXPECT_EQ(stops, row.stops);
        // Matching stops alone would not show that playback went on after the final Play, so the
        // last report must be the song's end.
        EXPECT_EQ(last.outcome, SteppingPlayer::Report::Outcome::SongEnd);
    }
}

} // namespace
