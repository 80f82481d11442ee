/*
 * Builds folders of show files, opens them through the headless facade and checks which files come
 * into force or which exception refuses the folder. Each folder case lists its files, OpenFolder
 * turns the list into a real folder and flattens the outcome into strings, and the test compares
 * these with the expected ones. The later tests open a three-song show through the fixture instead
 * and check page lookup, song data, file names and the operations that the base class refuses.
 */
#include "FacadeFixture.h"

#include "player_core/MethodNotImplemented.h"
#include "player_core/NoChangeLog.h"
#include "player_core/NoShowData.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/ChangeLogVersionError.h"
#include "kit/NotImplementedError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Junk gives a file whose name fits but whose text cannot be read. Folder makes a directory under
// the name, so a search that looks at names alone would be caught.
enum class Content { Show, Log, Junk, Folder };

struct File {
    std::string name;
    Content content;
};

// How a folder opens: the files in force, or the refusal's kind and text.
struct Opened {
    // When the constructor throws, nothing has been assigned yet, so a refused folder leaves the
    // four fields before the error empty.
    std::string showData;
    std::string changeLog;
    std::string score;
    // One "version file" entry for each change log found, in the order of the log map.
    std::vector<std::string> versions;
    // The exception's kind, a space and its text; empty when the folder opened.
    std::string error;
};

class FolderTable : public FacadeFixture {
protected:
    // The folder with the files, each a copy of the test show's file of its kind.
    Opened OpenFolder(const std::vector<File>& files)
    {
        // Write returns the directory of the written test show, which is the source of the copies
        // below.
        const std::string source = show_.Write();
        // Declared before the facade, so the folder object outlives it.
        TempFolder folder;
        for (const File& file : files) {
            const std::string target = folder / file.name;
            if (file.content == Content::Show) {
                // copy_file without options fails on an existing target, so the names within one
                // case must differ.
                std::filesystem::copy_file(source + "/Test.showdata", target);
                // The data directory goes along with the show data. With skip_existing a second
                // Show entry in the same case can copy the tree again without an error.
                std::filesystem::copy(source + "/data", folder / "data",
                                      std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::skip_existing);
            }
            else if (file.content == Content::Log)
                std::filesystem::copy_file(source + "/Test-1.0.logdata", target);
            else if (file.content == Content::Folder)
                std::filesystem::create_directory(target);
            else
                WriteWholeFile(target, "not a show file");
        }
        Opened opened;
        // The specific kinds are caught ahead of std::runtime_error, so that one derived from it
        // is still reported under its own name. The facade lives inside the try block and is gone
        // before the function returns.
        try {
            // On the heap, so that a callback left behind would be a use after free.
            auto facade = std::make_unique<HeadlessInterface>(folder.Path().string(), settings_.Path().string());
            opened.showData = facade->GetShowDataFilename();
            // The facade gives the change log with its directory, which differs for each temporary
            // folder, so only the last path component is kept for comparison.
            opened.changeLog = std::filesystem::path(facade->GetChangelogFilename()).filename().string();
            opened.score = facade->GetScoreFilename();
            // The map's order is kept, so logs created as 1.0, 1.3, 1.2 must come back as 1.0,
            // 1.2, 1.3.
            for (const auto& [version, file] : facade->GetLogMap())
                opened.versions.push_back(version + " " + file);
        } catch (const NoShowData& e) {
            opened.error = std::string("NoShowData ") + e.what();
        } catch (const NoChangeLog& e) {
            opened.error = std::string("NoChangeLog ") + e.what();
        } catch (const CL::ChangeLogVersionError& e) {
            opened.error = std::string("ChangeLogVersionError ") + e.what();
        } catch (const std::runtime_error& e) {
            opened.error = std::string("runtime_error ") + e.what();
        }
        return opened;
    }
};

TEST_F(FolderTable, FindsTheShowFilesAndTheNewestChangeLog)
{
    struct Case {
        const char* what;
        std::vector<File> files;
        Opened expected;
    };
    // The decoys are chosen to win if the rule were broken: the directory A-9.0.logdata has the
    // highest version and Z.showdata sorts last, yet A-1.0.logdata and A.showdata open. With two
    // show data files, A.showdata is junk, so a successful opening shows that B.showdata was the
    // one read.
    const std::vector<Case> cases = {
        {"the highest version opens",
         {{"A-1.0.logdata", Content::Log}, {"A-1.3.logdata", Content::Log}, {"A-1.2.logdata", Content::Log},
          {"A.showdata", Content::Show}},
         {"A.showdata", "A-1.3.logdata", "", {"1.0 A-1.0.logdata", "1.2 A-1.2.logdata", "1.3 A-1.3.logdata"}, ""}},
        {"the version follows the last dash",
         {{"Show-Name-2.5.logdata", Content::Log}, {"A.showdata", Content::Show}},
         {"A.showdata", "Show-Name-2.5.logdata", "", {"2.5 Show-Name-2.5.logdata"}, ""}},
        {"capitals and a further extension are no change logs",
         {{"A-1.1.LOGDATA", Content::Log}, {"A-1.1.logdata.bak", Content::Log}, {"A-1.0.logdata", Content::Log},
          {"A.showdata", Content::Show}},
         {"A.showdata", "A-1.0.logdata", "", {"1.0 A-1.0.logdata"}, ""}},
        {"folders are no show files",
         {{"A-9.0.logdata", Content::Folder}, {"Z.showdata", Content::Folder}, {"A-1.0.logdata", Content::Log},
          {"A.showdata", Content::Show}},
         {"A.showdata", "A-1.0.logdata", "", {"1.0 A-1.0.logdata"}, ""}},
        {"the last show data in byte order is used",
         {{"A.showdata", Content::Junk}, {"B.showdata", Content::Show}, {"A-1.0.logdata", Content::Log}},
         {"B.showdata", "A-1.0.logdata", "", {"1.0 A-1.0.logdata"}, ""}},
        {"a score archive",
         {{"A.showdata", Content::Show}, {"A-1.0.logdata", Content::Log}, {"A.score", Content::Junk}},
         {"A.showdata", "A-1.0.logdata", "A.score", {"1.0 A-1.0.logdata"}, ""}},
        {"neither file", {}, {"", "", "", {}, "NoShowData Cannot locate showdata file"}},
        {"a change log only",
         {{"A-1.0.logdata", Content::Log}},
         {"", "", "", {}, "NoShowData Cannot locate showdata file"}},
        {"show data only",
         {{"A.showdata", Content::Show}},
         {"", "", "", {}, "NoChangeLog Cannot locate change log file."}},
        {"a change log without a version",
         {{"A.showdata", Content::Show}, {"A.logdata", Content::Log}},
         {"", "", "", {}, "ChangeLogVersionError A.logdata: Change log version \"A\" cannot be read"}},
        {"show data that cannot be read",
         {{"A.showdata", Content::Junk}, {"A-1.0.logdata", Content::Log}},
         {"", "", "", {}, "runtime_error A.showdata: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Opened opened = OpenFolder(c.files);
        EXPECT_EQ(opened.showData, c.expected.showData);
        EXPECT_EQ(opened.changeLog, c.expected.changeLog);
        EXPECT_EQ(opened.score, c.expected.score);
        EXPECT_EQ(opened.versions, c.expected.versions);
        // The expected error is compared as a prefix, so "runtime_error A.showdata: " leaves the
        // reader's own wording open.
        EXPECT_EQ(opened.error.substr(0, c.expected.error.size()), c.expected.error);
        // An empty expected prefix matches any error, so this line is what catches an unexpected
        // refusal.
        EXPECT_EQ(opened.error.empty(), c.expected.error.empty()) << opened.error;
    }
    // A refused folder leaves no command callback behind to reach the object.
    for (const char* topic : {notify::names::midiCommandPlay, notify::names::midiCommandPause,
                              notify::names::midiCommandStop, notify::names::midiCommandNextSong,
                              notify::names::midiCommandPreviousSong, notify::names::midiCommandNextMarker,
                              notify::names::midiCommandPreviousMarker, notify::names::midiCommandContinue})
        notify::callbackDispatcher.Notify(topic, nullptr);
}

// Page 12 is in song "1" at 3840 and in song "2" at 1920, which makes the lookup choose between
// them. Song "10" starts at 960 rather than 0, so a start tick that was ignored would show.
class PagesFixture : public FacadeFixture {
protected:
    PagesFixture()
        : FacadeFixture({TestShow::Song{"1", 0, 23040, {TL::PageNum(0, 11), TL::PageNum(3840, 12)}},
                         TestShow::Song{"2", 0, 23040, {TL::PageNum(1920, 12)}},
                         TestShow::Song{"10", 960, 23040, {TL::PageNum(960, 13)}}})
    {
    }
};

TEST_F(PagesFixture, APageCarriedTwiceGivesTheLaterSongAndAMissingPageThrows)
{
    HeadlessInterface& facade = Open();
    using Page = std::pair<std::string, uint32_t>;
    EXPECT_EQ(facade.LookupPage(11), Page("1", 0));
    // The later song wins, not the higher tick: 1920 in song "2" is given although song "1" has
    // the page at 3840.
    EXPECT_EQ(facade.LookupPage(12), Page("2", 1920));
    EXPECT_EQ(facade.LookupPage(13), Page("10", 960));
    try {
        facade.LookupPage(999);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        // The whole text is compared, so a change of the exception's wording breaks this test even
        // if its type stays.
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }
}

TEST_F(PagesFixture, SongDataAndFileNames)
{
    HeadlessInterface& facade = Open();
    const Interface::SongNames expected = {{"1", "Song 1"}, {"2", "Song 2"}, {"10", "Song 10"}};
    EXPECT_EQ(facade.GetSongNamesBySongNumber(), expected);
    // Opening the show selects its first song without a LoadSong call.
    EXPECT_EQ(facade.GetCurrentSongNumber(), "1");
    facade.LoadSong("10");
    EXPECT_EQ(facade.GetCurrentSongNumber(), "10");
    EXPECT_EQ(facade.GetCurrentStartTickIndex(), 960u);
    EXPECT_EQ(facade.GetSongStartTickIndex("10"), 960u);
    EXPECT_EQ(facade.GetSongLength("10"), 23040u);
    EXPECT_EQ(facade.GetSongAudioStartTick("10"), 960u);
    EXPECT_EQ(facade.GetSongAudioEndTick("10"), 23040u);
    EXPECT_TRUE(facade.SongExists("10"));
    EXPECT_FALSE(facade.SongExists("3"));
    // An unknown number is answered with false by SongExists but with an exception by
    // GetSongLength, so callers have to ask first or catch.
    EXPECT_THROW(facade.GetSongLength("3"), std::out_of_range);
    EXPECT_EQ(facade.GetSettingsFilename(), facade.GetShowDirectory() + "/settings.json");
    EXPECT_EQ(facade.GetChangelogFilename(), facade.GetShowDirectory() + "/Test-1.0.logdata");
}

TEST_F(PagesFixture, OperationsThatOnlyAProductProvideThrow)
{
    HeadlessInterface& facade = Open();
    // The qualified calls switch off virtual dispatch, so the bodies in Interface run even where
    // HeadlessInterface overrides them.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        // The harness gives both for the main window's tests; the facade's own throw.
        {[&] { facade.Interface::SetOscControlDefaultPort(53000); },
         "Method SetOscControlDefaultPort Not Implemented."},
        {[&] { facade.Interface::DoOscProcessing(true); }, "Method DoOscProcessing Not Implemented."},
    };
    for (const auto& [call, message] : cases) {
        try {
            call();
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << "no exception for " << message;
        } catch (const MethodNotImplemented& e) {
            // The message is a std::string, so this compares the characters and not two pointers.
            EXPECT_EQ(e.what(), message);
        }
    }
    // This refusal has another exception type, kit::NotImplementedError, and so stands outside the
    // table.
    try {
        facade.GetScoreTar();
        ADD_FAILURE() << "no exception";
    } catch (const kit::NotImplementedError& e) {
        EXPECT_STREQ(e.what(), "The base class Interface does not load the score file.");
    }
}

} // namespace
