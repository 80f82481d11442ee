/*
 * Writes a small show to disk when the object is made and removes it when the object goes. The
 * constructor turns a table of voice tracks into songs that share one timeline, enters each song
 * in a change log, and saves both files into the temporary folder. Folder() gives the path to open
 * a player on, so the object must outlive that player.
 */
#pragma once

// A show for the mixer, written into a temporary folder: song "1" with the tracks 1
// "Piano" (program 0), 2 "Alto" (52) and 9 "Drum Kit" (0); song "2" with "Soprano" and
// "Alto" only; song "3" without voice tracks.
#include "vell_core/ChangeLog.h"
#include "vell_core/WriteShowData.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

class MixerShow {
public:
    MixerShow()
    {
        vell_midi::ShowDescription show;
        show.showName = "Mixer";
        CL::ChangeLog log;
        log.SetShowName("Mixer");
        const std::vector<std::vector<vell_midi::VoiceTrackDescription>> songs{
            {{1, "Piano", 0, false, {}}, {2, "Alto", 52, true, {}}, {9, "Drum Kit", 0, false, {}}},
            {{1, "Soprano", 0, true, {}}, {2, "Alto", 0, true, {}}},
            {},
        };
        // A song's number is its place in the table counted from 1, and the log gets an entry
        // under the same number.
        for (size_t i = 0; i < songs.size(); ++i) {
            const std::string number = std::to_string(i + 1);
            vell_midi::SongDescription song;
            song.number = number;
            song.title = "Song " + number;
            song.midiFile = "data/" + number + ".mid";
            // Four bars in all, 7680 / 4 = 1920 ticks each; the audio ends at the same tick.
            song.timeline.SetEndTickIndex(7680);
            song.timeline.SetAudioEndTickIndex(7680);
            song.timeline.GetMeters() = {TL::Meter(0, 4, 2)};
            song.timeline.GetTempos() = {TL::Tempo(0, 120)};
            song.voiceTracks = songs[i];
            show.songs.push_back(song);
            log.AddSongLog(number);
        }
        vell_midi::WriteShowData(FilePath("Mixer.showdata"), show);
        log.Save(FilePath("Mixer-1.0.logdata"));
    }

    QString Folder() const { return root_.path(); }

private:
    std::string FilePath(const char* name) const { return QDir(root_.path()).filePath(name).toStdString(); }

    QTemporaryDir root_;
};
