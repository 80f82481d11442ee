#pragma once

// A show for the metronome click, written into a folder with the change log a test
// gives it. Song "1": 16 bars of 4/4 at 120 quarter notes a minute, 480 ticks per
// quarter note. Song "2": 8 bars of 6/8 at the same tempo, whose meter clicks every 36
// MIDI clocks, on the dotted quarters its bars and beats give. The only track of each,
// "Drums" on channel 10, plays no note.
#include "vell_core/ChangeLog.h"
#include "vell_core/ShowDescription.h"
#include "vell_core/WriteShowData.h"

#include <cstdint>
#include <string>

namespace click_show {

constexpr uint16_t kTicksPerQuarter = 480;
constexpr uint32_t kBar = 4 * kTicksPerQuarter;
constexpr uint32_t kCompoundBar = 3 * kTicksPerQuarter;
constexpr uint16_t kDrumTrack = 9;

// The change log with both songs' logs, each empty.
inline CL::ChangeLog EmptyLog()
{
    CL::ChangeLog log;
    log.SetShowName("Click");
    log.AddSongLog("1");
    log.AddSongLog("2");
    return log;
}

inline void Write(const std::string& folder, CL::ChangeLog log = EmptyLog())
{
    vell_midi::ShowDescription show;
    show.showName = "Click";
    const auto song = [](const char* number, uint32_t end, TL::Meter meter) {
        vell_midi::SongDescription song;
        song.number = number;
        song.title = std::string("Click ") + number;
        song.ticksPerQuarter = kTicksPerQuarter;
        song.midiFile = std::string("data/") + number + ".mid";
        song.timeline.SetEndTickIndex(end);
        song.timeline.SetAudioEndTickIndex(end);
        song.timeline.GetTempos() = {TL::Tempo(0, 120)};
        song.timeline.GetMeters() = {meter};
        song.voiceTracks.push_back({kDrumTrack, "Drums", 0, false, {}});
        return song;
    };
    show.songs.push_back(song("1", 16 * kBar, TL::Meter(0, 4, 2)));
    vell_midi::SongDescription compound = song("2", 8 * kCompoundBar, TL::Meter(0, 6, 3, 36));
    for (uint32_t bar = 0; bar < 8; ++bar) {
        for (int beat = 1; beat <= 2; ++beat) {
            const uint32_t tick = bar * kCompoundBar + static_cast<uint32_t>(beat - 1) * kCompoundBar / 2;
            compound.timeline.GetBarsBeats().push_back(TL::BarsBeats(tick, std::to_string(bar + 1), beat));
        }
    }
    show.songs.push_back(compound);
    vell_midi::WriteShowData(folder + "/Click.showdata", show);
    log.Save(folder + "/Click-1.0.logdata");
}

} // namespace click_show
