// What the MIDI player plays: attacca, tempo scale, transposition and the track controls.
#include "ProductFixture.h"

#include "midi_app_core/MidiPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<vell_midi::Recorder::Message>;
using notify::GuiEventKind;

// The prefix has to stand at the start of the hex text: "91" takes the note-ons of channel 1 at
// any pitch, "91 3C 5A" one exact message. The order is kept, so front() and back() are the first
// and last in time.
Messages Matching(const Messages& messages, const std::string& hexPrefix)
{
    Messages found;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(found),
                 [&](const auto& message) { return Hex(message).rfind(hexPrefix, 0) == 0; });
    return found;
}

class MidiPlayerMusic : public ProductFixture {
protected:
    // Song "2" from its start; the piano note of bar n (channel 1) starts at 2n s, the
    // drum stroke with it ends after 120 ticks.
    int64_t PlaySong2()
    {
        Show().LoadSong("2");
        TakeMessages();
        TakeEvents();
        const int64_t start = Now();
        Show().Play();
        return start;
    }
};

TEST_F(MidiPlayerMusic, AnAttaccaSongRunsIntoTheNextAtTheNextClock)
{
    Show().LoadSong("1");
    Show().Seek(28800); // 48 clocks before its end
    TakeMessages();
    TakeEvents();
    const int64_t start = Now();
    Show().Play();
    // Song 1 ends after 1 s; the other 2 s play into song 2 without reaching its end, so no stop
    // is due.
    Advance(3 * kSecond);

    EXPECT_EQ(Show().GetCurrentSongNumber(), "2");
    EXPECT_TRUE(Show().GetIsPlaying());
    const Messages messages = TakeMessages();
    const Messages firstOfSong2 = Matching(messages, "91 3C 5A");
    ASSERT_FALSE(firstOfSong2.empty());
    EXPECT_EQ(firstOfSong2.front().time, ClockTime(start, 48));
    EXPECT_EQ(Matching(messages, "82 45 00").back().time, ClockTime(start, 48)) << "song 1's last note ends with it";
    int loaded = 0;
    for (const RecordingGuiObserver::Event& event : TakeEvents()) {
        // The comparison adds 1 for a load of song 2, so a second load at the join would show in
        // the count.
        loaded += event.kind == GuiEventKind::SongLoaded && event.text == "2";
        EXPECT_NE(event.kind, GuiEventKind::PlaybackStopped);
    }
    EXPECT_EQ(loaded, 1);
}

TEST_F(MidiPlayerMusic, ATempoScaleReachesTheRunningClock)
{
    const int64_t start = PlaySong2();
    // Inside bar 2, which began at the old tempo. Its remaining 1.5 s shrink to 1 s, so bar 3
    // starts near 3.5 s and bar 4 near 4.83 s, both within the next 5 s.
    Advance(2500 * kMillisecond);
    Player().SetTempoScale(1.5);
    Advance(5 * kSecond);
    const Messages messages = TakeMessages();
    const Messages piano = Matching(messages, "91 3C 5A");
    ASSERT_EQ(piano.size(), 4u);
    EXPECT_EQ(piano[1].time - start, 2 * kSecond);
    // Bars 3 and 4 both come after the change: 3840 ticks at 1.5 times the tempo.
    EXPECT_NEAR(static_cast<double>(piano[3].time - piano[2].time), 2.0 * kSecond / 1.5, 1000.0);
    const Messages drumEnds = Matching(messages, "89 24 00");
    ASSERT_EQ(drumEnds.size(), 4u);
    EXPECT_NEAR(static_cast<double>(drumEnds[3].time - piano[3].time), 3 * kClock / 1.5, 1000.0);
}

TEST_F(MidiPlayerMusic, ATranspositionMovesTheNextNotes)
{
    PlaySong2();
    // The piano note of bar 2 sounds from 2 s to 3 s, so the change falls in the middle of it. Its
    // note-off must keep the old pitch 3C, or the note would hang; bar 3, at 4 s, plays 3E, two
    // semitones up.
    Advance(2500 * kMillisecond);
    TakeMessages();
    Player().SetTransposition(2);
    Advance(2 * kSecond);
    const Messages messages = TakeMessages();
    EXPECT_EQ(Matching(messages, "81 3C 00").size(), 1u) << "the sounding note ends as it began";
    EXPECT_EQ(Matching(messages, "91 3E 5A").size(), 1u);
    EXPECT_EQ(Matching(messages, "99 24 64").size(), 1u) << "drums are not transposed";
}

TEST_F(MidiPlayerMusic, TrackControlsGoOutOnTheTracksChannels)
{
    Show().LoadSong("2");
    TakeMessages();
    Player().SetTrackVolume(1, 100);
    Player().SetTrackPan(2, 30);
    Player().SetTrackProgramId(9, 5);
    Player().SetAllTracksVolume({{2, 90}, {9, 80}});
    std::vector<std::string> sent;
    for (const auto& message : TakeMessages())
        sent.push_back(Hex(message));
    // Track n goes out on channel n, with the values in hex: volume 100 is 64 on controller 07,
    // pan 30 is 1E on controller 0A.
    for (const char* expected : {"B1 07 64", "B2 0A 1E", "C9 05", "B2 07 5A", "B9 07 50"})
        EXPECT_NE(std::find(sent.begin(), sent.end(), expected), sent.end()) << expected;
}

TEST_F(MidiPlayerMusic, MutingATrackSilencesItForTheRestOfTheSong)
{
    PlaySong2();
    Advance(500 * kMillisecond);
    TakeMessages();
    Player().SetTrackIsMuted(1, true);
    // Time has not moved since the mute, so the note-off is sent by the call itself and not at the
    // note's written end at 1 s.
    EXPECT_EQ(Matching(TakeMessages(), "81 3C 00").size(), 1u);
    // This runs to 6.5 s, past the starts of bars 2, 3 and 4 at 2, 4 and 6 s: three drum strokes,
    // and no piano note.
    Advance(6 * kSecond);
    const Messages later = TakeMessages();
    EXPECT_TRUE(Matching(later, "91").empty());
    EXPECT_EQ(Matching(later, "99 24 64").size(), 3u);
}

} // namespace
