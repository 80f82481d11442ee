#pragma once

#include "ProbeShowControl.h"
#include "TempFolder.h"

#include "harness/HeadlessShow.h"

#include "vell_core/ChangeLog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A show written into a temporary folder: songs of 960 ticks per quarter, by default in
// 4/4 at 120 bpm (a bar is 3840 ticks, a step 40), with the change log a test fills in;
// opened headless with the first song loaded, or written for a facade to open. OSC
// events may go to the network "lx".
class TestShow {
public:
    struct Song {
        std::string number;
        uint32_t start = 0;
        uint32_t end = 23040;
        std::vector<TL::PageNum> pages{};
        std::vector<TL::BarsBeats> bars{}; // written bars; none: the grid of the meter
        std::vector<TL::Tempo> tempos{};   // none: 120 bpm from the start
        std::vector<TL::Meter> meters{};   // none: 4/4 from the start
    };

    // One song "1" from 0 to 23040.
    TestShow();
    explicit TestShow(std::vector<Song> songs);
    ~TestShow();

    // The song's log, to fill before Open.
    CL::SongLog& Log(const std::string& number) { return log_.AddSongLog(number); }
    HeadlessShow& Open(const HeadlessShow::PlayerFactory& makePlayer = {});
    // Writes the show data and the change log "Test-1.0.logdata"; returns the folder.
    std::string Write();

    HeadlessShow& Show() { return *show_; }
    SteppingPlayer& Player() { return show_->GetPlayer(); }
    HarnessGuiUpdate& Feed() { return show_->GetFeed(); }
    // A second flow control over the player's song, loaded and reset.
    std::unique_ptr<ProbeShowControl> MakeProbe();
    // Steps until the outcome is not Advanced (or the step limit), returning every report.
    std::vector<SteppingPlayer::Report> PlayUntilStopped(int maxSteps = 10000);

private:
    TempFolder folder_;
    std::vector<Song> songs_;
    CL::ChangeLog log_;
    std::unique_ptr<HeadlessShow> show_;
};
