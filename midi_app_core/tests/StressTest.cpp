/*
 * Drives one headless show from three threads for two seconds: one plays and refills output
 * buffers, one sends MIDI notifications and switches the playback mode, one seeks, loads songs and
 * changes tracks. The transport thread alone watches the clock and sets the shared flag that ends
 * the other two. Nothing is asserted about the resulting state; the calls only have to get through
 * each other.
 */
#include "MidiFlowFixture.h"
#include "TestThread.h"

#include "midi_harness/HeadlessMidiOutput.h"

#include "vell_core/CallbackDispatcher.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

constexpr std::chrono::seconds kRun{2};

// The output fills and plays buffers while the transport seeks, loads songs and sets
// the tracks, and the MIDI library reports beats and caesuras.
TEST(MidiFlowStress, FillsRaceSeeksSongLoadsAndMutes)
{
    MidiHeadlessShow show(kShowData, kLogData);
    HarnessMidiPlayer& player = show.GetPlayer();
    HarnessMidiShowControl& control = show.GetShowControl();
    player.LoadSong("1");
    const auto deadline = std::chrono::steady_clock::now() + kRun;
    std::atomic<bool> done{false};

    // Priming after the last buffer keeps this thread filling for the whole run, even when a song
    // has played out.
    TestThread output("stress fill", [&] {
        HeadlessMidiOutput headless(control, {});
        while (!done) {
            if (headless.PlayNext() == HeadlessMidiOutput::Played::LastBuffer)
                headless.Prime();
        }
    });
    TestThread library("stress midi in", [&] {
        for (int round = 0; !done; ++round) {
            notify::callbackDispatcher.Notify(round % 2 ? notify::names::statusPulse : notify::names::hit_caesura,
                                              nullptr);
            // Rounds 0, 50, 100 arm playback and rounds 25, 75, 125 leave conductor mode, so the
            // two alternate every 25 notifications.
            if (round % 50 == 0)
                control.ArmPlayback();
            if (round % 50 == 25)
                control.SetConductorMode(false);
        }
    });
    TestThread transport("stress transport", [&] {
        // The fixed seed repeats the same ticks and tracks in each run; only the interleaving of
        // the threads differs.
        std::mt19937 random(11);
        std::uniform_int_distribution<uint32_t> tick(0, 30720);
        std::uniform_int_distribution<uint16_t> track(0, 15);
        for (int round = 0; std::chrono::steady_clock::now() < deadline; ++round) {
            switch (round % 8) {
            case 0: player.Seek(tick(random)); break;
            // Rounds 1, 9 and 17 load songs 1, 2 and 1: a multiple of three picks song 2.
            case 1: player.LoadSong(round % 3 ? "1" : "2"); break;
            case 2: control.SetTrackIsMuted(track(random), round % 5 < 3); break;
            case 3: control.SendAllNotesOffForMutedTracks(); break;
            case 4: control.SetUserProgramChange(track(random), static_cast<uint8_t>(round % 128)); break;
            case 5: control.FollowMidiProgramChanges(); break;
            case 6: control.SetMutedTracks({{1, round % 2 == 0}, {9, round % 3 == 0}}); break;
            case 7: player.NotifyNewChangeLog(); break;
            }
        }
        done = true;
    });
    // The transport is joined first because the other loops end only after it has set the flag.
    transport.Join();
    library.Join();
    output.Join();
}

} // namespace
