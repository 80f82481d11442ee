// Shows of 15, 60 and 240 songs, each song with 2,000 events (written bars and beats of
// its timeline) and a short MIDI file, read by the show-data reader in a process of its
// own, 9 times per size. A row per size gives the median CPU time of the read and the
// read's peak memory per event; the goal, 50 ms CPU and 150 bytes per event for 60 songs,
// scales with the number of songs. A last row gives the cost of refusing a show past the
// limit of written bars and beats (11 songs of 190,000): at most 2 s CPU, and a peak of
// memory at most one and a half times the file's size.
#include "BenchReport.h"
#include "Processes.h"

#include "vell_core/WriteShowData.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kEventsPerSong = 2000;
constexpr int kRuns = 9;
constexpr double kGoalSecondsPer60Songs = 0.050;
constexpr double kGoalBytesPerEvent = 150.0;
constexpr uint16_t kTicksPerQuarter = 960;

// A song of that many events, one each step ticks apart.
vell_midi::SongDescription Song(int index, int events = kEventsPerSong, uint32_t step = kTicksPerQuarter)
{
    vell_midi::SongDescription song;
    song.number = std::to_string(index + 1);
    song.title = "Song number " + song.number;
    song.ticksPerQuarter = kTicksPerQuarter;
    song.midiFile = "data/" + song.number + ".mid";
    const auto end = static_cast<uint32_t>(events) * step;
    TL::Timeline& timeline = song.timeline;
    timeline.SetEndTickIndex(end);
    timeline.SetAudioEndTickIndex(end);
    timeline.GetTempos().push_back(TL::Tempo(0, 120.0));
    timeline.GetMeters().push_back(TL::Meter(0, 4, 2));
    timeline.GetKeys().push_back(TL::Key(0, -2, false));
    for (int beat = 0; beat < events; ++beat)
        timeline.GetBarsBeats().push_back(
            TL::BarsBeats(static_cast<uint32_t>(beat) * step, std::to_string(beat / 4 + 1), beat % 4 + 1));
    timeline.GetPageNums().push_back(TL::PageNum(0, static_cast<uint32_t>(index + 1)));
    vell_midi::VoiceTrackDescription track;
    track.name = "Piano";
    for (uint32_t note = 0; note < 16; ++note) {
        track.events.push_back({note * kTicksPerQuarter, 0x90, 60, 100});
        track.events.push_back({note * kTicksPerQuarter + kTicksPerQuarter / 2, 0x80, 60, 0});
    }
    song.voiceTracks.push_back(track);
    return song;
}

struct Cost {
    double cpuSeconds = 0.0;
    double peakBytes = 0.0;
};

Cost Read(const std::string& path, size_t songs)
{
    const std::string out = path + ".cost";
    const std::string command = std::string("'") + SHOW_LOAD_READ + "' '" + path + "' > '" + out + "'";
    if (bench::RunProgram({"sh", "-c", command}).status != 0)
        throw std::runtime_error("show_load_read failed on " + path);
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(out.c_str(), "r"), std::fclose);
    Cost cost;
    size_t read = 0;
    if (!file || std::fscanf(file.get(), "%lf %lf %zu", &cost.cpuSeconds, &cost.peakBytes, &read) != 3 || read != songs)
        throw std::runtime_error("show_load_read gave no figures for " + path);
    return cost;
}

void Measure(const bench::TemporaryFolder& folder, size_t songs)
{
    vell_midi::ShowDescription show;
    show.showName = "Load";
    for (size_t i = 0; i < songs; ++i)
        show.songs.push_back(Song(static_cast<int>(i)));
    const std::string path = folder.Path() + "/" + std::to_string(songs) + "/Load.showdata";
    vell_midi::WriteShowData(path, show);

    std::vector<double> seconds, bytes;
    for (int run = 0; run < kRuns; ++run) {
        const Cost cost = Read(path, songs);
        seconds.push_back(cost.cpuSeconds);
        bytes.push_back(cost.peakBytes / static_cast<double>(songs * kEventsPerSong));
    }
    const double cpu = bench::Median(seconds);
    const double perEvent = bench::Median(bytes);
    const double goalSeconds = kGoalSecondsPer60Songs * static_cast<double>(songs) / 60.0;
    bench::Report("show_load " + std::to_string(songs) + " songs",
                  bench::Figure(cpu * 1000.0, 1, "ms CPU") + ", " + bench::Figure(perEvent, 0, "B/event"), "-",
                  bench::Figure(cpu / goalSeconds, 2),
                  "<= " + bench::Figure(goalSeconds * 1000.0, 1, "ms") + ", <= 150 B/event",
                  bench::Verdict(cpu <= goalSeconds && perEvent <= kGoalBytesPerEvent));
}

void MeasureRefusal(const bench::TemporaryFolder& folder)
{
    constexpr size_t kSongs = 11;
    constexpr int kEvents = 190000;
    constexpr int kRefusalRuns = 3;
    constexpr double kGoalSeconds = 2.0;
    constexpr double kGoalOfFileSize = 1.5;
    vell_midi::ShowDescription show;
    show.showName = "Refused";
    for (size_t i = 0; i < kSongs; ++i)
        show.songs.push_back(Song(static_cast<int>(i), kEvents, kTicksPerQuarter / 2));
    const std::string path = folder.Path() + "/refused/Refused.showdata";
    vell_midi::WriteShowData(path, show);
    show = {};
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));

    std::vector<double> seconds, ofFile;
    for (int run = 0; run < kRefusalRuns; ++run) {
        const Cost cost = Read(path, 0);
        seconds.push_back(cost.cpuSeconds);
        ofFile.push_back(cost.peakBytes / fileBytes);
    }
    const double cpu = bench::Median(seconds);
    const double peak = bench::Median(ofFile);
    bench::Report("show_load refusal 11 x 190,000 bars and beats",
                  bench::Figure(cpu * 1000.0, 0, "ms CPU") + ", peak " + bench::Figure(peak, 2, "x the file"),
                  bench::Figure(fileBytes / (1024.0 * 1024.0), 0, "MiB file"), bench::Figure(cpu / kGoalSeconds, 2),
                  "<= 2000 ms, <= 1.5x the file", bench::Verdict(cpu <= kGoalSeconds && peak <= kGoalOfFileSize));
}

int Run()
{
    const bench::TemporaryFolder folder;
    for (const size_t songs : std::array<size_t, 3>{15, 60, 240})
        Measure(folder, songs);
    MeasureRefusal(folder);
    return 0;
}

} // namespace

int main()
{
    return bench::Guarded("show_load", Run);
}
