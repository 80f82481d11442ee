/*
 * Checks how a change log is read, edited, compared, saved and made active. Tests that write do so
 * in a temporary folder and compare whole file contents, so a change in the written form shows up
 * at once. Wrong input is built as JSON text by two helpers and matched against the full error
 * message. Two things outlive a test: the active change log, set by CreateChangeLog and reached
 * through ActiveChangeLogShared, and the caesura version target. Tests that set the target put it
 * back to 0, and the test that expects no active log has to run before anything in the process
 * activates one.
 */
#include "TempFolder.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CaesuraVersionTarget.h"
#include "vell_core/ChangeLog.h"
#include "vell_core/ChangeLogVersionError.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/FixInvertedPairedEvents.h"
#include "vell_core/ShowData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Relative to the working directory, so the tests must be started from the folder that holds
// tests/.
const std::string kBasicFolder = "tests/fixtures/shows/basic/";

// Lists the names directly inside the folder, without descending into subfolders. The iterator's
// order is unspecified, so the names are sorted to make two listings comparable.
std::vector<std::string> Entries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ChangeLog, ReadsTheBasicChangeLog)
{
    const CL::ChangeLog log(kBasicFolder + "Basic-1.2.logdata");
    EXPECT_EQ(log.GetVersion(), cmn::VELLVersion(1, 2));
    EXPECT_EQ(log.GetShowName(), "Basic");
    EXPECT_EQ(log.GetCustomerName(), "Example Theatre");
    // ASSERT rather than EXPECT: with an empty list the test must stop here, before the index
    // below goes out of range.
    ASSERT_EQ(log.GetNetworks().size(), 1u);
    EXPECT_EQ(log.GetNetworks()[0], CL::NetworkPath("lx", "Lighting desk", "10.0.0.5", 53000, CL::NetworkPath::kUdp));
    EXPECT_EQ(log.GetOutputPathMap().at("main"), CL::OutputPath("main", "Main", "", ""));
    // The exact time is left open; a log read from a file just has to have one.
    EXPECT_GT(log.GetModificationTime(), 0u);

    std::vector<std::string> songs;
    // Songs come in number order, not text order: comparing the numbers as plain strings would put
    // "10" before "2". The three songs also cover the whole attacca range, 0 to 2.
    for (const auto& [number, song] : log.GetSongLogs())
        songs.push_back(number + "=" + std::to_string(song.GetAttacca()));
    EXPECT_EQ(songs, (std::vector<std::string>{"1=0", "2=1", "10=2"}));

    const CL::SongLog& song = log.GetSongLog("1");
    EXPECT_EQ(song.GetVamps().front(), CL::Vamp(1920, 3840, 0, "vamp.1"));
    EXPECT_EQ(song.GetRepeats().front(), CL::Repeat(7680, 9600, 2));
    EXPECT_EQ(song.GetCuts().front(), CL::Cut(5760, 7680));
    EXPECT_EQ(song.GetTranspositions().front(), CL::Transpose(0, 3840, 2));
    EXPECT_EQ(song.GetTempoScales().front(), CL::TempoScale(3840, 7680, 0.9f));
    EXPECT_EQ(song.GetMarkers().front(), CL::Marker(960, "Letter A"));
    EXPECT_EQ(song.GetClicks().front(), CL::Click(1920, 3840, 4));
    EXPECT_EQ(song.GetFermatas().front(), CL::Fermata(11520, 12480));
    EXPECT_EQ(song.GetCaesuras().front(), CL::Caesura(13440, 0));
    EXPECT_EQ(song.GetOscs().front(), CL::Osc(960, CL::OscProperties("/cue/1/go", "lx")));
    ASSERT_EQ(song.GetSfxs().size(), 2u);
    // Both sound effect codes share one list, so the code has to be read from the event itself.
    EXPECT_EQ(song.GetSfxs()[0].code(), 'R');
    EXPECT_EQ(song.GetSfxs()[1].sfx_properties().fadeOut(), 250);
    EXPECT_FLOAT_EQ(song.GetSfxs()[1].sfx_properties().pan(), -0.25f);
    EXPECT_EQ(song.GetVolumePoints().size(), 3u);
    // Asking for a song that the log lacks throws instead of creating an empty one.
    EXPECT_THROW(log.GetSongLog("3"), std::out_of_range);
}

TEST(ChangeLog, SavesANewVersionBesideTheOldAndReadsItBackUnchanged)
{
    TempFolder folder;
    std::filesystem::copy_file(kBasicFolder + "Basic-1.2.logdata", folder / "Basic-1.2.logdata");
    // Keeps the old file's bytes, to prove below that saving under another version leaves it
    // alone.
    const std::string original = ReadWholeFile(folder / "Basic-1.2.logdata");

    CL::ChangeLog log(folder / "Basic-1.2.logdata");
    log.SetVersion(cmn::VELLVersion(1, 3));
    // An empty path lets the log build the name itself from its folder, the part of its file name
    // before the "-" and its version: Basic-1.2 with version 1.3 becomes Basic-1.3.
    EXPECT_EQ(log.Save(""), folder / "Basic-1.3.logdata");
    EXPECT_EQ(ReadWholeFile(folder / "Basic-1.2.logdata"), original);

    CL::ChangeLog reread(folder / "Basic-1.3.logdata");
    EXPECT_EQ(reread.GetVersion(), cmn::VELLVersion(1, 3));
    std::filesystem::create_directory(folder / "elsewhere");
    // A given path is used as it stands: no version is put into the name, although the log has
    // version 1.3.
    EXPECT_EQ(reread.Save(folder / "elsewhere/Copy.logdata"), folder / "elsewhere/Copy.logdata");
    // Reading and writing again yields the same bytes, so a save without changes adds no noise to
    // the file.
    EXPECT_EQ(ReadWholeFile(folder / "elsewhere/Copy.logdata"), ReadWholeFile(folder / "Basic-1.3.logdata"));

    // The fixture is in the written form already; the same version replaces the file.
    CL::ChangeLog same(folder / "Basic-1.2.logdata");
    EXPECT_EQ(same.Save(""), folder / "Basic-1.2.logdata");
    EXPECT_EQ(ReadWholeFile(folder / "Basic-1.2.logdata"), original);

    // Without a "-" the whole base name is the prefix.
    std::filesystem::copy_file(kBasicFolder + "Basic-1.2.logdata", folder / "Plain.logdata");
    CL::ChangeLog plain(folder / "Plain.logdata");
    // The version comes from the log and not from the file name, so a name without one still gets
    // "-2.0" appended.
    plain.SetVersion(cmn::VELLVersion(2, 0));
    EXPECT_EQ(plain.Save(""), folder / "Plain-2.0.logdata");
}

TEST(ChangeLog, AFailedSaveChangesNothing)
{
    TempFolder folder;
    std::filesystem::copy_file(kBasicFolder + "Basic-1.2.logdata", folder / "Basic-1.2.logdata");
    // A folder in the place of the target file makes the save to version 1.4 fail.
    std::filesystem::create_directory(folder / "Basic-1.4.logdata");
    // With a file inside, the folder is not empty, so a plain remove could not quietly clear it
    // out of the way.
    WriteWholeFile(folder / "Basic-1.4.logdata/inside", "kept");
    // Taken before the save, so that a temporary file left behind by the failed attempt would show
    // up as an extra name.
    const auto before = Entries(folder.Path());

    CL::ChangeLog log(folder / "Basic-1.2.logdata");
    log.SetVersion(cmn::VELLVersion(1, 4));
    try {
        log.Save("");
        ADD_FAILURE() << "saved over a folder";
    } catch (const std::runtime_error& e) {
        // The message has to name the target that could not be written, not the file the log was
        // read from.
        EXPECT_NE(std::string(e.what()).find(folder / "Basic-1.4.logdata"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Entries(folder.Path()), before);
    EXPECT_EQ(ReadWholeFile(folder / "Basic-1.4.logdata/inside"), "kept");
    // The log still belongs to its old file, so a later save with an empty path starts from the
    // same name as before.
    EXPECT_EQ(log.GetPath(), folder / "Basic-1.2.logdata");

    // Text that is not UTF-8 is refused before anything is written.
    log.GetSongLog("2").Add(CL::Marker(5, "\xFF"));
    EXPECT_THROW(log.Save(folder / "Other.logdata"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder / "Other.logdata"));
    // A log made in memory has no file name from which a new one could be built, so an empty path
    // is an error here.
    EXPECT_THROW(CL::ChangeLog().Save(""), std::runtime_error);
}

TEST(ChangeLog, BuiltInMemorySavesWhatTheReaderReadsBack)
{
    TempFolder folder;
    CL::ChangeLog log;
    log.SetShowName("Made");
    log.SetCustomerName("Tester");
    log.SetVersion(cmn::VELLVersion(3, 1));
    log.SetNetworks({CL::NetworkPath("sound", "Sound desk", "10.0.0.9", 9000, CL::NetworkPath::kTcp)});
    log.SetOutputPath(CL::OutputPath("fx", "Effects", "hw:1", "Card"));
    // The reference is still used after song "99" has been added and the log saved, so adding a
    // song must not move the songs already there.
    CL::SongLog& song = log.AddSongLog("5");
    song.SetAttacca(CL::SongLog::kSkip);
    // 0.1 has no exact binary form. To read back an equal value the writer has to put out enough
    // digits; the same goes for the scale 0.333f below.
    song.SetVolumePoints({{0, 1.0}, {100, 0.1}});
    // Inverted and zero-length ranges are kept as they are.
    song.Add(CL::Cut(900, 100));
    song.Add(CL::Vamp(40, 40, 3));
    song.Add(CL::TempoScale(0, 10, 0.333f));
    // The quotes in the message must be escaped in the JSON. The network id has to be the one set
    // above, because the reader refuses an OSC event that names an unknown network.
    song.Add(CL::Osc(7, CL::OscProperties("/go 1 \"two\"", "sound"), "osc.1"));
    // A song without events is written too; the last check reads it back.
    log.AddSongLog("99");
    const std::string path = log.Save(folder / "Made-3.1.logdata");

    // Reading starts from the path that Save returned, so this also checks that the returned name
    // is the file written.
    const CL::ChangeLog read(path);
    EXPECT_EQ(read.GetNetworks(), log.GetNetworks());
    EXPECT_EQ(read.GetOutputPathMap(), log.GetOutputPathMap());
    const CL::SongLog& readSong = read.GetSongLog("5");
    EXPECT_EQ(readSong.GetAttacca(), CL::SongLog::kSkip);
    EXPECT_EQ(readSong.GetVolumePoints(), song.GetVolumePoints());
    EXPECT_EQ(readSong.GetCuts().front(), CL::Cut(900, 100));
    EXPECT_EQ(readSong.GetVamps().front(), CL::Vamp(40, 40, 3));
    EXPECT_EQ(readSong.GetTempoScales().front(), song.GetTempoScales().front());
    EXPECT_EQ(readSong.GetOscs().front(), song.GetOscs().front());
    EXPECT_NO_THROW(read.GetSongLog("99"));
}

TEST(SongLog, KeepsEachKindInOrderAndAddressesStable)
{
    CL::SongLog song("1");
    // Events are added out of tick order, and the references are kept to see whether later
    // insertions move the events.
    const cmn::VellEvent& late = song.Add(CL::Marker(500, "late"));
    const cmn::VellEvent& first = song.Add(CL::Marker(100, "first"));
    song.Add(CL::Marker(500, "later"));
    // A hundred more events at ticks 1000 to 1099 make the list grow well past a small first
    // allocation. If the events lay directly in a growing array, the two references would dangle.
    for (int i = 0; i < 100; ++i)
        song.Add(CL::Marker(1000 + i, "filler"));
    // Sorted by tick: 100 comes before 500. The two markers at 500 keep the order in which they
    // were added, "late" and then "later".
    EXPECT_EQ(song.GetMarkers()[0].value(), "first");
    EXPECT_EQ(song.GetMarkers()[1].value(), "late");
    EXPECT_EQ(song.GetMarkers()[2].value(), "later");
    EXPECT_EQ(&song.GetMarkers()[0], &first);
    EXPECT_EQ(&song.GetMarkers()[1], &late);

    // Remove looks for the event by address, not by value. The second call finds that address no
    // longer in the list and returns false.
    EXPECT_TRUE(song.Remove(&late));
    EXPECT_FALSE(song.Remove(&late));
    EXPECT_EQ(song.GetMarkers()[1].value(), "later");
    // 'Z' is the code of no kind that a song log keeps, so there is no list to put the event in.
    EXPECT_THROW(song.Add(cmn::VellEvent('Z', 0, 0)), std::invalid_argument);
    // Attacca runs from 0 to 2; 3 is the first value above the range.
    EXPECT_THROW(song.SetAttacca(3), std::invalid_argument);
}

TEST(ChangeLog, ACopyHoldsEventsOfItsOwn)
{
    CL::ChangeLog log(kBasicFolder + "Basic-1.2.logdata");
    // The copy is taken before the edits below, which must not show through in it.
    const CL::ChangeLog copy(log);
    TempFolder folder;
    // Both logs are saved through temporary copies, so neither log is changed by the save. Equal
    // bytes show that the copy holds the same content.
    EXPECT_EQ(ReadWholeFile(CL::ChangeLog(copy).Save(folder / "Copy-1.2.logdata")),
              ReadWholeFile(CL::ChangeLog(log).Save(folder / "Log-1.2.logdata")));

    const CL::SongLog& original = log.GetSongLog("1");
    const CL::SongLog& copied = copy.GetSongLog("1");
    EXPECT_NE(&original, &copied);
    // front() on an empty list is undefined, so the test stops here if the fixture has no such
    // events.
    ASSERT_FALSE(original.GetMarkers().empty());
    ASSERT_FALSE(original.GetVamps().empty());
    // Equal contents at different addresses: the events themselves were copied, not pointers to
    // them. With shared events, the Remove below would reach into the copy.
    EXPECT_NE(&original.GetMarkers().front(), &copied.GetMarkers().front());
    EXPECT_NE(&original.GetVamps().front(), &copied.GetVamps().front());

    const size_t markers = copied.GetMarkers().size();
    log.GetSongLog("1").Remove(&original.GetMarkers().front());
    log.GetSongLog("1").Add(CL::Cut(100, 200));
    EXPECT_EQ(copied.GetMarkers().size(), markers);
    // The log gained one cut and the copy none, so the counts differ by exactly one.
    EXPECT_EQ(copied.GetCuts().size() + 1, log.GetSongLog("1").GetCuts().size());
}

TEST(ChangeLog, EqualityComparesTheListedVersionFileNotTheContents)
{
    const CL::ChangeLog read(kBasicFolder + "Basic-1.2.logdata");
    CL::ChangeLog edited(read);
    edited.GetSongLog("1").Add(CL::Cut(100, 200));
    // The added cut does not count: version, modification time and origin are the same, so the
    // logs are equal.
    EXPECT_EQ(edited, read);

    CL::ChangeLog listed;
    listed.SetVersion(cmn::VELLVersion(1, 2));
    listed.SetModificationTime(read.GetModificationTime());
    // Version and time agree here, so the difference lies in where the logs come from.
    EXPECT_NE(listed, read); // read from a file, listed in memory
    CL::ChangeLog same;
    same.SetVersion(cmn::VELLVersion(1, 2));
    same.SetModificationTime(read.GetModificationTime());
    EXPECT_EQ(listed, same);
    same.SetModificationTime(read.GetModificationTime() + 1);
    EXPECT_NE(listed, same);
    // The time is put back before the version changes, so that the last inequality can come from
    // the version alone.
    same.SetModificationTime(read.GetModificationTime());
    same.SetVersion(cmn::VELLVersion(1, 3));
    EXPECT_NE(listed, same);
}

TEST(ChangeLog, VolumeAtTick)
{
    CL::ChangeLog log;
    // Between points the gain runs in a straight line: tick 1500 is halfway from 0.5 to 1.0 and
    // gives 0.75, tick 2500 halfway from 0.2 to 0.8 and gives 0.5. Two points on tick 2000 make a
    // jump, and the later one counts at that tick. Before the first point the gain is 1.0, after
    // the last one it stays at 0.8.
    log.AddSongLog("1").SetVolumePoints({{1000, 0.5}, {2000, 1.0}, {2000, 0.2}, {3000, 0.8}});
    // A song without points, like the unknown song "7" in the rows, plays at gain 1.0.
    log.AddSongLog("2");
    struct Row {
        const char* song;
        uint32_t tick;
        double gain;
    } rows[] = {{"1", 0, 1.0},    {"1", 999, 1.0},  {"1", 1000, 0.5}, {"1", 1500, 0.75}, {"1", 2000, 0.2},
                {"1", 2500, 0.5}, {"1", 3000, 0.8}, {"1", 9000, 0.8}, {"2", 1500, 1.0},  {"7", 1500, 1.0}};
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(log.VolumeAtTick(row.song, row.tick), row.gain) << row.song << " " << row.tick;
}

// A change log with one song given as JSON text.
std::string LogWithSong(const std::string& song, int formatVersion = 1)
{
    // Everything around the song is valid, so an error can come only from the text passed in. The
    // single network "lx" is the one id an OSC event may name. The version must stay the first
    // "1.0" in the text, since a test below finds and replaces it.
    return "{\"format\": \"logdata\", \"formatVersion\": " + std::to_string(formatVersion) +
        ", \"version\": \"1.0\", \"showName\": \"S\", \"customerName\": \"C\", \"networks\": [{\"id\": \"lx\", "
        "\"name\": \"L\", \"ipAddress\": \"1.2.3.4\", \"port\": 1, \"transport\": \"udp\"}], \"outputPaths\": [], "
        "\"songs\": [" +
        song + "]}";
}

std::string SongWithEvent(const std::string& event)
{
    // The argument goes between the brackets as it is, so it can hold one event, several separated
    // by commas, or none.
    return "{\"number\": \"1\", \"attacca\": 0, \"volume\": [], \"events\": [" + event + "]}";
}

TEST(ChangeLog, RefusesWrongValuesNamingFileAndMember)
{
    TempFolder folder;
    // Each text breaks one rule, and the message gives the path to the member with indexes from 0.
    // Ticks reach 4294967295, the largest unsigned 32-bit value; counts reach 2147483647, the
    // largest signed one.
    struct Row {
        std::string text;
        const char* message;
    } rows[] = {
        {LogWithSong(SongWithEvent(R"({"code": "X", "start": 0})")), "songs[0].events[0].code: \"X\" is no event code"},
        {LogWithSong(SongWithEvent(R"({"code": "@@", "start": 0})")), "songs[0].events[0].code: must be one character"},
        {LogWithSong(SongWithEvent(R"({"code": "B", "start": "0", "end": 5})")),
         "songs[0].events[0].start: must be a whole number from 0 to 4294967295"},
        {LogWithSong(SongWithEvent(R"({"code": "B", "start": 0})")), "songs[0].events[0].end: is missing"},
        {LogWithSong(SongWithEvent(R"({"code": "A", "start": 0, "end": 5, "count": -1})")),
         "songs[0].events[0].count: must be a whole number from 0 to 2147483647"},
        {LogWithSong(SongWithEvent(R"({"code": "L", "start": 0, "end": 5, "value": 0})")),
         "songs[0].events[0].value: must be a whole number from 1 to 2147483647"},
        {LogWithSong(SongWithEvent(R"({"code": "D", "start": 0, "end": 5, "scale": 0})")),
         "songs[0].events[0].scale: must be above 0"},
        {LogWithSong(SongWithEvent(R"({"code": "S", "start": 0, "message": "/go", "network": "sound"})")),
         "songs[0].events[0].network: names no network of this change log (\"sound\")"},
        {LogWithSong(SongWithEvent(R"({"code": "E", "start": 0, "text": "A", "id": 7})")),
         "songs[0].events[0].id: must be a string"},
        {LogWithSong(SongWithEvent(R"({"code": "Q", "start": 0, "sfx": {"effectId": "x"}})")),
         "songs[0].events[0].sfx.effectIdIndex: is missing"},
        // Two cuts with one id (bars 5 and 7): a delete of the second would find the first.
        {LogWithSong(SongWithEvent(R"({"code": "B", "start": 15360, "end": 16320, "id": "cut.0"},
                                      {"code": "B", "start": 23040, "end": 24000, "id": "cut.0"})")),
         "songs[0].events[1].id: \"cut.0\" is the id of an earlier event of song \"1\""},
        {LogWithSong(SongWithEvent(R"({"code": "E", "start": 0, "text": "A", "id": "e"},
                                      {"code": "B", "start": 0, "end": 5}, {"code": "@", "start": 0, "end": 5,
                                       "count": 2, "id": "e"})")),
         "songs[0].events[2].id: \"e\" is the id of an earlier event of song \"1\""},
        {LogWithSong(R"({"number": "1", "attacca": 3, "volume": [], "events": []})"),
         "songs[0].attacca: must be a whole number from 0 to 2"},
        {LogWithSong(R"({"number": "1", "attacca": 0, "volume": [{"tick": 9, "gain": 1}, {"tick": 5, "gain": 1}],
                        "events": []})"),
         "songs[0].volume[1].tick: 5 is before the tick of the point before it (9)"},
        {LogWithSong(R"({"number": "1", "attacca": 0, "volume": [{"tick": 9, "gain": -0.5}], "events": []})"),
         "songs[0].volume[0].gain: must not be negative"},
        {LogWithSong(R"({"number": "1", "attacca": 0, "volume": [], "events": []},
                        {"number": "1", "attacca": 0, "volume": [], "events": []})"),
         "songs[1].number: song \"1\" is listed twice"},
        {"[1, 2]", "must be an object"},
        {"{\"format\": \"logdata\" \"formatVersion\": 1}", "offset 21: not valid JSON: Missing a comma or '}' after an "
                                                           "object member."},
    };
    for (const auto& row : rows) {
        // The same file is overwritten for each row, so the expected messages can share one file
        // name.
        WriteWholeFile(folder / "Bad-1.0.logdata", row.text);
        try {
            CL::ChangeLog log(folder / "Bad-1.0.logdata");
            ADD_FAILURE() << "accepted " << row.message;
        } catch (const CL::ChangeLogVersionError& e) {
            ADD_FAILURE() << e.what();
        } catch (const std::runtime_error& e) {
            // The whole text is compared, with the bare file name and not its folder in front. In
            // the last row, offset 21 counted from 0 is the quote that opens "formatVersion",
            // where a comma should have come.
            EXPECT_EQ(e.what(), std::string("Bad-1.0.logdata: ") + row.message);
        }
    }

    // Ids are told apart within a song; events without one are many.
    const std::string withoutIds = R"({"code": "B", "start": 0, "end": 5}, {"code": "B", "start": 9, "end": 12})";
    // Two cuts without an id in song "1", and the id "x" once in each song: none of this is a
    // duplicate.
    WriteWholeFile(folder / "Ids-1.0.logdata",
                   LogWithSong(R"({"number": "1", "attacca": 0, "volume": [], "events": [)" + withoutIds +
                               R"(, {"code": "E", "start": 0, "text": "A", "id": "x"}]},
                                  {"number": "2", "attacca": 0, "volume": [], "events": [
                                   {"code": "E", "start": 0, "text": "A", "id": "x"}]})"));
    EXPECT_NO_THROW(CL::ChangeLog(folder / "Ids-1.0.logdata"));

    // The rest of the log is valid and its event list is empty, so the format version 2 is the
    // sole reason to refuse it.
    WriteWholeFile(folder / "New-1.0.logdata", LogWithSong(SongWithEvent(""), 2));
    try {
        CL::ChangeLog log(folder / "New-1.0.logdata");
        ADD_FAILURE() << "read a newer format";
    } catch (const CL::ChangeLogVersionError& e) {
        EXPECT_STREQ(e.what(), "New-1.0.logdata: formatVersion 2 is newer than this program reads (1)");
    }
    std::string badVersion = LogWithSong(SongWithEvent(""));
    // Replaces the first "1.0", which is the log's own version; the format version before it is
    // written as a plain 1.
    badVersion.replace(badVersion.find("1.0"), 3, "1.x");
    WriteWholeFile(folder / "Version-1.0.logdata", badVersion);
    // A version that cannot be parsed is reported as a version error, not as a general wrong
    // value.
    EXPECT_THROW(CL::ChangeLog(folder / "Version-1.0.logdata"), CL::ChangeLogVersionError);
}

TEST(CreateChangeLog, KeepsThePreviousLogWhenTheNewOneCannotBeRead)
{
    TempFolder folder;
    {
        // With no active log, Get throws and Share gives nothing. This holds only as long as
        // nothing has called CreateChangeLog earlier in the same process.
        CL::ActiveChangeLogShared access;
        EXPECT_THROW(access.Get(), std::logic_error);
        EXPECT_FALSE(access.Share());
    }
    CL::CreateChangeLog(kBasicFolder + "Basic-1.2.logdata");
    // The JSON stops after the first member, so reading fails partway through.
    WriteWholeFile(folder / "Broken-1.3.logdata", "{\"format\": \"logdata\", ");
    EXPECT_THROW(CL::CreateChangeLog(folder / "Broken-1.3.logdata"), std::runtime_error);
    EXPECT_THROW(CL::CreateChangeLog(folder / "Missing-1.3.logdata"), std::runtime_error);
    CL::ActiveChangeLogShared access;
    // Neither the broken nor the missing file replaced the active log: it is still the one
    // activated first.
    EXPECT_EQ(access.Get().GetShowName(), "Basic");
    EXPECT_EQ(access.Get().GetVersion(), cmn::VELLVersion(1, 2));
}

TEST(FixInvertedPairedEvents, SwapsInvertedRangesAndGivesEverySongALog)
{
    TempFolder folder;
    CL::ChangeLog log;
    CL::SongLog& song = log.AddSongLog("1");
    song.Add(CL::Vamp(3840, 1920, 0));
    song.Add(CL::Vamp(100, 200, 0));
    song.Add(CL::Marker(50, "point events are never inverted"));
    // The log has songs "1" and "99" but not "2" and "10", which the basic show also contains.
    log.AddSongLog("99");
    // The function under test works on the active log, so this one is saved and activated first.
    CL::CreateChangeLog(log.Save(folder / "Fix-1.0.logdata"));

    const vell_midi::ShowData show(kBasicFolder + "Basic.showdata");
    // The old text must be gone afterwards: the description is replaced, not appended to.
    std::string description = "left from before\n";
    // Returns the number of swapped events. The vamp 100-200 is already in order and the marker
    // has no range, so one event counts.
    EXPECT_EQ(CL::FixInvertedPairedEvents(show, description), 1u);
    EXPECT_EQ(description, "Song 1: Vamp 3840-1920 had its end before its start; swapped.\n");

    CL::ActiveChangeLogShared access;
    const auto& vamps = access.Get().GetSongLog("1").GetVamps();
    EXPECT_EQ(vamps[0], CL::Vamp(100, 200, 0));
    EXPECT_EQ(vamps[1], CL::Vamp(1920, 3840, 0));
    std::vector<std::string> songs;
    // The show's songs "2" and "10" have received logs, and "99" was kept although the show has no
    // such song.
    for (const auto& [number, songLog] : access.Get().GetSongLogs())
        songs.push_back(number);
    EXPECT_EQ(songs, (std::vector<std::string>{"1", "2", "10", "99"}));
}

TEST(SongLog, DisplaysTheCaesurasThisProductPlaysInTickOrder)
{
    CL::SongLog song("1");
    // The second argument is the product a caesura is meant for: 0 shows under both targets tested
    // here, 1 and 2 only under their own.
    const cmn::VellEvent& late = song.Add(CL::Caesura(900, 0));
    song.Add(CL::Caesura(500, 2, "other"));
    const cmn::VellEvent& mine = song.Add(CL::Caesura(700, 1));
    const cmn::VellEvent& first = song.Add(CL::Caesura(100, 0));
    // Without a product every caesura shows.
    EXPECT_EQ(song.GetDisplayCaesurasRef().size(), size_t(4));
    CL::SetCaesuraVersionTarget(1);
    // The list points at the song's own events, so addresses are compared. The casts hold because
    // the song stores each event as its own kind. The caesura at 500 is for product 2 and is left
    // out.
    EXPECT_EQ(song.GetDisplayCaesurasRef(),
              (std::vector<const CL::Caesura*>{static_cast<const CL::Caesura*>(&first),
                                               static_cast<const CL::Caesura*>(&mine),
                                               static_cast<const CL::Caesura*>(&late)}));
    CL::SetCaesuraVersionTarget(2);
    // Ticks 100, 500 and 900 remain; 700 belongs to product 1. The size is checked first because
    // the next line indexes the list.
    ASSERT_EQ(song.GetDisplayCaesurasRef().size(), size_t(3));
    EXPECT_EQ(song.GetDisplayCaesurasRef()[1]->EventId(), "other");
    // The target is the process's own: later tests expect none.
    CL::SetCaesuraVersionTarget(0);
}

TEST(CaesuraVersionTarget, IgnoresTheOtherProductsCaesuras)
{
    // Holds only while no target is set, so it relies on earlier tests having put the target back
    // to 0.
    EXPECT_EQ(CL::GetCaesuraIgnoredVersionTarget(), 0xFFFFFFFFu);
    // Targets 1 and 2 ignore one another. Both 0 and the unknown target 3 give the same value as
    // having no target.
    struct Row {
        uint32_t target;
        uint32_t ignored;
    } rows[] = {{1, 2}, {2, 1}, {0, 0xFFFFFFFF}, {3, 0xFFFFFFFF}};
    for (const auto& row : rows) {
        CL::SetCaesuraVersionTarget(row.target);
        EXPECT_EQ(CL::GetCaesuraIgnoredVersionTarget(), row.ignored) << row.target;
    }
    CL::SetCaesuraVersionTarget(0);
}

} // namespace
