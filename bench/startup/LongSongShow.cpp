// Writes a show of one long song into a folder: the given number of beats in 4/4 at the
// given tempo, 960 ticks a quarter, its bars and beats left to the reader to make from
// the meter, and an empty change log.
//   long_song_show FOLDER BEATS BPM
#include "vell_core/ChangeLog.h"
#include "vell_core/WriteShowData.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: long_song_show FOLDER BEATS BPM\n");
        return 2;
    }
    try {
        const std::string folder = argv[1];
        const uint32_t beats = static_cast<uint32_t>(std::stoul(argv[2]));
        const double bpm = std::stod(argv[3]);
        const std::string name = "Long Song";
        vell_midi::ShowDescription show;
        show.showName = name;
        vell_midi::SongDescription song;
        song.number = "1";
        song.title = std::to_string(beats) + " beats";
        song.midiFile = "data/1.mid";
        song.timeline.SetStartTickIndex(0);
        song.timeline.SetEndTickIndex(beats * uint32_t{960});
        song.timeline.SetAudioStartTickIndex(0);
        song.timeline.SetAudioEndTickIndex(beats * uint32_t{960});
        song.timeline.GetMeters() = {TL::Meter(0, 4, 2)};
        song.timeline.GetTempos() = {TL::Tempo(0, bpm)};
        song.voiceTracks.push_back({});
        show.songs.push_back(song);
        vell_midi::WriteShowData(folder + "/" + name + ".showdata", show);
        CL::ChangeLog log;
        log.SetShowName(name);
        log.AddSongLog(song.number);
        log.Save(folder + "/" + name + "-1.0.logdata");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "long_song_show: %s\n", e.what());
        return 1;
    }
}
