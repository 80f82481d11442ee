/*
 * Turns a DemoSong into a SongDescription: four tracks of notes and a timeline. ArrangeSong first
 * plays the written melody and vocal lines into their tracks, then lets Accompany add chords, bass
 * and drums bar by bar, and collects the events at the end. The piano track receives both the
 * melody and the chords. All positions are ticks taken from the same SongBars, which keeps the
 * notes and the timeline aligned.
 */
#include "ArrangeSong.h"

#include "BarAccompaniment.h"
#include "Chord.h"
#include "NoteTrack.h"
#include "ParseLine.h"

#include <algorithm>
#include <stdexcept>

namespace demo_show {
namespace {

// General MIDI programs.
constexpr uint8_t kPiano = 0;
// Programs count from 0 here, one less than in the printed General MIDI list, where this is 33.
constexpr uint8_t kAcousticBass = 32;
constexpr uint8_t kVoiceOohs = 53;
constexpr uint8_t kStandardKit = 0;

void PlayTune(NoteTrack& track, const std::vector<WrittenNote>& notes, const SongBars& bars, int velocity)
{
    const uint32_t quarter = bars.TicksPerQuarter();
    for (const WrittenNote& note : notes) {
        if (note.rest)
            continue;
        const uint32_t intoBar = note.tick - bars.Start(note.bar);
        // The first note of a bar is 8 louder, notes on other quarters are unchanged, and those
        // between are 6 softer: 98, 90 and 84 for a velocity of 90.
        const int accent = intoBar == 0 ? 8 : intoBar % quarter == 0 ? 0 : -6;
        // A tenth of the length, but at least 24 ticks, is left silent so that repeated notes stay
        // separate: 480 ticks sound for 432, 120 for 96. Notes must be longer than 24 ticks,
        // because the subtraction is unsigned.
        track.Note(note.tick, note.ticks - std::max<uint32_t>(note.ticks / 10, 24), note.MidiPitch(),
                   velocity + accent);
    }
}

void Accompany(const DemoSong& song, const SongBars& bars, NoteTrack& keys, NoteTrack& bass, NoteTrack& drums)
{
    // Bars count from 1 and index this list from 0, so a different length would misplace chords or
    // read past the end.
    if (song.chords.size() != static_cast<size_t>(bars.Count()))
        throw std::logic_error("song " + song.number + " has not one chord entry a bar");
    for (int bar = 1; bar <= bars.Count(); ++bar) {
        const std::string& chords = song.chords[static_cast<size_t>(bar - 1)];
        BarAccompaniment band(chords, bars, bar, keys, bass, drums);
        // The last bar gets only the ending, whatever its groove and even if a section starts
        // there.
        if (bar == bars.Count()) {
            band.Ending();
            continue;
        }
        const Groove groove = song.GrooveAt(bar);
        if (song.StartsSection(bar))
            band.Crash(groove == Groove::Drive ? 100 : 72);
        switch (groove) {
        case Groove::Drive:
            // The drum fill belongs to the bar before a new section. The last bar never gets here,
            // so bar + 1 exists.
            band.Drive(song.StartsSection(bar + 1));
            break;
        case Groove::Ballad:
            band.Ballad();
            break;
        case Groove::Waltz:
            // Held means that the previous bar's last chord has the same symbol as this bar's
            // first, as with "Am D" followed by "D". The first bar has no predecessor, and the
            // test on bar keeps the index from going below 0.
            band.Waltz(bar > 1 &&
                       ChordsOfBar(song.chords[static_cast<size_t>(bar - 2)]).back().Symbol() ==
                           ChordsOfBar(chords).front().Symbol());
            break;
        }
    }
}

TL::Timeline SongTimeline(const DemoSong& song, const SongBars& bars)
{
    TL::Timeline timeline;
    // The start of the bar after the last one is the tick where the song ends.
    const uint32_t end = bars.Start(bars.Count() + 1);
    timeline.SetEndTickIndex(end);
    timeline.SetAudioEndTickIndex(end);
    for (const DemoSong::Tempo& tempo : song.tempos)
        timeline.GetTempos().push_back(TL::Tempo(bars.Start(tempo.bar), tempo.bpm));
    for (const DemoSong::Meter& meter : song.meters)
        timeline.GetMeters().push_back(TL::Meter(bars.Start(meter.bar), static_cast<uint8_t>(meter.beats), 2));
    for (const DemoSong::Key& key : song.keys)
        timeline.GetKeys().push_back(TL::Key(bars.Start(key.bar), key.sharps, false));
    // Page 0 starts at bar 1 and each further page kBarsPerPage bars later, numbered on from
    // firstPage.
    for (int page = 0; page < song.Pages(); ++page)
        timeline.GetPageNums().push_back(TL::PageNum(bars.Start(1 + page * DemoSong::kBarsPerPage),
                                                     static_cast<uint32_t>(song.firstPage + page)));
    return timeline;
}

} // namespace

vell_midi::SongDescription ArrangeSong(const DemoSong& song, const SongBars& bars)
{
    NoteTrack piano(kPianoTrack);
    NoteTrack bass(kBassTrack);
    NoteTrack vocal(kVocalTrack);
    NoteTrack drums(kDrumTrack);
    PlayTune(piano, ParseLine(song.melody, bars), bars, 90);
    PlayTune(vocal, ParseLine(song.vocal, bars), bars, 84);
    Accompany(song, bars, piano, bass, drums);

    vell_midi::SongDescription description;
    description.number = song.number;
    description.title = song.title;
    description.ticksPerQuarter = static_cast<uint16_t>(bars.TicksPerQuarter());
    description.midiFile = "data/" + song.number + ".mid";
    description.timeline = SongTimeline(song, bars);
    // The events are taken only now, after the tune and the accompaniment have both been written
    // to the tracks.
    description.voiceTracks = {
        {kPianoTrack, "Piano", kPiano, false, piano.Events()},
        {kBassTrack, "Bass", kAcousticBass, false, bass.Events()},
        {kVocalTrack, "Vocal", kVoiceOohs, true, vocal.Events()},
        {kDrumTrack, "Drums", kStandardKit, false, drums.Events()},
    };
    return description;
}

} // namespace demo_show
