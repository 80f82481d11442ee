/*
 * Sets down the songs of the demo show as plain data: one builder function per song fills a
 * DemoSong, and DemoSongs gathers the results in a vector. Changes of tempo, meter, key, groove
 * and section are entries naming the bar where they start, while chords, melody and vocal run bar
 * by bar and have to cover the whole song. Nothing is checked here; a slip in a melody shows up
 * when ParseLine reads it for the score.
 */
#include "DemoSongs.h"

namespace demo_show {
namespace {

// A bright march that vamps on its opening bars, states its theme and slows down
// for a lyrical second half with the chorus humming along.
DemoSong Overture()
{
    DemoSong song;
    song.number = "1";
    song.title = "Overture";
    song.bars = 20;
    song.tempos = {{1, 120, "Allegro"}, {13, 96, "Andante"}};
    song.meters = {{1, 4}};
    song.keys = {{1, 0}};
    song.passages = {{1, Groove::Drive}, {13, Groove::Ballad}};
    song.sections = {{3, "A"}, {13, "B"}};
    // One entry for each of the 20 bars, since the score looks a chord up at index bar - 1. "F G"
    // in bar 19 gives each chord two of the four beats.
    song.chords = {"C", "C", "C", "Am", "F", "G", "C", "Am", "Dm", "G",
                   "C", "G7", "F", "C", "Dm", "G", "Em", "Am", "F G", "C"};
    song.melody = "rw | rw | E5q. D5e C5q G4q | A4q C5q E5h | F5q. E5e D5q C5q | D5q B4q G4h |"
                  " E5q. D5e C5q E5q | A5q G5q E5h | F5q. E5e D5q F5q | D5q. C5e B4h |"
                  " C5e D5e E5e G5e C6q G5q | F5q D5q B4q G4q | C5h. A4q | G4h E5h |"
                  " D5q. C5e D5q F5q | D5w | E5h. G5q | C5q. B4e A4q C5q | A4h B4h | C5w";
    song.vocal = "rw | rw | rw | rw | rw | rw | rw | rw | rw | rw | rw | rw |"
                 " F4w | E4w | F4w | B4w | B4w | E4w | F4h G4h | E4w";
    song.firstPage = 1;
    return song;
}

// A duet: the tune and the voice answer each other, then join in a waltz.
DemoSong TwoVoices()
{
    DemoSong song;
    song.number = "2";
    song.title = "Two Voices";
    song.bars = 20;
    song.tempos = {{1, 104, "Moderato"}};
    // From bar 9 on a bar holds 3 * 480 = 1440 ticks instead of 1920. The score prints a time
    // signature only at the start of a system, so a change belongs on an odd bar.
    song.meters = {{1, 4}, {9, 3}};
    song.keys = {{1, 1}};
    song.passages = {{1, Groove::Ballad}, {9, Groove::Waltz}};
    song.sections = {{5, "C"}, {9, "D"}};
    song.chords = {"G", "Em", "C", "D", "G", "Em", "Am D", "G", "G", "G",
                   "C", "C", "D", "D", "G", "Em", "C", "D", "G", "G"};
    song.melody = "B4q D5q G5q. F#5e | E5h. rq | rw | rh rq A4q | B4q. A4e G4q B4q | E5h B4h |"
                  " C5q E5q D5q F#5q | G5w | D5h B4q | G5h. | E5q D5q C5q | G5h E5q | F#5h A5q | D5h. |"
                  " B4q C5q D5q | E5h G5q | G5q. F#5e E5q | D5h A4q | D5h. | G5h.";
    // A silent bar must still fill its meter: "rw" in 4/4, but "rh." (960 + 480 ticks) in 3/4.
    song.vocal = "rw | rw | G4q C5q E5q. D5e | D5h A4h | rw | rw | A4q C5q B4q A4q | B4w |"
                 " rh. | rh. | rh. | rh. | D5h F#5q | A4h. | G4q A4q B4q | B4h E5q | E5q. D5e C5q |"
                 " A4h F#4q | B4h. | B4h.";
    song.firstPage = 3;
    return song;
}

// The overture's theme comes back and, for its last statement, the whole company
// sings it a whole tone higher.
DemoSong Finale()
{
    DemoSong song;
    song.number = "10";
    song.title = "Finale";
    song.bars = 20;
    song.tempos = {{1, 132, "Allegro con brio"}};
    song.meters = {{1, 4}};
    // The signature is drawn at the start of a system, so a key change also belongs on an odd bar.
    // Sharps stay written in the notes, as the parser knows nothing of the key.
    song.keys = {{1, 0}, {11, 2}};
    song.passages = {{1, Groove::Drive}};
    song.sections = {{3, "E"}, {11, "F"}};
    song.chords = {"C", "G7", "C", "Am", "F", "G", "C", "Am", "Dm", "A7",
                   "D", "Bm", "G", "A", "D", "Bm", "Em A", "A7", "D", "D"};
    song.melody = "G4e G4e C5q E5q G5q | F5q. D5e B4h | E5q. D5e C5q G4q | A4q C5q E5h |"
                  " F5q. E5e D5q C5q | D5q B4q G4h | E5q. D5e C5q E5q | A5q G5q E5h | F5q. E5e D5q F5q |"
                  " A4q C#5q E5q G5q | F#5q. E5e D5q A4q | B4q D5q F#5h | G5q. F#5e E5q D5q |"
                  " E5q C#5q A4h | F#5q. E5e D5q F#5q | B5q A5q F#5h | G5q. F#5e E5q G5q |"
                  " E5q. D5e C#5h | D5e E5e F#5e G5e A5h | D6w";
    song.vocal = "rw | rw | rw | rw | rw | rw | rw | rw | rw | rw |"
                 " F#4q. E4e D4q A3q | B3q D4q F#4h | G4q. F#4e E4q D4q | E4q C#4q A3h |"
                 " F#4q. E4e D4q F#4q | B4q A4q F#4h | G4q. F#4e E4q G4q | E4q. D4e C#4h |"
                 " D4e E4e F#4e G4e A4h | D5w";
    song.firstPage = 5;
    return song;
}

} // namespace

std::vector<DemoSong> DemoSongs()
{
    return {Overture(), TwoVoices(), Finale()};
}

} // namespace demo_show
