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
#include <utility>
#include <vector>

namespace click_show {

constexpr uint16_t kTicksPerQuarter = 480;
constexpr uint32_t kBar = 4 * kTicksPerQuarter;
constexpr uint32_t kCompoundBar = 3 * kTicksPerQuarter;
constexpr uint16_t kDrumTrack = 9;

// The change log with an empty log for each song number.
inline CL::ChangeLog EmptyLog(const std::vector<std::string>& songs = {"1", "2"})
{
    CL::ChangeLog log;
    log.SetShowName("Click");
    for (const std::string& song : songs)
        log.AddSongLog(song);
    return log;
}

// A song of the show, ending at end, with its meter and tempos, whose only track plays no note.
inline vell_midi::SongDescription Song(const std::string& number, uint32_t end, TL::Meter meter,
                                       const std::vector<TL::Tempo>& tempos = {TL::Tempo(0, 120)})
{
    vell_midi::SongDescription song;
    song.number = number;
    song.title = "Click " + number;
    song.ticksPerQuarter = kTicksPerQuarter;
    song.midiFile = "data/" + number + ".mid";
    song.timeline.SetEndTickIndex(end);
    song.timeline.SetAudioEndTickIndex(end);
    for (const TL::Tempo& tempo : tempos)
        song.timeline.GetTempos().push_back(tempo);
    song.timeline.GetMeters() = {meter};
    song.voiceTracks.push_back({kDrumTrack, "Drums", 0, false, {}});
    return song;
}

// The show "Click" with these songs and the change log.
inline void WriteSongs(const std::string& folder, const std::vector<vell_midi::SongDescription>& songs,
                       CL::ChangeLog log)
{
    vell_midi::ShowDescription show;
    show.showName = "Click";
    show.songs = songs;
    vell_midi::WriteShowData(folder + "/Click.showdata", show);
    log.Save(folder + "/Click-1.0.logdata");
}

inline void Write(const std::string& folder, CL::ChangeLog log = EmptyLog())
{
    vell_midi::SongDescription compound = Song("2", 8 * kCompoundBar, TL::Meter(0, 6, 3, 36));
    for (uint32_t bar = 0; bar < 8; ++bar) {
        for (int beat = 1; beat <= 2; ++beat) {
            const uint32_t tick = bar * kCompoundBar + static_cast<uint32_t>(beat - 1) * kCompoundBar / 2;
            compound.timeline.GetBarsBeats().push_back(TL::BarsBeats(tick, std::to_string(bar + 1), beat));
        }
    }
    WriteSongs(folder, {Song("1", 16 * kBar, TL::Meter(0, 4, 2)), compound}, std::move(log));
}

} // namespace click_show
