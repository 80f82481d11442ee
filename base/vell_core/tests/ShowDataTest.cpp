/*
 * Tests the path of a show from a description through the writer to files on disk and back through
 * the reader, along with the reader's refusals. Valid shows are checked member by member, while
 * refusals are checked by their exact message, which names the file and the member at fault. Many
 * refusals come from one valid text with a single piece replaced, so the rest of the show cannot
 * be the cause. The reader has a quick way and a tree way, and several tests hold the two to the
 * same result. The MIDI file reader is also tested directly on byte strings, where offsets count
 * from the start of the file.
 */
#include "TempFolder.h"

#include "../ReadShowContent.h"
#include "../ReadStandardMidiFile.h"
#include "../ShowDataRefusal.h"
#include "vell_core/ShowData.h"
#include "vell_core/WriteShowData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Relative paths, so the tests must run from the folder that holds tests/fixtures.
const std::string kBasic = "tests/fixtures/shows/basic/Basic.showdata";
// Ends with a slash because file names are appended to it as plain text.
const std::string kInvalid = "tests/fixtures/showdata-invalid/";

// Keeps the order in which the show holds its songs. The basic show expects 1, 2, 10, an order
// that comparing the numbers as plain text would not give, since "10" sorts before "2" there.
std::vector<std::string> SongNumbers(const vell_midi::ShowData& show)
{
    std::vector<std::string> numbers;
    for (const auto& [number, song] : show.GetSongs())
        numbers.push_back(number);
    return numbers;
}

// Turns a refusal into text so that tables can compare it, with "no error" standing for a show
// that was read. Only runtime errors are caught; another kind of exception escapes and fails the
// calling test.
std::string ErrorOf(const std::string& path)
{
    try {
        vell_midi::ShowData show(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(ShowData, ReadsTheBasicShow)
{
    const vell_midi::ShowData show(kBasic);
    EXPECT_EQ(show.GetShowName(), "Basic");
    EXPECT_EQ(SongNumbers(show), (std::vector<std::string>{"1", "2", "10"}));

    const vell_midi::SongData& overture = show.GetSongData("1");
    EXPECT_EQ(overture.GetTitle(), "Overture");
    EXPECT_EQ(overture.GetTicksPerQuarterNote(), 960);
    const TL::Timeline& timeline = overture.GetTimeline();
    EXPECT_EQ(timeline.GetTitle(), "Overture");
    // Eight bars of 4/4 at 3840 ticks make 30720, where the second meter starts, and eight bars of
    // 3/4 at 2880 make another 23040: 53760 together.
    EXPECT_EQ(timeline.GetEndTickIndex(), 53760u);
    EXPECT_EQ(timeline.GetTempos()[1], TL::Tempo(15360, 92.5));
    EXPECT_EQ(timeline.GetKeys()[1].as_string(), "Bb");
    // The third argument is the exponent of the denominator, as in a MIDI file: 2 stands for
    // quarters, 3 for eighths. The show file itself writes the denominator out, as 4 or 8.
    EXPECT_EQ(timeline.GetMeters()[1], TL::Meter(30720, 3, 2, 24, 8));
    EXPECT_EQ(timeline.GetPageNums()[1], TL::PageNum(3840, 2));
    // Bars made from the meters: eight of 4/4, then eight of 3/4.
    const auto& bars = timeline.GetBarsBeats();
    // Eight bars of four beats and eight of three give 32 + 24 = 56 entries. This is an ASSERT
    // because the indexes below would otherwise read past a shorter list.
    ASSERT_EQ(bars.size(), 56u);
    EXPECT_EQ(bars[4], TL::BarsBeats(3840, "2", 1));
    EXPECT_EQ(bars[32], TL::BarsBeats(30720, "9", 1));
    EXPECT_EQ(bars[35], TL::BarsBeats(33600, "10", 1));
    EXPECT_EQ(bars.back(), TL::BarsBeats(52800, "16", 3));

    // Running status, a one-byte message, system exclusive, metas and an unknown chunk.
    const auto& piano = overture.GetVoiceData().at(0);
    EXPECT_EQ(piano.GetTrackName(), "Piano");
    EXPECT_FALSE(piano.GetIsVocalTrack());
    // An event is its tick, its status byte and two data bytes, the last of them 0 where the
    // message has just one (0xC0 and 0xD0). A note-on with velocity 0 stays a 0x90 and is not
    // turned into a note-off.
    const std::vector<vell_midi::ChannelEvent> pianoEvents = {
        {0, 0xC0, 0x00, 0},      {0, 0xB0, 0x07, 0x64},    {0, 0x90, 0x3C, 0x64},
        {960, 0x90, 0x3C, 0x00}, {960, 0x90, 0x3E, 0x64},  {1920, 0x90, 0x3E, 0x00},
        {1920, 0xE0, 0x00, 0x40}, {1920, 0xD0, 0x30, 0},   {3840, 0x80, 0x40, 0x40}};
    EXPECT_EQ(piano.GetEvents(), pianoEvents);
    const auto& voice = overture.GetVoiceData().at(1);
    EXPECT_TRUE(voice.GetIsVocalTrack());
    EXPECT_EQ(voice.GetDefaultProgramChange(), 52);
    EXPECT_EQ(voice.GetEvents().size(), 2u);

    // A format 0 file; a song at 480 ticks per quarter note that starts above 0.
    EXPECT_EQ(show.GetSongData("2").GetVoiceData().at(2).GetEvents().size(), 3u);
    const vell_midi::SongData& finale = show.GetSongData("10");
    EXPECT_EQ(finale.GetTicksPerQuarterNote(), 480);
    EXPECT_EQ(finale.GetSongStartTickIndex(), 960u);
    // 6/8 clicking dotted quarters, without written bars: two entries a bar.
    EXPECT_EQ(finale.GetTimeline().GetBarsBeats().size(), 8u);
    // At 480 ticks per quarter a bar of 6/8 is 1440 ticks and a dotted quarter 720. The grid
    // begins at the song's start, not at 0, so the second entry is at 960 + 720 = 1680 and the
    // second bar at 960 + 1440 = 2400.
    EXPECT_EQ(finale.GetTimeline().GetBarsBeats()[1], TL::BarsBeats(1680, "1", 2));
    EXPECT_EQ(finale.GetTimeline().GetBarsBeats()[2], TL::BarsBeats(2400, "2", 1));
    EXPECT_EQ(finale.GetVoiceData().at(9).GetEvents().size(), 4u);
}

TEST(ShowData, LooksSongNumbersUpIgnoringCase)
{
    TempFolder folder;
    vell_midi::ShowDescription description;
    description.showName = "Cases";
    for (const char* number : {"1a", "2"}) {
        vell_midi::SongDescription song;
        song.number = number;
        song.midiFile = std::string("data/") + number + ".mid";
        song.timeline.SetEndTickIndex(3840);
        song.timeline.GetTempos().push_back(TL::Tempo(0, 120));
        song.timeline.GetMeters().push_back(TL::Meter(0, 4, 2));
        description.songs.push_back(song);
    }
    vell_midi::WriteShowData(folder / "Cases.showdata", description);
    const vell_midi::ShowData show(folder / "Cases.showdata");

    // A null actual number marks a song that must not be found, for which the lookup throws.
    // Asking for "1" finds nothing although "1a" begins with it, so the whole number has to match.
    struct Row {
        const char* asked;
        bool exists;
        const char* actual;
    } rows[] = {{"1a", true, "1a"}, {"1A", true, "1a"}, {"2", true, "2"}, {"3", false, nullptr}, {"1", false, nullptr}};
    for (const auto& row : rows) {
        EXPECT_EQ(show.SongExists(row.asked), row.exists) << row.asked;
        if (row.actual)
            EXPECT_EQ(show.GetActualSongNumber(row.asked), row.actual) << row.asked;
        else
            EXPECT_THROW(show.GetActualSongNumber(row.asked), std::out_of_range) << row.asked;
    }
    // Fetching a song takes the stored spelling alone. A caller with a number typed by a user
    // first has to pass it through GetActualSongNumber, which turns "1A" into "1a".
    EXPECT_NO_THROW(show.GetSongData("1a"));
    try {
        show.GetSongData("1A");
        ADD_FAILURE() << "GetSongData matched another spelling";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "No song 1A in the show data");
    }
}

TEST(ShowData, RefusesEachInvalidFixtureNamingFileAndMember)
{
    struct Row {
        const char* file;
        const char* message;
    } rows[] = {
        {"NotJson.showdata",
         "NotJson.showdata: offset 65: not valid JSON: Missing a comma or '}' after an object member."},
        {"StringForNumber.showdata",
         "StringForNumber.showdata: songs[0].startTick: must be a whole number from 0 to 4294967295"},
        {"Tpq100.showdata", "Tpq100.showdata: songs[0].ticksPerQuarter: must be a multiple of 24 from 24 to 65520"},
        {"UnsortedBars.showdata",
         "UnsortedBars.showdata: songs[0].timeline.barsBeats[2].tick: 960 is not after the tick of the entry before it "
         "(1920)"},
        {"CaseTwin.showdata",
         "CaseTwin.showdata: songs[1].number: \"1A\" is song \"1a\" again (song numbers ignore case)"},
        {"DotDotMidiFile.showdata", "DotDotMidiFile.showdata: songs[0].midiFile: must not hold \"..\""},
        {"DivisionNotTpq.showdata",
         "DivisionNotTpq.showdata: songs[0].midiFile: data/division-480.mid: division 480 is not the song's "
         "ticksPerQuarter 960"},
        {"TruncatedChunk.showdata",
         "TruncatedChunk.showdata: songs[0].midiFile: data/truncated-chunk.mid: offset 14: a chunk of 100 bytes runs "
         "past the end of the file"},
        {"SmpteDivision.showdata",
         "SmpteDivision.showdata: songs[0].midiFile: data/smpte.mid: an SMPTE division is not read (only ticks per "
         "quarter note)"},
        {"LongQuantity.showdata",
         "LongQuantity.showdata: songs[0].midiFile: data/long-quantity.mid: track 0, offset 26: a variable-length "
         "quantity is longer than 4 bytes"},
        {"FormatVersion2.showdata", "FormatVersion2.showdata: formatVersion 2 is newer than this program reads (1)"},
        {"HugeEnd.showdata",
         "HugeEnd.showdata: songs[0].timeline.end: lies more than 24 hours of music past start (0) at the song's "
         "slowest tempo"},
    };
    // Counts the fixtures in the folder itself, not those below it, and compares the count with
    // the table, so that a fixture added without a row here fails the test instead of going
    // unchecked.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kInvalid))
        files += entry.path().extension() == ".showdata" ? 1 : 0;
    EXPECT_EQ(files, std::size(rows));
    for (const auto& row : rows)
        EXPECT_EQ(ErrorOf(kInvalid + row.file), row.message);
}

// A valid one-song show in a temporary folder, changed by replacing one piece of
// its text, for the refusals that need no file of their own.
class ShowDataRefusal : public testing::Test {
protected:
    // Replaces the first occurrence of a text in the valid show, writes the result and returns
    // what reading it gives. Every call starts again from kValid, so changes do not add up from
    // one row to the next. A text that is not found returns a message no row expects, which keeps
    // a misspelt row from passing unnoticed.
    std::string ErrorWith(const std::string& find, const std::string& replace)
    {
        std::string text = kValid;
        const size_t at = text.find(find);
        if (at == std::string::npos)
            return "\"" + find + "\" is not in the valid show";
        text.replace(at, find.size(), replace);
        WriteWholeFile(folder_ / "Show.showdata", text);
        return ErrorOf(folder_ / "Show.showdata");
    }

    // The show names data/ok.mid, so the file has to be in place before the first read. An empty
    // text is found at position 0 and replaced by nothing, which makes the last line read the
    // unchanged show: if that is refused already, the assertion fails and googletest does not run
    // the test body.
    void SetUp() override
    {
        std::filesystem::create_directory(folder_ / "data");
        std::filesystem::copy_file(kInvalid + "data/ok.mid", folder_ / "data/ok.mid");
        ASSERT_EQ(ErrorWith("", ""), "no error");
    }

    TempFolder folder_;
    // The tests look up pieces of this text character by character, line breaks and indentation
    // included, so a change of layout here has to be repeated in their search texts. Both entries
    // of barsBeats are written out, which means no grid is made from the meter unless a test
    // removes them.
    const std::string kValid = R"({"format": "showdata", "formatVersion": 1, "showName": "Show", "songs": [
 {"number": "1", "title": "One", "ticksPerQuarter": 960, "startTick": 0, "midiFile": "data/ok.mid",
  "voiceTracks": [{"id": 1, "name": "Piano", "defaultProgram": 0, "vocal": false, "smfTrack": 1}],
  "timeline": {"start": 0, "end": 7680, "audioStart": 0, "audioEnd": 7680,
   "tempos": [{"tick": 0, "bpm": 120.0}], "keys": [{"tick": 0, "sharps": 0, "minor": false}],
   "meters": [{"tick": 0, "numerator": 4, "denominator": 4, "clocksPerClick": 24, "thirtySecondsPerQuarter": 8}],
   "barsBeats": [{"tick": 0, "bar": "1", "beat": 1}, {"tick": 960, "bar": "1", "beat": 2}],
   "pages": [{"tick": 0, "page": 1}]}}]})";
};

TEST_F(ShowDataRefusal, NamesTheMemberOfEachFault)
{
    // Rows sit on both sides of a limit where the limit has more than one condition. For
    // ticksPerQuarter, 0 is a multiple of 24 but too small, and 65544 is 24 * 2731, just one step
    // above the greatest value 65520. For the denominator, 3 lies in the range but is no power of
    // two, while 128 is a power of two outside the range and gets the other message.
    struct Row {
        const char* find;
        const char* replace;
        // Without the file name, which the loop below puts in front.
        const char* message;
    } rows[] = {
        {R"("number": "1")", R"("number": "")", "songs[0].number: must not be empty"},
        {R"("ticksPerQuarter": 960)", R"("ticksPerQuarter": 0)",
         "songs[0].ticksPerQuarter: must be a multiple of 24 from 24 to 65520"},
        {R"("ticksPerQuarter": 960)", R"("ticksPerQuarter": 65544)",
         "songs[0].ticksPerQuarter: must be a multiple of 24 from 24 to 65520"},
        {R"("start": 0, "end": 7680)", R"("start": 8000, "end": 7680)",
         "songs[0].timeline.end: is before start (8000)"},
        {R"("audioStart": 0)", R"("audioStart": 7681)", "songs[0].timeline.audioEnd: is before audioStart (7681)"},
        {R"("startTick": 0)", R"("startTick": 7681)", "songs[0].startTick: must lie within the song's ticks 0 to 7680"},
        {R"("tempos": [{"tick": 0, "bpm": 120.0}])", R"("tempos": [{"tick": 480, "bpm": 120.0}])",
         "songs[0].timeline.tempos: needs a tempo at the start tick 0"},
        {R"("bpm": 120.0)", R"("bpm": 0)", "songs[0].timeline.tempos[0].bpm: must be 1 to 1000 beats per minute"},
        {R"("bpm": 120.0)", R"("bpm": 0.5)", "songs[0].timeline.tempos[0].bpm: must be 1 to 1000 beats per minute"},
        {R"("bpm": 120.0)", R"("bpm": 1e9)", "songs[0].timeline.tempos[0].bpm: must be 1 to 1000 beats per minute"},
        {R"("bpm": 120.0)", R"("bpm": "fast")", "songs[0].timeline.tempos[0].bpm: must be a number"},
        {R"("meters": [{"tick": 0,)", R"("meters": [{"tick": 10,)",
         "songs[0].timeline.meters: needs a meter at the start tick 0"},
        {R"("denominator": 4)", R"("denominator": 3)",
         "songs[0].timeline.meters[0].denominator: must be a power of two from 1 to 64"},
        {R"("denominator": 4)", R"("denominator": 128)",
         "songs[0].timeline.meters[0].denominator: must be a whole number from 1 to 64"},
        {R"("clocksPerClick": 24)", R"("clocksPerClick": 0)",
         "songs[0].timeline.meters[0].clocksPerClick: must be a whole number from 1 to 255"},
        {R"("thirtySecondsPerQuarter": 8)", R"("thirtySecondsPerQuarter": 0)",
         "songs[0].timeline.meters[0].thirtySecondsPerQuarter: must be a whole number from 1 to 255"},
        {R"("beat": 2)", R"("beat": 0)",
         "songs[0].timeline.barsBeats[1].beat: must be a whole number from 1 to 2147483647"},
        {R"({"tick": 960, "bar")", R"({"tick": 0, "bar")",
         "songs[0].timeline.barsBeats[1].tick: 0 is not after the tick of the entry before it (0)"},
        {R"({"tick": 960, "bar")", R"({"tick": 7681, "bar")",
         "songs[0].timeline.barsBeats[1].tick: 7681 is outside the song's ticks 0 to 7680"},
        {R"("page": 1)", R"("page": 0)",
         "songs[0].timeline.pages[0].page: must be a whole number from 1 to 4294967295"},
        {R"("sharps": 0)", R"("sharps": 8)", "songs[0].timeline.keys[0].sharps: must be a whole number from -7 to 7"},
        {R"("minor": false)", R"("minor": 0)", "songs[0].timeline.keys[0].minor: must be true or false"},
        {R"("id": 1, "name": "Piano")", R"("id": 16, "name": "Piano")",
         "songs[0].voiceTracks[0].id: must be a whole number from 0 to 15"},
        {R"([{"id": 1, "name": "Piano", "defaultProgram": 0, "vocal": false, "smfTrack": 1}])",
         R"([{"id": 1, "name": "A", "defaultProgram": 0, "vocal": false, "smfTrack": 1},
             {"id": 1, "name": "B", "defaultProgram": 0, "vocal": false, "smfTrack": 1}])",
         "songs[0].voiceTracks[1].id: 1 is the id of an earlier voice track"},
        {R"("defaultProgram": 0)", R"("defaultProgram": 128)",
         "songs[0].voiceTracks[0].defaultProgram: must be a whole number from 0 to 127"},
        {R"(, "smfTrack": 1)", "", "songs[0].voiceTracks[0].smfTrack: is missing"},
        {R"("smfTrack": 1)", R"("smfTrack": 2)",
         "songs[0].voiceTracks[0].smfTrack: data/ok.mid has no track 2 (it has 2)"},
        {R"("midiFile": "data/ok.mid")", R"("midiFile": "/etc/passwd")",
         "songs[0].midiFile: must be relative to the show folder"},
        {R"("midiFile": "data/ok.mid")", R"("midiFile": "data/missing.mid")",
         "songs[0].midiFile: data/missing.mid: cannot be read: No such file or directory"},
        {R"("format": "showdata")", R"("format": "logdata")", "format: must be \"showdata\""},
        // 24 hours at 120 bpm are 165888000 ticks at 960 per quarter; at 60 bpm, half that.
        {R"("end": 7680)", R"("end": 165888001)",
         "songs[0].timeline.end: lies more than 24 hours of music past start (0) at the song's slowest tempo"},
        {R"("end": 7680, "audioStart": 0, "audioEnd": 7680,
   "tempos": [{"tick": 0, "bpm": 120.0}])",
         R"("end": 82944001, "audioStart": 0, "audioEnd": 7680,
   "tempos": [{"tick": 0, "bpm": 120.0}, {"tick": 3840, "bpm": 60.0}])",
         "songs[0].timeline.end: lies more than 24 hours of music past start (0) at the song's slowest tempo"},
        {R"("songs": [)", R"("songs": {}, "x": [)", "songs: must be an array"},
    };
    for (const auto& row : rows) {
        const std::string error = ErrorWith(row.find, row.replace);
        // The message starts with the bare file name, not with the path, which differs from run to
        // run in a temporary folder.
        EXPECT_EQ(error, std::string("Show.showdata: ") + row.message) << row.replace;
        // A message has to stay on one line, whatever text of the file it quotes.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // The limit itself is still allowed; one tick more is the refused row above. The long end does
    // not meet the limit on bars and beats, because the show has its two entries written and no
    // grid is made.
    EXPECT_EQ(ErrorWith(R"("end": 7680)", R"("end": 165888000)"), "no error") << "24 hours to the tick";
}

// Without written bars, the grid is made from the meters up to the end: a beat of 60 ticks
// (a sixty-fourth at 960 per quarter) at 1000 beats per minute, 200,000 beats in 12
// minutes. One beat more is refused before any of it is made.
TEST_F(ShowDataRefusal, BoundsTheGridOfBarsAndBeats)
{
    // Has to equal the passage in kValid exactly. It reaches from the end to barsBeats so that one
    // replacement can change the end, the tempo and the meter and drop the written entries, which
    // is what makes the reader build the grid.
    const std::string written = R"("end": 7680, "audioStart": 0, "audioEnd": 7680,
   "tempos": [{"tick": 0, "bpm": 120.0}], "keys": [{"tick": 0, "sharps": 0, "minor": false}],
   "meters": [{"tick": 0, "numerator": 4, "denominator": 4, "clocksPerClick": 24, "thirtySecondsPerQuarter": 8}],
   "barsBeats": [{"tick": 0, "bar": "1", "beat": 1}, {"tick": 960, "bar": "1", "beat": 2}],)";
    // A click of 24 MIDI clocks is a quarter, 960 ticks, and a bar of 4/64 has only 240, so the
    // clicks do not divide the bar and the grid falls back on the beats of 60 ticks.
    const auto generated = [](const char* end) {
        return std::string(R"("end": )") + end + R"(, "audioStart": 0, "audioEnd": 7680,
   "tempos": [{"tick": 0, "bpm": 1000}], "keys": [{"tick": 0, "sharps": 0, "minor": false}],
   "meters": [{"tick": 0, "numerator": 4, "denominator": 64, "clocksPerClick": 24, "thirtySecondsPerQuarter": 8}],)";
    };
    // The end is exclusive: 12000000 ticks hold beats at 0 to 11999940, which are 200,000. With
    // the end one tick later, the beat at 12000000 lies before it and becomes number 200,001.
    EXPECT_EQ(ErrorWith(written, generated("12000001")),
              "Show.showdata: songs[0].timeline.meters: would give the song 200001 bars and beats, more than the "
              "200000 a song may have");
    EXPECT_EQ(ErrorWith(written, generated("12000000")), "no error");
    // 999,000 beats: 16.6 hours at 1000 bpm, inside the 24 hours of a song.
    EXPECT_EQ(ErrorWith(written, generated("59940000")),
              "Show.showdata: songs[0].timeline.meters: would give the song 999000 bars and beats, more than the "
              "200000 a song may have");
}

// The grids of all songs together are bounded too: a small file of 150 songs, each at
// the limit of a song, is refused at the eleventh song, before any grid is made. Ten
// songs at the limit are the most a show may have.
TEST_F(ShowDataRefusal, BoundsTheBarsAndBeatsOfTheWholeShow)
{
    // A beat of 60 ticks up to the end: 200,000 beats in 12000000 ticks.
    const auto song = [](int number, const char* end) {
        // Leaves barsBeats out so that the grid is made from the meter, and gives the meter no
        // clocks per click, which the reader accepts. The end alone then decides how many beats
        // the song has.
        return std::string(R"({"number": ")") + std::to_string(number) +
            R"(", "title": "Long", "ticksPerQuarter": 960, "startTick": 0, "midiFile": "data/ok.mid",
  "voiceTracks": [], "timeline": {"start": 0, "end": )" + end + R"(, "audioStart": 0, "audioEnd": 0,
   "tempos": [{"tick": 0, "bpm": 1000}], "keys": [], "meters": [{"tick": 0, "numerator": 4, "denominator": 64}],
   "pages": []}})";
    };
    // Writes a show with one song for each end in the list, numbered from 1, and returns what
    // reading it gives. It goes beside the fixture's own show, so both use the same data/ok.mid.
    const auto show = [&](const std::vector<const char*>& ends) {
        std::string text = R"({"format": "showdata", "formatVersion": 1, "showName": "Long", "songs": [)";
        for (size_t i = 0; i < ends.size(); ++i)
            text += (i == 0 ? "" : ",\n") + song(static_cast<int>(i + 1), ends[i]);
        WriteWholeFile(folder_ / "Long.showdata", text + "]}");
        return ErrorOf(folder_ / "Long.showdata");
    };
    // The message gives the running total with the song that passes the limit, not the total of
    // the file: eleven songs of 200,000 make 2200000. The song's index is 10 because it counts
    // from 0.
    EXPECT_EQ(show(std::vector<const char*>(150, "12000000")),
              "Long.showdata: songs[10].timeline.meters: would bring the show's bars and beats to 2200000, more than "
              "the 2000000 a show may have");
    std::vector<const char*> ten(10, "12000000");
    EXPECT_EQ(show(ten), "no error");
    // An end of 60 holds a single beat, the one at 0, which takes the total from exactly the limit
    // to one above it.
    ten.push_back("60");
    EXPECT_EQ(show(ten),
              "Long.showdata: songs[10].timeline.meters: would bring the show's bars and beats to 2000001, more than "
              "the 2000000 a show may have");
}

// Written bars and beats beyond a limit are refused by the quick read itself, at the
// entry beyond it, naming the file, the song and the limit: the file is read no further
// and not read again as a tree. What follows the limit here is not JSON, which a further
// read would name instead; the tree's own refusal would give the song's whole count.
// The second row is a show of 11 songs of 190,000 entries (about 70 MB).
TEST_F(ShowDataRefusal, WrittenBarsAndBeatsBeyondALimitAreRefusedByTheQuickRead)
{
    // Builds a song whose entries lie one tick apart, with the end set to their number so that
    // each tick from 0 to the last is inside the song. Four entries make a bar: tick 5 is bar 2,
    // beat 2.
    const auto song = [](size_t index, int entries) {
        std::string text = R"({"number": ")" + std::to_string(index + 1) +
            R"(", "title": "Long", "ticksPerQuarter": 960, "startTick": 0, "midiFile": "data/ok.mid",
  "voiceTracks": [], "timeline": {"start": 0, "end": )" + std::to_string(entries) + R"(, "audioStart": 0,
   "audioEnd": 0, "tempos": [{"tick": 0, "bpm": 120}], "keys": [],
   "meters": [{"tick": 0, "numerator": 4, "denominator": 4}], "pages": [], "barsBeats": [)";
        for (int tick = 0; tick < entries; ++tick) {
            text += tick == 0 ? "{\"tick\":" : ",{\"tick\":";
            text += std::to_string(tick) + ",\"bar\":\"" + std::to_string(tick / 4 + 1) + "\",\"beat\":" +
                std::to_string(tick % 4 + 1) + "}";
        }
        return text + "]}}";
    };
    // The two rows separate the two limits. One song of 200,001 entries passes its own limit at
    // once. Songs of 190,000 stay below that limit, ten of them make 1,900,000, and the eleventh
    // takes the show past 2,000,000 partway through.
    const struct {
        const char* name;
        size_t songs;
        int entries; // of each song
        const char* message;
    } rows[] = {
        {"a song", 1, 200001,
         "Long.showdata: songs[0].timeline.barsBeats: would give the song more than the 200000 bars and beats a song "
         "may have"},
        {"the show", 11, 190000,
         "Long.showdata: songs[10].timeline.barsBeats: would bring the show's bars and beats past the 2000000 a show "
         "may have"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        {
            // Built in a block of its own so that the text, tens of megabytes in the second row,
            // is released before the file is read.
            std::string text = R"({"format": "showdata", "formatVersion": 1, "showName": "Long", "songs": [)";
            for (size_t i = 0; i < row.songs; ++i)
                text += (i == 0 ? "" : ",\n") + song(i, row.entries);
            WriteWholeFile(folder_ / "Long.showdata", text + "]} and no JSON after the limit");
        }
        try {
            // The second argument asks for the quick read alone, so a refusal here cannot come
            // from the tree.
            vell_core_detail::ReadShowContent(folder_ / "Long.showdata", true);
            ADD_FAILURE() << "the quick read took it";
        } catch (const vell_core_detail::ShowDataRefusal& e) {
            EXPECT_STREQ(e.what(), row.message);
        } catch (const std::exception& e) {
            // The more specific handler has to stand first. Arriving here means another error
            // ended the read, for example that of the text after the limit, so the reader went on
            // too far.
            ADD_FAILURE() << "refused, but not for its size: " << e.what();
        }
        // Reading the show in the ordinary way has to give the same message: a refusal for size is
        // final and does not lead to a second try with the tree, whose wording differs.
        EXPECT_EQ(ErrorOf(folder_ / "Long.showdata"), row.message);
    }
}

// Without written bars the grid counts the clicks of each meter where they divide its
// bar, as a written grid does and the metronome clicks (6/8 at 36 MIDI clocks a click:
// a dotted quarter, twice a bar), and its beats where they do not (7/8 at 36).
TEST(ShowData, MakesAnEntryPerClickOfTheMeterWhereTheClicksDivideTheBar)
{
    TempFolder folder;
    vell_midi::ShowDescription description;
    description.showName = "Meters";
    vell_midi::SongDescription song;
    song.number = "1";
    song.ticksPerQuarter = 480;
    song.midiFile = "data/1.mid";
    song.timeline.SetEndTickIndex(9840);
    song.timeline.GetTempos().push_back(TL::Tempo(0, 120));
    // The fourth argument is the MIDI clocks per click, 24 to a quarter, so 36 clocks are 36 * 480
    // / 24 = 720 ticks. That divides a 6/8 bar of 1440 into two, but not a 7/8 bar of 1680, which
    // gets seven entries of 240. Each meter starts where a bar of the one before it ends, and the
    // last bar, of 1920 ticks, ends at 9840 with the song.
    for (const TL::Meter& meter : {TL::Meter(0, 4, 2), TL::Meter(1920, 6, 3, 36), TL::Meter(4800, 7, 3, 36),
                                   TL::Meter(6480, 6, 3, 24), TL::Meter(7920, 2, 1, 48)})
        song.timeline.GetMeters().push_back(meter);
    description.songs.push_back(song);
    vell_midi::WriteShowData(folder / "Meters.showdata", description);

    // Bar numbers run on across the changes of meter, while the beat begins at 1 again in each
    // bar.
    const TL::TimelineSequence<TL::BarsBeats> expected = {
        // 4/4, a click a quarter.
        {0, "1", 1}, {480, "1", 2}, {960, "1", 3}, {1440, "1", 4},
        // 6/8, a click a dotted quarter.
        {1920, "2", 1}, {2640, "2", 2}, {3360, "3", 1}, {4080, "3", 2},
        // 7/8: a dotted quarter does not divide the bar; an entry an eighth.
        {4800, "4", 1}, {5040, "4", 2}, {5280, "4", 3}, {5520, "4", 4}, {5760, "4", 5}, {6000, "4", 6},
        {6240, "4", 7},
        // 6/8 clicking quarters.
        {6480, "5", 1}, {6960, "5", 2}, {7440, "5", 3},
        // 2/2 clicking halves.
        {7920, "6", 1}, {8880, "6", 2}};
    EXPECT_EQ(vell_midi::ShowData(folder / "Meters.showdata").GetSongData("1").GetTimeline().GetBarsBeats(), expected);
}

TEST_F(ShowDataRefusal, KeepsMidiFilesInsideTheShowFolder)
{
    // Placed beside the show's folder and named after it, so that tests running at the same time
    // do not share it.
    const std::filesystem::path outside =
        folder_.Path().parent_path() / ("outside-" + folder_.Path().filename().string());
    std::filesystem::create_directory(outside);
    std::filesystem::copy_file(kInvalid + "data/ok.mid", outside / "ok.mid");
    // The path "link/ok.mid" is relative and holds no "..", so nothing in its text gives it away.
    // Only following the link shows that it leaves the folder, and since a real MIDI file lies
    // there, a missing file cannot be the reason for the refusal.
    std::filesystem::create_directory_symlink(outside, folder_ / "link");
    const std::string error = ErrorWith(R"("midiFile": "data/ok.mid")", R"("midiFile": "link/ok.mid")");
    // Cleaned up before the expectation and by hand, because this folder is not inside the
    // temporary one.
    std::filesystem::remove_all(outside);
    EXPECT_EQ(error, "Show.showdata: songs[0].midiFile: leaves the show folder");
}

// The differences between two reads of a show, empty when they read the same.
std::string Differences(const vell_core_detail::ShowContent& a, const vell_core_detail::ShowContent& b)
{
    if (a.showName != b.showName)
        return "show name";
    // With equal numbers of songs, finding each song of one show in the other is enough: the other
    // can then hold no extra song.
    if (a.songs.size() != b.songs.size())
        return "number of songs";
    // From here on the differences are collected instead of returned at the first, so that a
    // failed test lists every song concerned.
    std::string differences;
    for (const auto& [number, song] : a.songs) {
        const auto other = b.songs.find(number);
        if (other == b.songs.end()) {
            differences += " song " + number + " missing;";
            continue;
        }
        const vell_midi::SongData& read = other->second;
        if (song.GetTitle() != read.GetTitle() || song.GetTicksPerQuarterNote() != read.GetTicksPerQuarterNote() ||
            song.GetSongStartTickIndex() != read.GetSongStartTickIndex())
            differences += " song " + number + " heading;";
        if (song.GetTimeline() != read.GetTimeline())
            differences += " song " + number + " timeline;";
        const auto& tracks = song.GetVoiceData();
        const auto& readTracks = read.GetVoiceData();
        // Equal sizes and each id found in the other show mean that the sets of ids agree. Once
        // same is false the && chain stops, so at() is not reached for an id that the other show
        // lacks.
        bool same = tracks.size() == readTracks.size();
        for (const auto& [id, track] : tracks) {
            same = same && readTracks.count(id) == 1 && track.GetTrackName() == readTracks.at(id).GetTrackName() &&
                track.GetDefaultProgramChange() == readTracks.at(id).GetDefaultProgramChange() &&
                track.GetIsVocalTrack() == readTracks.at(id).GetIsVocalTrack() &&
                track.GetEvents() == readTracks.at(id).GetEvents();
        }
        if (!same)
            differences += " song " + number + " voice tracks;";
    }
    return differences;
}

// The quick read takes the written bars and beats as the parser goes and leaves every
// other shape to the tree; either way a show reads as the tree reads it.
TEST_F(ShowDataRefusal, ReadsAsTheTreeReadsWithTheBarsAndBeatsTakenQuickly)
{
    // Ends with the comma after the array, so that replacing it with nothing takes the whole
    // member out and leaves valid JSON.
    const std::string entries =
        R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1}, {"tick": 960, "bar": "1", "beat": 2}],)";
    // Entries past the reader's buffer and its window, with a run of white space longer
    // than a window among them.
    std::string many = R"("barsBeats": [)";
    // The long runs come before ticks 999, 1999 and 2999, with a single space or line break before
    // the others. The last tick, 2999, stays below the song's end of 7680, so nothing but the
    // length and the white space is unusual.
    for (int tick = 0; tick < 3000; ++tick) {
        many += (tick == 0 ? "" : ",") + std::string(tick % 1000 == 999 ? 5000 : 1, tick % 2 ? '\n' : ' ');
        many += R"({"tick": )" + std::to_string(tick) + R"(, "bar": ")" + std::to_string(tick / 4 + 1) +
            R"(", "beat": )" + std::to_string(tick % 4 + 1) + "}";
    }
    many += "],";
    struct Row {
        const char* name;
        std::string replace;
        // False marks a shape that the quick read gives up with an exception and only the tree
        // reads.
        bool quick;
    } rows[] = {
        {"as written", entries, true},
        {"members in another order",
         R"("barsBeats": [{"beat": 1, "tick": 0, "bar": "1"}, {"bar": "1A", "beat": 2, "tick": 960}],)", true},
        {"escapes and the greatest values",
         R"("barsBeats": [{"tick": 0, "bar": "\u0031\"", "beat": 2147483647}, {"tick": 7680, "bar": "2", "beat": 1}],)",
         true},
        {"plain and other entries among each other",
         R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1}, {"tick": 960, "bar": "\u0032", "beat": 1},
                          {"tick": 1920, "bar": "3", "beat": 1}, {"tick": 2880, "bar": "IV", "beat": 1},
                          {"tick": 3840, "bar": "5", "beat": 1}],)",
         true},
        {"every kind of white space and none",
         "\"barsBeats\":[{\"tick\":0,\"bar\":\"1\",\"beat\":1},\r\n\t{ \"tick\" :\t960 ,\"bar\": \"1\" ,\"beat\":2\n}\n],",
         true},
        {"many", many, true},
        {"none written", R"("barsBeats": [],)", true},
        {"none written but white space", "\"barsBeats\": [ \n ],", true},
        {"no member", "", true},
        {"another member", R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1, "note": [1]}],)", false},
        {"a member twice", R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1, "beat": 3}],)", false},
        {"the array twice", entries + R"("barsBeats": [],)", false},
        {"the timeline twice", entries + R"("pages": []}, "timeline": {)", false},
    };
    const std::string path = folder_ / "Show.showdata";
    for (const Row& row : rows) {
        std::string text = kValid;
        // The position is not checked: were the entries no longer in kValid, replace would throw
        // std::out_of_range and fail the test.
        text.replace(text.find(entries), entries.size(), row.replace);
        WriteWholeFile(path, text);
        // The tree's result is the reference for both comparisons that follow.
        const vell_core_detail::ShowContent tree = vell_core_detail::ReadShowContent(path, false);
        if (row.quick) {
            EXPECT_EQ(Differences(vell_core_detail::ReadShowContent(path, true), tree), "") << row.name;
        } else {
            EXPECT_THROW(vell_core_detail::ReadShowContent(path, true), std::runtime_error) << row.name;
        }
        // The public way in has to give the tree's result for every row, also for those the quick
        // read has just given up, so it must go on to the tree after such a failure.
        const vell_midi::ShowData show(path);
        EXPECT_EQ(Differences({show.GetShowName(), show.GetSongs()}, tree), "") << row.name;
    }

    // What follows a plain entry decides, as the tree reads it, whether the text is JSON
    // and of the usual shape.
    const char* refused[] = {
        R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1}, ],)",
        R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1} {"tick": 960, "bar": "1", "beat": 2}],)",
        R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1}, 7],)",
        R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1}, {"tick": 01, "bar": "1", "beat": 2}],)",
        R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1}, {"tick": 960, "bar": "1", "beat": 0}],)",
        R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1}, {"tick": 96e1, "bar": "1", "beat": 2}],)",
        R"("barsBeats": [{"tick": 0, "bar": "1", "beat": 1}, {"tick": 0, "bar": "1", "beat": 2}],)",
    };
    // The first entry is plain in each case, and the fault lies in what follows it. Some texts are
    // not JSON, such as a comma before the closing bracket or the number 01. Others are JSON but
    // not a valid show: 96e1 equals 960 and is still refused, because a tick has to be written as
    // a whole number. Neither the quick read nor the show itself may accept any of them.
    for (const char* replace : refused) {
        std::string text = kValid;
        text.replace(text.find(entries), entries.size(), replace);
        WriteWholeFile(path, text);
        EXPECT_THROW(vell_core_detail::ReadShowContent(path, true), std::runtime_error) << replace;
        EXPECT_THROW(vell_midi::ShowData{path}, std::runtime_error) << replace;
    }
}

TEST(ReadStandardMidiFile, RefusesEveryLengthThatDoesNotFit)
{
    // Format 1 with one track and 0x03C0 = 960 ticks per quarter. The lengths are given with the
    // literals here because they hold zero bytes, at which a plain C string would end.
    const std::string header = std::string("MThd\0\0\0\x06\0\x01\0\x01\x03\xC0", 14);
    // Seventeen of the longest deltas pass 32 bits.
    std::string longDeltas;
    // The greatest delta of four bytes is 0x0FFFFFFF = 268435455. Sixteen of them make 4294967280,
    // which still fits in 32 bits, and the seventeenth passes. Its delta starts at 14 + 8 + 16 * 7
    // = 134 and ends before offset 138, the one the message names.
    for (int i = 0; i < 17; ++i)
        longDeltas += std::string("\xFF\xFF\xFF\x7F\x90\x3C\x40", 7);
    // Puts a chunk header of 8 bytes in front, so that a body starts at offset 14 + 8 = 22 of the
    // file. Only the lowest byte of the length is filled in, which limits a body to 255 bytes; the
    // longest here has 17 * 7 = 119.
    auto track = [](const std::string& body) {
        const auto size = static_cast<char>(body.size());
        return std::string("MTrk\0\0\0", 7) + size + body;
    };
    struct Row {
        const char* name;
        std::string bytes;
        // The whole message, with the offset where the reader stopped. For the data byte row, the
        // delta is at 22, the status at 23 and the first data byte at 24, so the 0x80 is at 25.
        const char* message;
    } rows[] = {
        {"empty", "", "no \"MThd\" header"},
        {"short header", std::string("MThd\0\0\0\x04\0\x01\0\x01", 12), "the \"MThd\" header is too short"},
        {"header beyond the file", std::string("MThd\0\0\0\x06\0\x01", 10), "the \"MThd\" header is too short"},
        {"format 2", std::string("MThd\0\0\0\x06\0\x02\0\x01\x03\xC0", 14), "format 2 is not read (only 0 and 1)"},
        {"division 0", std::string("MThd\0\0\0\x06\0\x01\0\x01\0\0", 14), "the division is 0"},
        {"chunk header cut short", header + "MTr", "offset 14: a chunk header is cut short"},
        {"data byte", header + track(std::string("\0\x90\x3C\x80", 4)),
         "track 0, offset 25: data byte 0x80 is not below 0x80"},
        {"running status first", header + track(std::string("\0\x3C\x40", 3)),
         "track 0, offset 23: running status without a status before it"},
        {"meta beyond its chunk", header + track(std::string("\0\xFF\x01\x05" "ab", 6)),
         "track 0, offset 26: a meta event of 5 bytes runs past the end of its chunk"},
        {"sysex beyond its chunk", header + track(std::string("\0\xF0\x7F", 3)),
         "track 0, offset 25: a system exclusive event of 127 bytes runs past the end of its chunk"},
        {"event cut short", header + track(std::string("\0\x90\x3C", 3)),
         "track 0, offset 25: an event runs past the end of its chunk"},
        {"tick over 32 bits", header + track(longDeltas), "track 0, offset 138: the tick passes 32 bits"},
        {"system status", header + track(std::string("\0\xF8", 2)), "track 0, offset 23: unexpected status byte 0xF8"},
    };
    for (const auto& row : rows) {
        try {
            vell_core_detail::ReadStandardMidiFile(row.bytes);
            ADD_FAILURE() << row.name << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), row.message) << row.name;
        }
    }
    // Running status after a channel message; reading stops at the end of track.
    const auto content = vell_core_detail::ReadStandardMidiFile(
        header + track(std::string("\0\x90\x3C\x40\x10\x3C\0\0\xFF\x2F\0\0\x90", 13)));
    // The second event has no status byte and takes over 0x90, at tick 0x10 = 16. The two bytes
    // after the end of track would be an event cut short, so the read succeeds only because it
    // stops before them.
    EXPECT_EQ(content.tracks.at(0), (std::vector<vell_midi::ChannelEvent>{{0, 0x90, 0x3C, 0x40}, {16, 0x90, 0x3C, 0}}));
}

// Describes a show for the round trip, with values chosen so that a default or a mix-up in the
// writer or the reader would show. The first song fills in every kind of member; the second leaves
// out what may be left out.
vell_midi::ShowDescription Described()
{
    vell_midi::ShowDescription show;
    // The quotation marks have to be escaped in the JSON and come back unchanged.
    show.showName = "Written \"Show\"";
    vell_midi::SongDescription song;
    song.number = "1";
    song.title = "Opening";
    song.ticksPerQuarter = 480;
    song.startTick = 480;
    song.midiFile = "data/1.mid";
    TL::Timeline& timeline = song.timeline;
    timeline.SetStartTickIndex(0);
    timeline.SetEndTickIndex(5760);
    timeline.SetAudioStartTickIndex(240);
    timeline.SetAudioEndTickIndex(5000);
    timeline.GetTempos().push_back(TL::Tempo(0, 120));
    timeline.GetTempos().push_back(TL::Tempo(1920, 97.25));
    timeline.GetKeys().push_back(TL::Key(0, -3, true));
    timeline.GetMeters().push_back(TL::Meter(0, 3, 2, 24, 8));
    timeline.GetMeters().push_back(TL::Meter(2880, 6, 3, 36, 8));
    // Twelve entries, labelled with letters and three beats to a bar even after the change to 6/8.
    // A grid made from the meters would look different, so reading these back proves that the
    // written entries were used.
    for (uint32_t tick = 0; tick < 5760; tick += 480)
        timeline.GetBarsBeats().push_back(
            TL::BarsBeats(tick, tick < 2880 ? "A" : "B", static_cast<int>(tick / 480 % 3) + 1));
    timeline.GetPageNums().push_back(TL::PageNum(0, 7));
    // The lower half of each status byte is the channel and equals the track's id, 3 here and 9 in
    // the next track. A program change has one data byte, so its last field is 0.
    song.voiceTracks.push_back({3, "Melody", 40, false, {{0, 0xC3, 40, 0}, {0, 0x93, 60, 100}, {480, 0x83, 60, 0}}});
    // The last event lies far beyond the song's end of 5760 and has to be kept all the same. Its
    // delta of 100000 also needs three bytes as a variable-length quantity, which holds 7 bits in
    // each.
    song.voiceTracks.push_back({9, "Vocal", 52, true, {{0, 0x99, 36, 90}, {100000, 0xE9, 0, 64}}});
    show.songs.push_back(song);

    vell_midi::SongDescription second;
    second.number = "1A";
    second.title = "Made bars";
    second.midiFile = "data/1A.mid";
    // Sets no ticks per quarter, so the default of 960 applies and 3840 ticks are one bar of 2/2.
    // There are no written bars and no voice tracks either.
    second.timeline.SetEndTickIndex(3840);
    second.timeline.GetTempos().push_back(TL::Tempo(0, 60));
    second.timeline.GetMeters().push_back(TL::Meter(0, 2, 1));
    show.songs.push_back(second);
    return show;
}

TEST(WriteShowData, WritesWhatTheReaderReadsBackByteForByteTheSame)
{
    TempFolder folder;
    const vell_midi::ShowDescription description = Described();
    // The same description is written twice to separate folders, so that anything that varies
    // between runs of the writer, or depends on the folder, would show as a difference in the
    // bytes.
    vell_midi::WriteShowData(folder / "one/Show.showdata", description);
    vell_midi::WriteShowData(folder / "two/Show.showdata", description);
    for (const char* file : {"Show.showdata", "data/1.mid", "data/1A.mid"})
        EXPECT_EQ(ReadWholeFile(folder / (std::string("one/") + file)),
                  ReadWholeFile(folder / (std::string("two/") + file)))
            << file;

    const vell_midi::ShowData show(folder / "one/Show.showdata");
    EXPECT_EQ(show.GetShowName(), description.showName);
    ASSERT_EQ(SongNumbers(show), (std::vector<std::string>{"1", "1A"}));
    for (const vell_midi::SongDescription& expected : description.songs) {
        const vell_midi::SongData& song = show.GetSongData(expected.number);
        EXPECT_EQ(song.GetTitle(), expected.title);
        EXPECT_EQ(song.GetTicksPerQuarterNote(), expected.ticksPerQuarter);
        EXPECT_EQ(song.GetSongStartTickIndex(), expected.startTick);
        // A copy, because the timeline read back differs from the described one in two expected
        // ways: it bears the song's title, and it has bars where none were written.
        TL::Timeline timeline = expected.timeline;
        timeline.SetTitle(expected.title);
        // Without bars the reader makes them: one bar of 2/2, whose meter clicks quarters.
        if (timeline.GetBarsBeats().empty())
            timeline.GetBarsBeats() = {TL::BarsBeats(0, "1", 1), TL::BarsBeats(960, "1", 2), TL::BarsBeats(1920, "1", 3),
                                       TL::BarsBeats(2880, "1", 4)};
        EXPECT_EQ(song.GetTimeline(), timeline) << expected.number;
        // Together with the lookup of each described id below, equal sizes rule out an extra
        // track.
        ASSERT_EQ(song.GetVoiceData().size(), expected.voiceTracks.size());
        for (const vell_midi::VoiceTrackDescription& track : expected.voiceTracks) {
            const vell_midi::VoiceTrack& read = song.GetVoiceData().at(track.id);
            EXPECT_EQ(read.GetTrackName(), track.name);
            EXPECT_EQ(read.GetDefaultProgramChange(), track.defaultProgram);
            EXPECT_EQ(read.GetIsVocalTrack(), track.vocal);
            EXPECT_EQ(read.GetEvents(), track.events);
        }
    }
}

TEST(WriteShowData, RefusesWhatCannotBeWrittenAndWritesNothing)
{
    TempFolder folder;
    vell_midi::ShowDescription description = Described();
    // The fault is in the second song, so a writer that checked each song just before writing it
    // would already have begun with the first.
    description.songs[1].midiFile = "../1A.mid";
    EXPECT_THROW(vell_midi::WriteShowData(folder / "Show.showdata", description), std::invalid_argument);
    // Starts from a fresh description; otherwise the path changed above would still be the cause
    // of the second refusal.
    description = Described();
    // This event is at tick 0 but follows one at 480. A MIDI track stores the distance from the
    // event before, which cannot be negative.
    description.songs[0].voiceTracks[0].events.push_back({0, 0x83, 60, 0});
    EXPECT_THROW(vell_midi::WriteShowData(folder / "Show.showdata", description), std::invalid_argument);
    // Holds after both attempts: neither may leave a show file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "Show.showdata"));
}

} // namespace

TEST(ShowData, ReadsEveryShowAsTheTreeReadsIt)
{
    TempFolder folder;
    vell_midi::WriteShowData(folder / "Show.showdata", Described());
    // DEMO_SHOW_FOLDER has to be defined by the build as a string literal, since it is made into a
    // string here.
    const std::string shows[] = {kBasic, std::string(DEMO_SHOW_FOLDER) + "/Demo Show.showdata",
                                 folder / "Show.showdata"};
    for (const std::string& path : shows) {
        // The quick read is called directly, so a show that it would have to leave to the tree
        // throws here and fails the test. That keeps the fixture, the demo show and the writer's
        // own output within the shapes it can take.
        const auto quick = vell_core_detail::ReadShowContent(path, true);
        EXPECT_EQ(Differences(quick, vell_core_detail::ReadShowContent(path, false)), "") << path;
    }
}
