/*
 * Builds a one-song show in memory from four repeating chords and writes it out with its change
 * log. WriteTenMinuteShow takes the tracks one at a time: a fresh Notes collects what Play adds
 * bar by bar, and Sorted turns that into the track's channel events, headed by its program change.
 * A track's id chooses both its MIDI channel and its pattern in Play. Nothing is random, so each
 * call produces the same notes.
 */
#include "TenMinuteShow.h"

#include "vell_core/ChangeLog.h"
#include "vell_core/ShowDescription.h"
#include "vell_core/WriteShowData.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace bench {
namespace {

constexpr uint32_t kTicksPerQuarter = 480;
constexpr uint32_t kBar = 4 * kTicksPerQuarter;
constexpr uint32_t kBars = 300; // ten minutes at 120 quarter notes a minute

// C, A minor, F and G, a bar each: the chord's root and its two upper notes.
constexpr std::array<std::array<uint8_t, 3>, 4> kChords = {{{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}}};

// The id must stay within 0 to 15, because Notes ORs it into the low four bits of each status
// byte. An id that Play has no case for gets the drum pattern.
struct Track {
    uint16_t id;
    const char* name;
    uint8_t program;
};

// The drums take id 9, the channel General MIDI keeps for percussion when channels count from 0.
constexpr std::array<Track, 8> kTracks = {{{0, "Piano", 0},
                                           {1, "Strings", 48},
                                           {2, "Bass", 33},
                                           {3, "Guitar", 25},
                                           {4, "Lead", 80},
                                           {5, "Brass", 61},
                                           {6, "Choir", 52},
                                           {9, "Drums", 0}}};

class Notes {
public:
    explicit Notes(uint16_t channel) : channel_(static_cast<uint8_t>(channel)) {}

    void Add(uint32_t tick, uint32_t length, uint8_t key, uint8_t velocity)
    {
        events_.push_back({tick, static_cast<uint8_t>(0x90 | channel_), key, velocity});
        events_.push_back({tick + length, static_cast<uint8_t>(0x80 | channel_), key, 0});
    }

    // In tick order, a note's end before a note that starts at the same tick.
    std::vector<vell_midi::ChannelEvent> Sorted(uint8_t program)
    {
        // The upper four bits are 0x80 for an end and 0x90 for a start, so ends sort first. The
        // guitar's eighths last their full 240 ticks, so there one note ends on the very tick
        // where the next begins.
        std::stable_sort(events_.begin(), events_.end(), [](const auto& a, const auto& b) {
            return a.tick != b.tick ? a.tick < b.tick : (a.status & 0xF0) < (b.status & 0xF0);
        });
        // Inserted after the sort, because 0xC0 would sort behind the notes that start at tick 0.
        // It goes into events_ itself, so Sorted is to be called once per Notes.
        events_.insert(events_.begin(), {0, static_cast<uint8_t>(0xC0 | channel_), program, 0});
        return events_;
    }

private:
    uint8_t channel_;
    std::vector<vell_midi::ChannelEvent> events_;
};

void Play(const Track& track, Notes& notes, uint32_t bar)
{
    const uint32_t at = bar * kBar;
    const std::array<uint8_t, 3>& chord = kChords[bar % kChords.size()];
    const uint32_t eighth = kTicksPerQuarter / 2;
    switch (track.id) {
    case 0: // a chord on each half bar
        for (uint32_t half = 0; half < 2; ++half)
            for (uint8_t key : chord)
                notes.Add(at + half * kBar / 2, kBar / 2 - 60, static_cast<uint8_t>(key + 12), 90);
        break;
    case 1: // held the whole bar
        for (uint8_t key : chord)
            notes.Add(at, kBar - 10, static_cast<uint8_t>(key + 12), 70);
        break;
    case 2: // the root in eighths
        for (uint32_t n = 0; n < 8; ++n)
            notes.Add(at + n * eighth, eighth - 20, static_cast<uint8_t>(chord[0] - 12), 100);
        break;
    case 3: // broken chords in eighths
        for (uint32_t n = 0; n < 8; ++n)
            notes.Add(at + n * eighth, eighth, static_cast<uint8_t>(chord[n % 3] + 12), 80);
        break;
    case 4: // a tune that climbs the chord and steps down
        for (uint32_t n = 0; n < 8; ++n) {
            // For the C chord the first half gives 48, 52, 55, 48 and the second 57, 55, 53, 51;
            // raised by 24 below, the bar runs 72, 76, 79, 72, 81, 79, 77, 75.
            const uint8_t step = static_cast<uint8_t>(n < 4 ? chord[n % 3] : chord[2] + 2 - (n - 4) * 2);
            notes.Add(at + n * eighth, eighth - 30, static_cast<uint8_t>(step + 24), 95);
        }
        break;
    case 5: // stabs on the second and fourth beats
        for (uint32_t beat : {1u, 3u})
            for (uint8_t key : chord)
                notes.Add(at + beat * kTicksPerQuarter, eighth, static_cast<uint8_t>(key + 12), 100);
        break;
    case 6: // two voices held the whole bar
        notes.Add(at, kBar - 10, static_cast<uint8_t>(chord[0] + 24), 70);
        notes.Add(at, kBar - 10, static_cast<uint8_t>(chord[2] + 24), 70);
        break;
    default: // kick, snare and closed hi-hat
        for (uint32_t n = 0; n < 8; ++n) {
            const uint32_t tick = at + n * eighth;
            notes.Add(tick, eighth / 2, 42, 80);
            if (n % 4 == 0)
                notes.Add(tick, eighth / 2, 36, 110);
            if (n % 4 == 2)
                notes.Add(tick, eighth / 2, 38, 105);
        }
        break;
    }
}

} // namespace

std::string WriteTenMinuteShow(const std::string& folder)
{
    vell_midi::SongDescription song;
    song.number = "1";
    song.title = "Ten Minutes";
    song.ticksPerQuarter = kTicksPerQuarter;
    // Relative to the show's folder; the path returned at the end repeats it, so the two must
    // change together.
    song.midiFile = "data/1.mid";
    // Both ends lie at 300 * 1920 = 576,000 ticks, which is 1,200 quarter notes, or 600 seconds at
    // the tempo of 120 set below.
    song.timeline.SetEndTickIndex(kBars * kBar);
    song.timeline.SetAudioEndTickIndex(kBars * kBar);
    song.timeline.GetTempos().push_back(TL::Tempo(0, 120.0));
    song.timeline.GetMeters() = {TL::Meter(0, 4, 2)};
    for (const Track& track : kTracks) {
        Notes notes(track.id);
        for (uint32_t bar = 0; bar < kBars; ++bar)
            Play(track, notes, bar);
        song.voiceTracks.push_back({track.id, track.name, track.program, false, notes.Sorted(track.program)});
    }
    vell_midi::ShowDescription show;
    show.showName = "Bench";
    show.songs.push_back(song);
    vell_midi::WriteShowData(folder + "/Bench.showdata", show);
    CL::ChangeLog log;
    log.SetShowName("Bench");
    log.AddSongLog("1");
    log.Save(folder + "/Bench-1.0.logdata");
    return folder + "/data/1.mid";
}

} // namespace bench
