/*
 * Tests the demo show in two ways. The tests on content read the show folder that the build wrote,
 * so the build must have run the program before. The tests on repeating, replacing and failing
 * start the program as a child process on temporary folders and judge it by its exit code and by
 * what lies there afterwards. Both compare against one list of expected files, and the content
 * tests read the files back through the show, change log, archive and image readers.
 */
#include "vell_core/ChangeLog.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/Editor.h"
#include "vell_core/FixInvertedPairedEvents.h"
#include "vell_core/ShowData.h"

#include <QImage>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// This is the show folder itself, not its parent: ShowPath appends file names to it, and the first
// test lists its parent to see what lies beside it.
const std::string kBuiltShow = DEMO_SHOW_FOLDER;
// Holds files only; ShowEntries adds the folder "data". The lists are compared exactly, so a file
// added to the show, such as the MIDI file of a fourth song, has to be added here too.
const std::vector<std::string> kShowFiles = {"AlbumArtwork.jpg", "Demo Show-1.0.logdata", "Demo Show.score",
                                             "Demo Show.showdata", "data/1.mid", "data/10.mid", "data/2.mid"};

// Owns a fresh folder with a unique name, so tests that run side by side do not meet. It cannot be
// copied, since two owners would delete the same folder.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "demo_show_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder()
    {
        // The overload with an error code does not throw when a file cannot be removed; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Returns the child's exit code, or -1 when it could not be started or was ended by a signal. The
// program's main returns 0, 1 or 2, so -1 cannot be mistaken for one of its own results.
int RunDemoShow(const fs::path& outputFolder)
{
    const std::string program = DEMO_SHOW_PROGRAM;
    const std::string folder = outputFolder.string();
    // posix_spawn wants pointers to non-const char but leaves the strings alone. They point into
    // program and folder, which have to live until the call is done, and the null ends the list.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    // Waiting also makes sure that the child has finished writing before a test looks at the
    // folder.
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every entry below the folder, files and folders, as sorted relative paths.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no fixed order, so the list is sorted to make comparisons with
    // ShowEntries hold.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> ShowEntries()
{
    std::vector<std::string> entries = kShowFiles;
    entries.push_back("data");
    // Sorting again moves "data" from the end to its place before "data/1.mid", the same order
    // that Entries gives.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A file that cannot be opened gives an empty string and no error, so callers have to notice
// emptiness themselves.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// libarchive can return null for a name that is not set, and a std::string must not be built from
// null.
std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

std::string ShowPath(const std::string& name)
{
    return kBuiltShow + "/" + name;
}

// Seven files and the folder "data" make 8 entries; the parent lists those and the show folder
// itself, so 9. A staging folder left behind would raise that count.
TEST(DemoShow, TheBuildWritesExactlyTheShowsFiles)
{
    EXPECT_EQ(Entries(kBuiltShow), ShowEntries());
    // Nothing half-written is left beside it.
    EXPECT_EQ(Entries(fs::path(kBuiltShow).parent_path()).size(), ShowEntries().size() + 1);
}

TEST(DemoShow, TwoRunsWriteTheSameBytes)
{
    TempFolder first;
    TempFolder second;
    ASSERT_EQ(RunDemoShow(first.Path()), 0);
    ASSERT_EQ(RunDemoShow(second.Path()), 0);
    ASSERT_EQ(Entries(first.Path() / "Demo Show"), ShowEntries());
    for (const std::string& file : kShowFiles) {
        const std::string bytes = ReadBytes(first.Path() / "Demo Show" / file);
        // Two files that are both missing would read as equal empty strings, so emptiness is
        // checked apart from the comparison.
        EXPECT_FALSE(bytes.empty()) << file;
        // EXPECT_TRUE on the comparison prints just the file name on failure, where EXPECT_EQ
        // would print the binary content of both files.
        EXPECT_TRUE(bytes == ReadBytes(second.Path() / "Demo Show" / file)) << file << " differs";
    }
}

TEST(DemoShow, ARunReplacesAnOldShowFolderWhole)
{
    TempFolder output;
    // The old folder gets files that the new show does not have, so merging the new files into it
    // instead of replacing it would show in the listing.
    fs::create_directories(output.Path() / "Demo Show" / "data");
    std::ofstream(output.Path() / "Demo Show" / "data" / "old.mid") << "old";
    std::ofstream(output.Path() / "Demo Show" / "Demo Show-0.9.logdata") << "old";

    ASSERT_EQ(RunDemoShow(output.Path()), 0);
    EXPECT_EQ(Entries(output.Path() / "Demo Show"), ShowEntries());
    EXPECT_EQ(Entries(output.Path()).size(), ShowEntries().size() + 1);
    // mkdtemp creates the staging folder for its owner alone, so this bit is set only if Commit
    // widened the permissions.
    EXPECT_EQ(fs::status(output.Path() / "Demo Show").permissions() & fs::perms::others_read, fs::perms::others_read);
}

// With a plain file where the show folder belongs, the run fails as late as in Commit, after all
// files have been written. The listing then shows that the staging folder was removed as well,
// hidden name included.
TEST(DemoShow, AFailedRunLeavesTheOutputFolderAsItWas)
{
    TempFolder output;
    std::ofstream(output.Path() / "Demo Show") << "a file in the way";

    EXPECT_EQ(RunDemoShow(output.Path()), 1);
    EXPECT_EQ(Entries(output.Path()), std::vector<std::string>{"Demo Show"});
    EXPECT_EQ(ReadBytes(output.Path() / "Demo Show"), "a file in the way");
}

TEST(DemoShow, ShowDataReadsBack)
{
    const vell_midi::ShowData show(ShowPath("Demo Show.showdata"));
    EXPECT_EQ(show.GetShowName(), "Demo Show");
    std::vector<std::string> songs;
    for (const auto& [number, song] : show.GetSongs())
        songs.push_back(number + " " + song.GetTitle());
    // The songs come in the order of their numbers; sorted as text, "10" would stand before "2".
    EXPECT_EQ(songs, (std::vector<std::string>{"1 Overture", "2 Two Voices", "10 Finale"}));

    // Pages count on through the show, two a song, and match p1.png to p6.png in the score. A song
    // number that is not listed here makes at() throw.
    const std::map<std::string, std::vector<uint32_t>> pages = {{"1", {1, 2}}, {"2", {3, 4}}, {"10", {5, 6}}};
    for (const auto& [number, song] : show.GetSongs()) {
        SCOPED_TRACE("song " + number);
        EXPECT_EQ(song.GetTicksPerQuarterNote(), 480);
        const TL::Timeline& timeline = song.GetTimeline();
        const int bars = std::stoi(timeline.GetBarsBeats().back().bar_number());
        EXPECT_GE(bars, 16);
        EXPECT_LE(bars, 24);
        std::vector<uint32_t> songPages;
        for (const TL::PageNum& page : timeline.GetPageNums())
            songPages.push_back(page.page());
        EXPECT_EQ(songPages, pages.at(number));
        EXPECT_EQ(timeline.GetPageNums().front().tick(), 0u);

        std::vector<std::string> tracks;
        // A vocal track gets " vocal" appended to its name, so "3 Vocal vocal" is the track named
        // Vocal with its flag set.
        for (const auto& [id, track] : song.GetVoiceData())
            tracks.push_back(std::to_string(id) + " " + track.GetTrackName() +
                             (track.GetIsVocalTrack() ? " vocal" : ""));
        EXPECT_EQ(tracks, (std::vector<std::string>{"1 Piano", "2 Bass", "3 Vocal vocal", "9 Drums"}));
    }

    const auto& tempos = show.GetSongData("1").GetTimeline().GetTempos();
    // The size is asserted, not just expected, because the lines after it index the list and must
    // not run when it is shorter.
    ASSERT_EQ(tempos.size(), 2u);
    EXPECT_EQ(tempos[0], TL::Tempo(0, 120));
    EXPECT_EQ(tempos[1].bpm(), 96);
    const auto& meters = show.GetSongData("2").GetTimeline().GetMeters();
    ASSERT_EQ(meters.size(), 2u);
    EXPECT_EQ(meters[0].as_string(), "4/4");
    EXPECT_EQ(meters[1].as_string(), "3/4");
    const auto& keys = show.GetSongData("10").GetTimeline().GetKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].as_string(), "C");
    EXPECT_EQ(keys[1].as_string(), "D");
    EXPECT_GT(keys[1].tick(), 0u);
}

// Each voice plays notes on the channel of its id, every note ends within the song,
// and the files are of format 1 with one track a voice after the conductor track.
TEST(DemoShow, VoiceTracksPlayWholeNotesOnTheirOwnChannels)
{
    const vell_midi::ShowData show(ShowPath("Demo Show.showdata"));
    for (const auto& [number, song] : show.GetSongs()) {
        const std::string midi = ReadBytes(ShowPath("data/" + number + ".mid"));
        // The header chunk takes 14 bytes: the 4 letters, a 4-byte length and the 6 bytes of data
        // compared below.
        ASSERT_GE(midi.size(), 14u);
        EXPECT_EQ(midi.substr(0, 4), "MThd");
        // The length 6 is needed because the text starts with a zero byte, where a plain C string
        // would end. The pairs are big-endian: format 1, then 5 tracks for the conductor and four
        // voices, then 0x01E0 = 256 + 224 = 480 ticks a quarter.
        EXPECT_EQ(midi.substr(8, 6), std::string("\x00\x01\x00\x05\x01\xE0", 6)) << "format, tracks, division";

        for (const auto& [id, track] : song.GetVoiceData()) {
            SCOPED_TRACE("song " + number + ", track " + std::to_string(id));
            // Counts for each key the notes started and not yet ended. It may never fall below 0
            // and has to be back at 0 after the last event.
            std::map<int, int> sounding;
            int notes = 0;
            for (const vell_midi::ChannelEvent& event : track.GetEvents()) {
                // The low four bits of a status byte are the channel, counted from 0. Id 9 is
                // therefore the channel that musicians call 10, the one General MIDI gives to
                // percussion.
                EXPECT_EQ(event.status & 0x0F, id);
                EXPECT_LE(event.tick, song.GetTimeline().GetEndTickIndex());
                // A note-on with velocity 0 does not count as a start, and the next check then
                // refuses it because its status is not 0x80. Voices thus have to end their notes
                // with real note-off events.
                const bool on = (event.status & 0xF0) == 0x90 && event.data2 > 0;
                ASSERT_TRUE(on || (event.status & 0xF0) == 0x80);
                notes += on ? 1 : 0;
                sounding[event.data1] += on ? 1 : -1;
                ASSERT_GE(sounding[event.data1], 0) << "a note ends that never started";
            }
            // A track without events would pass the checks in the loop, so a minimum number of
            // notes is asked for.
            EXPECT_GT(notes, 8);
            for (const auto& [key, count] : sounding)
                EXPECT_EQ(count, 0) << "key " << key << " never ends";
        }
    }
}

TEST(DemoShow, ChangeLogReadsBackWithEveryEventKind)
{
    const CL::ChangeLog log(ShowPath("Demo Show-1.0.logdata"));
    EXPECT_EQ(log.GetVersion().GetAsString(), "1.0");
    EXPECT_EQ(log.GetShowName(), "Demo Show");
    EXPECT_EQ(log.GetCustomerName(), "Demo Theatre");
    ASSERT_EQ(log.GetNetworks().size(), 1u);
    EXPECT_EQ(log.GetNetworks()[0], CL::NetworkPath("lx", "Lighting desk", "127.0.0.1", 53000));

    const vell_midi::ShowData show(ShowPath("Demo Show.showdata"));
    std::vector<std::string> attacca;
    // Gathers the codes over all songs, as no single song needs to have every kind. Comparing the
    // whole set at the end catches a missing code as well as an unexpected one.
    std::set<unsigned char> codes;
    for (const auto& [number, song] : log.GetSongLogs()) {
        attacca.push_back(number + "=" + std::to_string(song.GetAttacca()));
        EXPECT_FALSE(song.GetMarkers().empty()) << "song " << number;
        // The parameter is generic because each list has its own event type; all they need in
        // common is code().
        auto collect = [&codes](const auto& events) {
            for (const auto& event : events)
                codes.insert(event.code());
        };
        collect(song.GetVamps());
        collect(song.GetRepeats());
        collect(song.GetCuts());
        collect(song.GetTranspositions());
        collect(song.GetTempoScales());
        collect(song.GetMarkers());
        collect(song.GetClicks());
        collect(song.GetFermatas());
        collect(song.GetCaesuras());
        collect(song.GetOscs());
        collect(song.GetSfxs());
        for (const CL::Vamp& vamp : song.GetVamps())
            EXPECT_EQ(vamp.int_value(), 2);
        for (const CL::Repeat& repeat : song.GetRepeats())
            EXPECT_EQ(repeat.int_value(), 2);
        for (const CL::Transpose& transpose : song.GetTranspositions())
            EXPECT_EQ(transpose.int_value(), 2);
        for (const CL::TempoScale& scale : song.GetTempoScales()) {
            // 0.9 has no exact binary form, so the comparison allows a few steps of float
            // rounding.
            EXPECT_FLOAT_EQ(scale.float_value(), 0.9f);
            EXPECT_TRUE(scale.ValueWithinRange());
        }
        // A song with clicks has to be in 4/4 with no change of meter. Its timeline is looked up
        // by the log's song number, so the log and the show data must use the same numbers.
        for (const CL::Click& click : song.GetClicks()) {
            EXPECT_EQ(click.int_value(), 4);
            const TL::Timeline& timeline = show.GetSongData(number).GetTimeline();
            EXPECT_EQ(timeline.GetMeters().front().as_string(), "4/4");
            EXPECT_EQ(timeline.GetMeters().size(), 1u);
        }
    }
    EXPECT_EQ(attacca, (std::vector<std::string>{"1=1", "2=0", "10=2"}));
    EXPECT_EQ(codes, (std::set<unsigned char>{'@', 'A', 'B', 'C', 'D', 'E', 'L', 'M', 'N', 'Q', 'R', 'S'}));
    // The "lx" here is the name of the network checked above; the two have to stay the same.
    EXPECT_EQ(log.GetSongLog("1").GetOscs().front().osc_properties(), CL::OscProperties("/cue/1/go", "lx"));
}

// Opening the show repairs nothing and changes no click: no notice for the operator.
TEST(DemoShow, OpensWithoutNotice)
{
    const vell_midi::ShowData show(ShowPath("Demo Show.showdata"));
    CL::CreateChangeLog(ShowPath("Demo Show-1.0.logdata"));
    std::string repairs;
    EXPECT_EQ(CL::FixInvertedPairedEvents(show, repairs), 0u);
    EXPECT_EQ(repairs, "");
    const CL::Editor editor(show);
    EXPECT_TRUE(editor.GetModifiedClickEdits().empty());
}

TEST(DemoShow, ScoreIsAPlainArchiveOfSixPngPages)
{
    const std::string score = ReadBytes(ShowPath("Demo Show.score"));
    // An ASSERT that fails returns from the test at once, and the pointer then still frees the
    // reader.
    const std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), archive_read_free);
    // Tar is the only format enabled and no decompression filter is, so a compressed score could
    // not be read here.
    ASSERT_EQ(archive_read_support_format_tar(reader.get()), ARCHIVE_OK);
    ASSERT_EQ(archive_read_open_memory(reader.get(), score.data(), score.size()), ARCHIVE_OK);
    std::vector<std::string> names;
    archive_entry* entry = nullptr;
    // The loop ends on a read error just as at the end of the archive. The list of names compared
    // after it is what catches an archive that breaks off early.
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        const std::string name = archive_entry_pathname(entry);
        names.push_back(name);
        EXPECT_EQ(archive_format(reader.get()), ARCHIVE_FORMAT_TAR_USTAR);
        // Times and owners are fixed at 0 or empty, since real ones would make the bytes differ
        // between runs or users.
        EXPECT_EQ(archive_entry_mtime(entry), 0);
        EXPECT_EQ(archive_entry_uid(entry), 0);
        EXPECT_EQ(archive_entry_gid(entry), 0);
        EXPECT_EQ(Text(archive_entry_uname(entry)), "");
        EXPECT_EQ(Text(archive_entry_gname(entry)), "");
        EXPECT_EQ(archive_entry_perm(entry), 0644);

        std::string png(static_cast<size_t>(archive_entry_size(entry)), '\0');
        // Demands the full size, so both a short read and a negative error code stop the test
        // before the image is decoded.
        ASSERT_EQ(archive_read_data(reader.get(), png.data(), png.size()), static_cast<la_ssize_t>(png.size()));
        QImage page;
        ASSERT_TRUE(page.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"))
            << name;
        EXPECT_EQ(page.size(), QSize(850, 1100)) << name;
        // A pixel close to the corner lies outside the music and shows that the background was
        // painted white.
        EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white)) << name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"p1.png", "p2.png", "p3.png", "p4.png", "p5.png", "p6.png"}));
}

TEST(DemoShow, AlbumArtworkIsA600SquareJpeg)
{
    QImage artwork;
    ASSERT_TRUE(artwork.load(QString::fromStdString(ShowPath("AlbumArtwork.jpg")), "JPG"));
    EXPECT_EQ(artwork.size(), QSize(600, 600));
}

} // namespace
