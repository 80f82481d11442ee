#pragma once

#include "Chord.h"
#include "NoteTrack.h"
#include "SongBars.h"

#include <cstdint>
#include <string>
#include <vector>

namespace demo_show {

// Plays the band's accompaniment of one bar: chords on the keys (the melody
// track's left hand), the bass and the drums, each groove from a fixed pattern.
class BarAccompaniment {
public:
    // chords: the bar's chord symbols as DemoSong::chords writes them.
    BarAccompaniment(const std::string& chords, const SongBars& bars, int bar, NoteTrack& keys, NoteTrack& bass,
                     NoteTrack& drums);

    void Crash(int velocity);
    // The last bar: everyone holds the chord.
    void Ending();
    // fill: the drums lead into a new section with the bar's second half.
    void Drive(bool fill);
    void Ballad();
    // held: the bar goes on with the chord the bar before ended on.
    void Waltz(bool held);

private:
    const Chord& ChordAtBeat_(int beat) const;
    uint32_t Beat_(int beat) const;
    void PlayChord_(uint32_t tick, uint32_t length, const Chord& chord, int velocity);
    void Drum_(uint32_t tick, int key, int velocity);

    uint32_t start_;
    uint32_t length_;
    int beats_;
    uint32_t quarter_;
    std::vector<Chord> chords_;
    NoteTrack& keys_;
    NoteTrack& bass_;
    NoteTrack& drums_;
};

} // namespace demo_show
