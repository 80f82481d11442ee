#pragma once

// A small show written into a temporary folder, for the cases the demo show lacks: songs
// of 960 ticks a quarter in 4/4 at 120 bpm, with their own lengths, audio ends and
// written bars and beats, and an empty change log.
#include "vell_core/ChangeLog.h"
#include "vell_core/WriteShowData.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

class WrittenShow {
public:
    struct Song {
        std::string number;
        uint32_t start = 0;
        uint32_t end = 7680;
        uint32_t audioEnd = 7680;
        std::vector<TL::BarsBeats> bars{}; // none: the grid of the meter
        // Where the timeline begins when the song starts later than it (-1: at the start).
        int64_t timelineStart = -1;
    };

    explicit WrittenShow(const std::vector<Song>& songs)
    {
        vell_midi::ShowDescription show;
        show.showName = "Written";
        CL::ChangeLog log;
        log.SetShowName("Written");
        for (const Song& song : songs) {
            vell_midi::SongDescription description;
            description.number = song.number;
            description.title = "Song " + song.number;
            description.startTick = song.start;
            description.midiFile = "data/" + song.number + ".mid";
            const uint32_t timelineStart = song.timelineStart < 0 ? song.start : static_cast<uint32_t>(song.timelineStart);
            description.timeline.SetStartTickIndex(timelineStart);
            description.timeline.SetEndTickIndex(song.end);
            description.timeline.SetAudioStartTickIndex(song.start);
            description.timeline.SetAudioEndTickIndex(song.audioEnd);
            description.timeline.GetMeters() = {TL::Meter(timelineStart, 4, 2)};
            description.timeline.GetTempos() = {TL::Tempo(timelineStart, 120)};
            for (const TL::BarsBeats& bar : song.bars)
                description.timeline.GetBarsBeats().push_back(bar);
            description.voiceTracks.push_back({});
            show.songs.push_back(description);
            log.AddSongLog(song.number);
        }
        vell_midi::WriteShowData(FilePath("Written.showdata"), show);
        log.Save(FilePath("Written-1.0.logdata"));
    }

    QString Folder() const { return root_.path(); }

private:
    std::string FilePath(const char* name) const { return QDir(root_.path()).filePath(name).toStdString(); }

    QTemporaryDir root_;
};
