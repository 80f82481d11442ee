// Caesuras and the conductor's beat, through the product's interface.
#include "ProductFixture.h"

#include "midi_app_core/MidiPlayer.h"

#include "vell_midi/MidiCommandTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<vell_midi::Recorder::Message>;
using Events = std::vector<RecordingGuiObserver::Event>;
using notify::GuiEventKind;

// Song "1" has a caesura at 21120, 48 clocks after the bar at 19200.
constexpr uint32_t kBarBeforeCaesura = 19200;
// At 40 ticks a clock, the 1920 ticks from kBarBeforeCaesura to here are the 48 clocks given to
// ClockTime below; at 120 beats a minute they last 1 s.
constexpr uint32_t kCaesura = 21120;

// An empty text leaves the event's text unchecked, so a match does not prove that the text was
// empty; kind and value must still agree.
bool Has(const Events& events, GuiEventKind kind, int value, const std::string& text = "")
{
    return std::any_of(events.begin(), events.end(), [&](const auto& event) {
        return event.kind == kind && event.value == value && (text.empty() || event.text == text);
    });
}

bool HasStatus(const Events& events, const std::string& status)
{
    return Has(events, GuiEventKind::StatusFlowControl, 0, status);
}

// The order of the messages is kept, so front() in the tests is the first note recorded.
Messages NoteOns(const Messages& messages)
{
    Messages noteOns;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(noteOns), IsNoteOn);
    return noteOns;
}

using MidiPlayerConductor = ProductFixture;

TEST_F(MidiPlayerConductor, ACaesuraPausesThePlayerUntilContinue)
{
    Show().LoadSong("1");
    Show().Seek(kBarBeforeCaesura);
    TakeMessages();
    TakeEvents();
    const int64_t start = Now();
    Show().Play();
    Advance(3 * kSecond);

    EXPECT_TRUE(Show().GetIsPaused());
    const Events events = TakeEvents();
    EXPECT_TRUE(Has(events, GuiEventKind::Caesura, static_cast<int>(kCaesura)));
    EXPECT_TRUE(Has(events, GuiEventKind::PlaybackPaused, 0));
    const Messages beforeContinue = TakeMessages();
    const int64_t caesuraTime = ClockTime(start, 48);
    for (const auto& noteOn : NoteOns(beforeContinue))
        EXPECT_LT(noteOn.time, caesuraTime) << Hex(noteOn) << " at or after the caesura";
    // Controller 7B (123) is all notes off. It may come up to one clock early, because the output
    // stops after the buffer that ends at the caesura, and that buffer starts a clock before it.
    EXPECT_TRUE(std::any_of(beforeContinue.begin(), beforeContinue.end(),
                            [&](const auto& m) { return Hex(m) == "B1 7B 00" && m.time >= caesuraTime - kClock; }))
        << "all notes off at the stop";

    const int64_t resumed = Now();
    Show().Continue();
    // No time passes here: the note at the caesura has to be due at the very moment of Continue,
    // not a clock later.
    Advance(0);
    const Messages resumedNotes = NoteOns(TakeMessages());
    ASSERT_FALSE(resumedNotes.empty());
    EXPECT_EQ(resumedNotes.front().time, resumed);
    EXPECT_EQ(Hex(resumedNotes.front()), "91 43 5A") << "the caesura's own note";
}

TEST_F(MidiPlayerConductor, PlayWaitsForTheConductorsBeatWhichReleasesOneClick)
{
    LearnConductBeat();
    Show().LoadSong("2");
    TakeMessages();
    TakeEvents();
    Show().Play();
    EXPECT_TRUE(HasStatus(TakeEvents(), "PickupBeat"));
    Advance(5 * kSecond);
    EXPECT_TRUE(NoteOns(TakeMessages()).empty());
    EXPECT_TRUE(Player().GetMidiClock().GetPlaybackIsArmed());
    EXPECT_TRUE(Player().IsWaitingForConductor());

    const int64_t beat = Now();
    PressConductBeat();
    EXPECT_TRUE(HasStatus(TakeEvents(), "ClearPickupBeat"));
    Advance(2 * kSecond);
    const Messages noteOns = NoteOns(TakeMessages());
    // The piano note and the drum stroke of bar 1. Bar 2 starts 96 clocks in, so a third note
    // would mean that the output ran on past its click of 24.
    ASSERT_EQ(noteOns.size(), 2u);
    EXPECT_EQ(noteOns[0].time, beat);
    // 24 clocks from tick 0, and no further without the next beat.
    EXPECT_EQ(Player().GetMidiOutput().GetTickIndex(), 23u * 40);
    EXPECT_FALSE(Player().IsWaitingForConductor());
}

// The first beat plays its click at the armed tempo (120); each later beat spaces its
// clicks by the time since the beat before: 0.6 s is 100 beats per minute, a clock every
// 25 ms instead of every 20.8.
TEST_F(MidiPlayerConductor, TheConductBeatsSetTheSpacingOfTheirClicks)
{
    LearnConductBeat();
    Show().LoadSong("2");
    Show().Play();
    PressConductBeat();
    // 24 clocks at 120 beats a minute take 500 ms, so the first click is over and the output is
    // held at clock 23 when the second beat comes.
    Advance(600 * kMillisecond);
    TakeEvents();
    PressConductBeat();
    // The second beat releases clocks 24 to 47, clock n at (n - 24) * 25 ms after it: clock 36 at
    // 300 ms, clock 47 at 575 ms. The rows one nanosecond earlier catch a clock that comes too
    // soon; the last row shows the output holding at 47 without a third beat.
    const struct {
        int64_t after; // since the second beat
        uint32_t clock; // the last one played
    } rows[] = {{0, 24}, {25 * kMillisecond - 1, 24}, {25 * kMillisecond, 25}, {300 * kMillisecond - 1, 35},
                {300 * kMillisecond, 36}, {575 * kMillisecond, 47}, {2 * kSecond, 47}};
    const int64_t beat = Now();
    for (const auto& row : rows) {
        Advance(beat + row.after - Now());
        EXPECT_EQ(Player().GetMidiOutput().GetTickIndex(), row.clock * 40) << row.after;
    }
    // The output's timing thread reports the tempo of the beat once it has taken it.
    EXPECT_TRUE(Has(TakeEvents(), GuiEventKind::StatusActualTempo, 100));
}

// A caesura met outside conductor mode makes the next Play run by itself, once.
TEST_F(MidiPlayerConductor, AfterACaesuraInAutopilotPlayRunsWithoutTheConductorOnce)
{
    LearnConductBeat();
    Show().LoadSong("1");
    // No Play has armed conductor mode yet, so landing on the caesura counts as meeting it in
    // autopilot. The first Play below uses that up and shows no PickupBeat; the Play after the
    // Stop has to wait for the beat again.
    Show().Seek(kCaesura);
    TakeEvents();
    TakeMessages();
    Show().Play();
    EXPECT_FALSE(HasStatus(TakeEvents(), "PickupBeat"));
    Advance(kSecond);
    EXPECT_FALSE(NoteOns(TakeMessages()).empty());

    Show().Stop();
    Show().Play();
    EXPECT_TRUE(HasStatus(TakeEvents(), "PickupBeat"));
}

TEST_F(MidiPlayerConductor, SeeksInConductorModeWaitForTheConductorAgain)
{
    std::vector<double> fullFrames;
    LearnConductBeat();
    Show().LoadSong("2");
    // After the load: the mix it sends seeks the stopped player to where it stands.
    Player().SetFullFrameTimeCodeCallback([&](double seconds) { fullFrames.push_back(seconds); });
    Show().Play();
    PressConductBeat();
    // Half of the 500 ms click, so the seek meets an output that is still running.
    Advance(250 * kMillisecond);
    TakeEvents();
    TakeMessages();

    Show().Seek(3840);
    EXPECT_TRUE(HasStatus(TakeEvents(), "PickupBeat"));
    EXPECT_TRUE(Player().GetOutputShouldRun()) << "armed again";
    // 3840 ticks are four beats of 960, which is 2 s at 120 beats a minute.
    EXPECT_EQ(fullFrames, std::vector<double>{2.0});
    Advance(kSecond);
    EXPECT_TRUE(NoteOns(TakeMessages()).empty());
    const int64_t beat = Now();
    PressConductBeat();
    Advance(100 * kMillisecond);
    const Messages noteOns = NoteOns(TakeMessages());
    ASSERT_FALSE(noteOns.empty());
    EXPECT_EQ(noteOns.front().time, beat) << "refilled from the seek's tick, whose bar starts a note";

    Show().Stop();
    TakeEvents();
    // A stopped player takes the seek without arming or asking for a beat, yet still reports the
    // new place: 7680 ticks, 4 s.
    Show().Seek(7680);
    EXPECT_FALSE(HasStatus(TakeEvents(), "PickupBeat"));
    EXPECT_FALSE(Player().GetOutputShouldRun());
    EXPECT_EQ(fullFrames, (std::vector<double>{2.0, 4.0}));
}

TEST_F(MidiPlayerConductor, TheConductBeatFollowsTheSourceAndTheLearnedCommand)
{
    EXPECT_FALSE(Player().GetHasConductBeat());
    LearnConductBeat();
    EXPECT_TRUE(Player().GetHasConductBeat());
    Show().UnsetMidiCommand(midi_commands::kConductBeat);
    Show().SetMidiSource(0);
    EXPECT_FALSE(Player().GetHasConductBeat());
    // 256 and -1 lie just outside what fits in a byte. Narrowed without a check they would turn
    // into 0 and 255, so the range has to be tested on the full value.
    EXPECT_THROW(Show().SetMidiSource(256), std::out_of_range);
    EXPECT_THROW(Show().SetMidiSource(-1), std::out_of_range);
}

} // namespace
