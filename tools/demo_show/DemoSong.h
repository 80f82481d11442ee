#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo_show {

// How the band accompanies a passage of a song.
enum class Groove {
    Drive,  // bass on every beat, chords off the beat, kit with eighth-note hats
    Ballad, // held chords, bass in half notes, side stick
    Waltz,  // oom-pah-pah in 3/4
};

// One song of the demo show as written down by its composer: the bar structure,
// the harmony bar by bar and the two lines that are sung or played as tunes.
// Bars are counted from 1.
struct DemoSong {
    // The score prints two bars on a system and five systems on a page.
    static constexpr int kBarsPerSystem = 2;
    static constexpr int kSystemsPerPage = 5;
    static constexpr int kBarsPerPage = kBarsPerSystem * kSystemsPerPage;
    static constexpr uint32_t kTicksPerQuarter = 480;

    struct Tempo {
        int bar;
        double bpm;
        std::string mark;
    };
    // Meters are all in quarter notes.
    struct Meter {
        int bar;
        int beats;
    };
    struct Key {
        int bar;
        int sharps;
    };
    struct Passage {
        int bar;
        Groove groove;
    };
    // A rehearsal letter printed in the score and marked in the change log.
    struct Section {
        int bar;
        std::string letter;
    };

    std::string number;
    std::string title;
    int bars = 0;
    std::vector<Tempo> tempos;
    std::vector<Meter> meters;
    std::vector<Key> keys;
    std::vector<Passage> passages;
    std::vector<Section> sections;
    // One entry a bar; two chords share the bar evenly ("Am D").
    std::vector<std::string> chords;
    // Notes such as "F#5q." (pitch, octave, w/h/q/e, an optional dot) or rests
    // such as "rh", bars separated by '|'.
    std::string melody;
    std::string vocal;
    // The printed page number of its first score page.
    int firstPage = 1;

    int Pages() const { return (bars + kBarsPerPage - 1) / kBarsPerPage; }
    // The key signature and the groove in force in the bar.
    int SharpsAt(int bar) const;
    Groove GrooveAt(int bar) const;
    // Whether something new starts at the bar: a rehearsal letter, a groove, a key
    // or a meter.
    bool StartsSection(int bar) const;
};

} // namespace demo_show
