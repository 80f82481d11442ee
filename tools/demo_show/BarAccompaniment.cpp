/*
 * Writes one bar of chords, bass and drums into three tracks owned by the caller. The constructor
 * takes the bar's position and length from SongBars and splits its chord text; the caller then
 * picks one groove or the ending, and may add a crash. The grooves find the chord for a beat with
 * ChordAtBeat_ and place notes through the small helpers. No state passes from bar to bar, so what
 * depends on a neighbouring bar comes in as an argument.
 */
#include "BarAccompaniment.h"

#include <algorithm>

namespace demo_show {
namespace {

// General MIDI drum keys.
constexpr int kKick = 36;
constexpr int kSideStick = 37;
constexpr int kSnare = 38;
constexpr int kClosedHat = 42;
constexpr int kPedalHat = 44;
constexpr int kCrash = 49;
constexpr int kRide = 51;
constexpr uint32_t kDrumLength = 60;

// Chord tones in close position from E3 up, below every tune note.
std::vector<int> Voicing(const Chord& chord)
{
    // Each pitch class lands once between 52 and 63. C major, 0 4 7, becomes 60, 52, 55 and is
    // sorted to 52, 55, 60. Adding 12 keeps the remainder from going negative.
    std::vector<int> pitches;
    for (int pitchClass : chord.PitchClasses())
        pitches.push_back(52 + (pitchClass - 4 + 12) % 12);
    std::sort(pitches.begin(), pitches.end());
    return pitches;
}

// The chord's root from E2 up.
int BassRoot(const Chord& chord)
{
    // Roots lie between 40 and 51: E gives 40, C gives 48.
    return 40 + (chord.Root() - 4 + 12) % 12;
}

} // namespace

// ChordsOfBar throws on a bar without chords, so chords_ always has a first entry for the methods
// below.
BarAccompaniment::BarAccompaniment(const std::string& chords, const SongBars& bars, int bar, NoteTrack& keys,
                                   NoteTrack& bass, NoteTrack& drums)
    : start_(bars.Start(bar)), length_(bars.Length(bar)), beats_(bars.Beats(bar)), quarter_(bars.TicksPerQuarter()),
      chords_(ChordsOfBar(chords)), keys_(keys), bass_(bass), drums_(drums)
{
}

void BarAccompaniment::Crash(int velocity)
{
    Drum_(start_, kCrash, velocity);
}

void BarAccompaniment::Ending()
{
    // Bass and chord stop 60 ticks before the bar ends; only the bar's first chord is used.
    bass_.Note(start_, length_ - 60, BassRoot(chords_.front()), 96);
    PlayChord_(start_, length_ - 60, chords_.front(), 64);
    Drum_(start_, kCrash, 100);
    Drum_(start_, kKick, 100);
}

// The pattern is laid out for four beats: kicks and snares go to fixed beats, whatever beats_
// says.
void BarAccompaniment::Drive(bool fill)
{
    // Root, fifth, octave, fifth under chords off the beat.
    static constexpr int kBassSteps[4] = {0, 7, 12, 7};
    for (int beat = 0; beat < beats_; ++beat) {
        const Chord& chord = ChordAtBeat_(beat);
        // Over a C chord the four beats give 48, 55, 60, 55.
        bass_.Note(Beat_(beat), 400, BassRoot(chord) + kBassSteps[beat % 4], beat % 2 == 0 ? 92 : 84);
        if (beat % 2 == 1)
            PlayChord_(Beat_(beat), 180, chord, 56);
    }
    const uint32_t eighth = quarter_ / 2;
    for (int step = 0; step < beats_ * 2; ++step) {
        const uint32_t tick = start_ + static_cast<uint32_t>(step) * eighth;
        // The fill replaces the hi-hat in the second half and grows louder: with four beats, steps
        // 4 to 7 have velocities 64, 74, 84 and 94.
        if (fill && step >= beats_)
            Drum_(tick, kSnare, 64 + (step - beats_) * 10);
        else
            Drum_(tick, kClosedHat, step % 2 == 0 ? 72 : 52);
    }
    Drum_(Beat_(0), kKick, 100);
    Drum_(start_ + 3 * eighth, kKick, 70);
    Drum_(Beat_(2), kKick, 90);
    Drum_(Beat_(1), kSnare, 92);
    // A fill already strikes the snare on this beat.
    if (!fill)
        Drum_(Beat_(3), kSnare, 92);
}

void BarAccompaniment::Ballad()
{
    const uint32_t span = length_ / static_cast<uint32_t>(chords_.size());
    for (int beat = 0; beat < beats_; beat += 2) {
        const Chord& chord = ChordAtBeat_(beat);
        // Addresses are compared, not symbols: "C C" counts as two chords and is struck twice.
        // With a single chord, beat 2 keeps it sounding and moves the bass up to the fifth.
        // Changes are noticed only on every second beat.
        const bool newChord = beat == 0 || &chord != &ChordAtBeat_(beat - 2);
        bass_.Note(Beat_(beat), 2 * quarter_ - 60, BassRoot(chord) + (newChord ? 0 : 7), 84);
        if (newChord)
            PlayChord_(Beat_(beat), span - 30, chord, 50);
    }
    Drum_(Beat_(0), kKick, 86);
    Drum_(Beat_(2), kKick, 68);
    for (int beat = 0; beat < beats_; ++beat)
        Drum_(Beat_(beat), beat % 2 == 1 ? kSideStick : kClosedHat, beat % 2 == 1 ? 64 : 44);
}

void BarAccompaniment::Waltz(bool held)
{
    // On a held chord the bass swaps to the fifth below, the old oom-pah way.
    bass_.Note(Beat_(0), quarter_ - 40, BassRoot(chords_.front()) - (held ? 5 : 0), 88);
    Drum_(Beat_(0), kKick, 84);
    for (int beat = 0; beat < beats_; ++beat) {
        Drum_(Beat_(beat), kRide, beat == 0 ? 52 : 44);
        if (beat > 0) {
            PlayChord_(Beat_(beat), 300, ChordAtBeat_(beat), 52);
            Drum_(Beat_(beat), kPedalHat, 50);
        }
    }
}

const Chord& BarAccompaniment::ChordAtBeat_(int beat) const
{
    // Multiplying before dividing shares out the beats: two chords over four beats give 0, 0, 1,
    // 1, over three beats 0, 0, 1. The beat must be below beats_ to stay inside the list.
    return chords_[static_cast<size_t>(beat) * chords_.size() / static_cast<size_t>(beats_)];
}

uint32_t BarAccompaniment::Beat_(int beat) const
{
    return start_ + static_cast<uint32_t>(beat) * quarter_;
}

void BarAccompaniment::PlayChord_(uint32_t tick, uint32_t length, const Chord& chord, int velocity)
{
    for (int pitch : Voicing(chord))
        keys_.Note(tick, length, pitch, velocity);
}

void BarAccompaniment::Drum_(uint32_t tick, int key, int velocity)
{
    drums_.Note(tick, kDrumLength, key, velocity);
}

} // namespace demo_show
