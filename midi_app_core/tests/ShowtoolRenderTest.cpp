// showtool play renders whole songs with its automatic operator: the demo show's songs,
// with their caesura and vamps, at a sensible level, and a song of twenty minutes.
#include "ShowtoolRun.h"
#include "TempFolder.h"

#include "vell_core/ChangeLog.h"
#include "vell_core/ShowDescription.h"
#include "vell_core/WriteShowData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kTailSeconds = 2.0;
constexpr double kRate = 44100.0;

double Seconds(const Wav& wav)
{
    return static_cast<double>(wav.samples.size()) / 2.0 / kRate;
}

double PeakDbfs(const Wav& wav)
{
    int peak = 0;
    for (const int16_t sample : wav.samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return 20.0 * std::log10(peak / 32768.0);
}

bool Clips(const Wav& wav)
{
    return std::any_of(wav.samples.begin(), wav.samples.end(), [](int16_t s) { return s == 32767 || s == -32768; });
}

// The MIDI log: "<microseconds> <bytes in hex>" per message.
struct MidiLog {
    int64_t last = 0; // microseconds
    int noteOns[16] = {};
};

MidiLog ReadMidiLog(const std::string& text)
{
    MidiLog log;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int64_t time = 0;
        unsigned status = 0;
        unsigned key = 0;
        unsigned velocity = 0;
        fields >> time >> std::hex >> status >> key >> velocity;
        log.last = std::max(log.last, time);
        if ((status & 0xF0) == 0x90 && velocity > 0)
            ++log.noteOns[status & 0x0F];
    }
    return log;
}

// A copy of the bundled demo show: closing it writes its mix into its folder.
std::string DemoCopy(const TempFolder& folder)
{
    const std::string show = folder / "Demo Show";
    std::filesystem::copy(DEMO_SHOW_FOLDER, show, std::filesystem::copy_options::recursive);
    return show;
}

// The tune's "Piano" is heard, the "Vocal" track stays muted, the level sits between
// -6 and -1 dBFS without a clipped sample, and the render lasts as long as the same
// play logged as MIDI (its last message at the song's end) plus the tail.
class DemoRender : public testing::TestWithParam<const char*> {
protected:
    static constexpr int kPianoChannel = 1;
    static constexpr int kVocalChannel = 3;

    TempFolder folder_;
    const std::string show_ = DemoCopy(folder_);
};

TEST_P(DemoRender, PlaysTheTuneWholeAtASensibleLevel)
{
    const std::string song = GetParam();
    const std::string wav = folder_ / "song.wav";
    const std::string errors = folder_ / "errors.txt";
    const ShowtoolRun render = Showtool("play " + Quoted(show_) + " " + song + " --render " + Quoted(wav) + " 2>" +
                                        Quoted(errors));
    ASSERT_EQ(render.status, 0) << render.out << ReadWholeFile(errors);
    const std::string bytes = ReadWholeFile(wav);
    const Wav samples = ReadWav(bytes);
    const double peak = PeakDbfs(samples);
    EXPECT_GE(peak, -6.0);
    EXPECT_LE(peak, -1.0);
    EXPECT_FALSE(Clips(samples));

    const std::string logFile = folder_ / "song.midilog";
    const ShowtoolRun logged =
        Showtool("play " + Quoted(show_) + " " + song + " --midi-log " + Quoted(logFile) + " 2>/dev/null");
    ASSERT_EQ(logged.status, 0) << logged.out;
    const MidiLog log = ReadMidiLog(ReadWholeFile(logFile));
    EXPECT_GT(log.noteOns[kPianoChannel], 0) << "the tune";
    EXPECT_EQ(log.noteOns[kVocalChannel], 0) << "the vocal track starts muted";
    EXPECT_NEAR(Seconds(samples), static_cast<double>(log.last) / 1e6 + kTailSeconds, 0.05);

    if (song != "1")
        return;
    // The intro vamp has its count; the operator continues after the caesura.
    const std::string said = ReadWholeFile(errors);
    EXPECT_NE(said.find(" 0013:01: continue after the caesura's hold\n"), std::string::npos) << said;
    const std::string again = folder_ / "again.wav";
    ASSERT_EQ(Showtool("play " + Quoted(show_) + " 1 --render " + Quoted(again) + " 2>/dev/null").status, 0);
    EXPECT_TRUE(ReadWholeFile(again) == bytes) << "a second render differs";
}

INSTANTIATE_TEST_SUITE_P(Songs, DemoRender, testing::Values("1", "2", "10"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string("Song") + info.param;
                         });

// Without an operator song 1 holds at its caesura; the play gives up there once the
// longest wait allowed has passed, and writes no file.
TEST_F(DemoRender, WithoutAnOperatorSong1GivesUpAtItsCaesura)
{
    const std::string wav = folder_ / "song.wav";
    const ShowtoolRun run = Showtool("play " + Quoted(show_) + " 1 --render " + Quoted(wav) +
                                     " --operator none --max-hold 5 2>&1 >/dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("showtool: waiting for the operator at 0013:01 (tick 23040) since "), std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(wav));
}

// Song 1's intro vamp with the count the change log gives it.
void SetIntroVampCount(const std::string& show, int count)
{
    const std::string log = show + "/Demo Show-1.0.logdata";
    std::string text = ReadWholeFile(log);
    const std::string vamp = R"({"code": "@", "start": 0, "end": 3840, "count": )";
    const size_t at = text.find(vamp);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t end = text.find('}', at);
    text.replace(at, end - at, vamp + std::to_string(count));
    std::ofstream(log, std::ios::binary | std::ios::trunc) << text;
}

// An open vamp (count 0) loops until the operator lets it go: the automatic operator lets
// it go during its first pass, so the song lasts as long as with a vamp of one pass; with
// nobody at the console the play gives up at the vamp.
TEST_F(DemoRender, AnOpenVampIsLetGoAfterOnePass)
{
    const auto play = [this](const std::string& options, const std::string& name) {
        const std::string logFile = folder_ / (name + ".midilog");
        const std::string errors = folder_ / (name + ".txt");
        const ShowtoolRun run = Showtool("play " + Quoted(show_) + " 1 --midi-log " + Quoted(logFile) + " " +
                                         options + " 2>" + Quoted(errors));
        return std::make_pair(run.status == 0 ? ReadMidiLog(ReadWholeFile(logFile)).last : int64_t{-1},
                              ReadWholeFile(errors));
    };
    SetIntroVampCount(show_, 1);
    const auto onePass = play("", "one-pass");
    ASSERT_GT(onePass.first, 0) << onePass.second;

    SetIntroVampCount(show_, 0);
    const auto letGo = play("", "let-go");
    EXPECT_EQ(letGo.first, onePass.first) << letGo.second;
    EXPECT_NE(letGo.second.find(" 0001:01: exit the open vamp\n"), std::string::npos) << letGo.second;

    const auto nobody = play("--operator none --max-hold 5", "nobody");
    EXPECT_EQ(nobody.first, -1);
    // Since when it waits depends on when the operator first saw the vamp: a loaded machine
    // sees it a few milliseconds into the play.
    EXPECT_NE(nobody.second.find("showtool: waiting for the operator at 0001:01 (tick 0) since 0.0"),
              std::string::npos)
        << nobody.second;
}

// A single-track Standard MIDI File: its tempo changes and a quarter note on every beat
// up to the end, at 480 ticks per quarter note.
constexpr uint16_t kTicksPerQuarter = 480;

struct TempoEvent {
    uint32_t tick;
    uint32_t microsecondsPerQuarter;
};

void PutVariableLength(std::string& out, uint32_t value)
{
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    out += bytes;
}

std::string SingleTrackFile(const std::vector<TempoEvent>& tempos, uint32_t end)
{
    struct Event {
        uint32_t tick;
        std::string bytes;
    };
    std::vector<Event> events;
    for (const TempoEvent& tempo : tempos) {
        const uint32_t us = tempo.microsecondsPerQuarter;
        events.push_back({tempo.tick, std::string("\xFF\x51\x03", 3) + static_cast<char>(us >> 16) +
                                          static_cast<char>(us >> 8) + static_cast<char>(us)});
    }
    for (uint32_t tick = 0; tick + kTicksPerQuarter <= end; tick += kTicksPerQuarter) {
        events.push_back({tick, std::string("\x90\x3C\x50", 3)});
        events.push_back({tick + kTicksPerQuarter / 2, std::string("\x80\x3C\x00", 3)});
    }
    events.push_back({end, std::string("\xFF\x2F\x00", 3)});
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
    std::string track;
    uint32_t previous = 0;
    for (const Event& event : events) {
        PutVariableLength(track, event.tick - previous);
        track += event.bytes;
        previous = event.tick;
    }
    const auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    return std::string("MThd\0\0\0\x06\0\0\0\x01", 12) + static_cast<char>(kTicksPerQuarter >> 8) +
           static_cast<char>(kTicksPerQuarter & 0xFF) + "MTrk" + be32(static_cast<uint32_t>(track.size())) + track;
}

// What the test reads back from such a file: the tempo events, the channel events and
// the tick of the end of the track.
struct FileContent {
    std::vector<TempoEvent> tempos;
    std::vector<vell_midi::ChannelEvent> events;
    uint32_t end = 0;
};

FileContent ReadSingleTrackFile(const std::string& bytes)
{
    FileContent content;
    size_t at = 22; // after the header chunk and the track chunk's header
    uint32_t tick = 0;
    while (at < bytes.size()) {
        uint32_t delta = 0;
        uint8_t byte = 0;
        do {
            byte = static_cast<uint8_t>(bytes[at++]);
            delta = delta << 7 | (byte & 0x7F);
        } while (byte & 0x80);
        tick += delta;
        const auto status = static_cast<uint8_t>(bytes[at]);
        if (status == 0xFF) {
            const auto type = static_cast<uint8_t>(bytes[at + 1]);
            const auto length = static_cast<uint8_t>(bytes[at + 2]);
            if (type == 0x51)
                content.tempos.push_back({tick, static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]) << 16 |
                                                                      static_cast<uint8_t>(bytes[at + 4]) << 8 |
                                                                      static_cast<uint8_t>(bytes[at + 5]))});
            if (type == 0x2F)
                content.end = tick;
            at += 3 + length;
        } else {
            content.events.push_back({tick, status, static_cast<uint8_t>(bytes[at + 1]),
                                      static_cast<uint8_t>(bytes[at + 2])});
            at += 3;
        }
    }
    return content;
}

// Twenty minutes of music in four tempos, five minutes each, wrapped as a one-song show
// by the core library's writers: the render holds the whole song, as long as its tempo
// map says, plus the tail, within one MIDI clock.
TEST(LongSong, RendersWholeAtTheLengthOfItsTempoMap)
{
    TempFolder folder;
    const std::vector<TempoEvent> written = {{0, 500000}, {288000, 625000}, {518400, 400000}, {878400, 750000}};
    const std::string file = SingleTrackFile(written, 1070400);
    const FileContent content = ReadSingleTrackFile(file);
    ASSERT_EQ(content.tempos.size(), 4u);

    double seconds = 0.0;
    for (size_t i = 0; i < content.tempos.size(); ++i) {
        const uint32_t until = i + 1 < content.tempos.size() ? content.tempos[i + 1].tick : content.end;
        seconds += static_cast<double>(until - content.tempos[i].tick) / kTicksPerQuarter *
                   content.tempos[i].microsecondsPerQuarter / 1e6;
    }
    ASSERT_NEAR(seconds, 20.0 * 60.0, 1e-9);

    vell_midi::SongDescription song;
    song.number = "1";
    song.title = "Twenty Minutes";
    song.ticksPerQuarter = kTicksPerQuarter;
    song.midiFile = "data/1.mid";
    song.timeline.SetEndTickIndex(content.end);
    song.timeline.SetAudioEndTickIndex(content.end);
    for (const TempoEvent& tempo : content.tempos)
        song.timeline.GetTempos().push_back(TL::Tempo(tempo.tick, 60e6 / tempo.microsecondsPerQuarter));
    song.timeline.GetMeters() = {TL::Meter(0, 4, 2)};
    song.voiceTracks.push_back({0, "Piano", 0, false, content.events});
    vell_midi::ShowDescription show;
    show.showName = "Long";
    show.songs.push_back(song);
    vell_midi::WriteShowData(folder / "Long.showdata", show);
    CL::ChangeLog log;
    log.SetShowName("Long");
    log.AddSongLog("1");
    log.Save(folder / "Long-1.0.logdata");

    const std::string wav = folder / "long.wav";
    const ShowtoolRun run = Showtool("play " + Quoted(folder.Path().string()) + " 1 --render " + Quoted(wav));
    ASSERT_EQ(run.status, 0) << run.out;
    const double clock = content.tempos.back().microsecondsPerQuarter / 1e6 / 24.0;
    EXPECT_NEAR(Seconds(ReadWav(ReadWholeFile(wav))), seconds + kTailSeconds, clock);
}

} // namespace
