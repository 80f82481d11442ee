/*
 * Runs two threads against the same player or flow control, to bring out deadlocks, crashes and
 * lost events. One thread steps the output or triggers OSC while the other seeks, reloads or swaps
 * callbacks. The first test passes by finishing; the second also counts the events that arrived.
 */
#include "TestShow.h"
#include "TestThread.h"

#include "harness/RecordingOscCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace {

constexpr int kRounds = 400;

// Song "1" with every kind of flow event; song "2" follows it.
void FillFlowEvents(TestShow& show)
{
    CL::SongLog& log = show.Log("1");
    log.Add(CL::Vamp(1920, 3840, 0));
    log.Add(CL::Cut(5760, 7680));
    log.Add(CL::Repeat(7680, 9600, 2));
    log.Add(CL::Fermata(11520, 12480));
    log.Add(CL::Caesura(17280));
    log.Add(CL::Marker(960, "A"));
    log.Add(CL::Marker(15360, "B"));
    // Ticks 0, 500 and so on up to 23000 give 47 events, the number the last test counts on.
    for (uint32_t tick = 0; tick < 23040; tick += 500)
        log.Add(CL::Osc(tick, CL::OscProperties("/cue", "lx")));
}

TEST(Stress, TransportRacesTheOutputStep)
{
    TestShow show({{"1"}, {"2", 0, 7680}});
    FillFlowEvents(show);
    show.Open();
    SteppingPlayer& player = show.Player();
    player.Play();

    std::atomic<bool> transportDone{false};
    // Steps for as long as the transport runs, so that every transport call meets a step.
    TestThread output("stress output", [&] {
        // Runs at least kRounds steps and goes on until the other thread is done. The flag is
        // atomic because one thread writes it while the other reads it.
        for (int round = 0; round < kRounds || !transportDone; ++round) {
            const SteppingPlayer::Report report = show.Show().Step();
            if (report.outcome != SteppingPlayer::Report::Outcome::Advanced)
                player.Play(); // on past a caesura, or into the next song
        }
    });
    TestThread transport("stress transport", [&] {
        // The fixed seed repeats the same seek targets in each run, though the interleaving of the
        // threads still varies.
        std::mt19937 random(7);
        std::uniform_int_distribution<uint32_t> tick(0, 23040);
        for (int round = 0; round < kRounds; ++round) {
            switch (round % 5) {
            case 0: player.Seek(tick(random)); break;
            case 1: player.Continue(); break;
            case 2: player.SeekRight(); break;
            case 3: player.NotifyNewChangeLog(); break;
            // Replaces the callback while the output thread may be handing events to it.
            case 4: player.GetShowControl().SetOscCallback(std::make_shared<RecordingOscCallback>()); break;
            }
        }
        transportDone = true;
    });
    transport.Join();
    output.Join();
}

TEST(Stress, ReloadsRaceTheOscTrigger)
{
    TestShow show;
    FillFlowEvents(show);
    show.Open();
    auto probe = show.MakeProbe();
    const auto osc = std::make_shared<RecordingOscCallback>();
    // Installed before the threads start, so the recorder gets every trigger.
    probe->SetOscCallback(osc);

    TestThread output("stress osc", [&] {
        for (int round = 0; round < kRounds; ++round)
            probe->TriggerOsc_(0, 23040, 0);
    });
    TestThread reload("stress reload", [&] {
        for (int round = 0; round < kRounds; ++round)
            probe->NotifyNewChangeLog();
    });
    reload.Join();
    output.Join();
    // 400 rounds of 47 events make 18800. A reload in the middle of a trigger may neither drop an
    // event nor repeat one.
    EXPECT_EQ(osc->Take().size(), static_cast<size_t>(kRounds) * 47);
}

} // namespace
