/*
 * Checks the file helpers against a real temporary folder: atomic writes, the clean-up of
 * temporary files left behind, and the creation of folders. The failure cases look at both sides,
 * that the error names the path and that what stood on disk before is still there. Listing the
 * folder afterwards shows whether a write left a temporary file.
 */
#include "TempFolder.h"

#include "vell_core/IgnoreFileSizeSignal.h"
#include "vell_core/MakeDirectoryIfNeeded.h"
#include "vell_core/RemoveStaleTemporaryFiles.h"
#include "vell_core/WriteFileAtomically.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The names of the folder's entries, to see that no temporary file is left.
std::vector<std::string> Entries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order, so they are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Passes only if the write throws a runtime_error whose message contains the path. An exception of
// another type leaves this function and fails the test.
void ExpectFailureNaming(const std::string& path, const std::string& bytes)
{
    try {
        vell::WriteFileAtomically(path, bytes);
        ADD_FAILURE() << "no exception for " << path;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(WriteFileAtomically, WritesAndReplaces)
{
    TempFolder folder;
    const std::string path = folder / "Show-1.0.logdata";
    vell::WriteFileAtomically(path, "first");
    EXPECT_EQ(ReadWholeFile(path), "first");
    // The explicit length 4 carries the null byte into the string; a writer that treated the bytes
    // as a C string would stop after "a".
    const std::string binary("a\0b\n", 4);
    vell::WriteFileAtomically(path, binary);
    EXPECT_EQ(ReadWholeFile(path), binary);
    vell::WriteFileAtomically(path, "");
    EXPECT_EQ(ReadWholeFile(path), "");

    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. The replaced file must be readable by others too, which a
    // temporary file created with mode 0600 would not be.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"Show-1.0.logdata"});
}

TEST(WriteFileAtomically, FailsWithoutTouchingWhatIsThere)
{
    TempFolder folder;
    // Root ignores permission bits, so a folder standing at the target's name makes the rename fail.
    const std::string blocked = folder / "mixersettings";
    std::filesystem::create_directory(blocked);
    // The file inside shows that the failed write neither removed nor emptied the folder.
    WriteWholeFile(blocked + "/inside", "kept");
    ExpectFailureNaming(blocked, "new");
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_EQ(ReadWholeFile(blocked + "/inside"), "kept");

    // The parent folder is missing, and the write must fail without creating it.
    ExpectFailureNaming(folder / "missing/file.json", "new");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"mixersettings"});
}

TEST(WriteFileAtomically, AFailedWriteLeavesTheOldFileByteIdentical)
{
    TempFolder folder;
    const std::string path = folder / "general_settings.vell";
    const std::string old = "old settings\n";
    WriteWholeFile(path, old);

    // A file size limit makes the write itself fail part-way, as a full disk would; the
    // programs' own setting keeps the signal from ending the process.
    vell::IgnoreFileSizeSignal();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, because a process without privileges can raise it again up
    // to the unchanged hard limit. The 13 old bytes fit under 16, while the 4096 new ones do not.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ExpectFailureNaming(path, std::string(4096, 'n'));
    // The limit holds for the whole process, so it is lifted before anything else writes a file.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    EXPECT_EQ(ReadWholeFile(path), old);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"general_settings.vell"});
}

// Sets the entry's own time of last change (a link's, not its target's) to age seconds ago.
void MakeOlder(const std::string& path, time_t age)
{
    timespec times[2] = {};
    times[0].tv_sec = times[1].tv_sec = time(nullptr) - age;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(RemoveStaleTemporaryFiles, RemovesOnlyOldFilesOfTheTemporaryPattern)
{
    constexpr time_t kTwoHours = 2 * 60 * 60;
    constexpr time_t kOneMinute = 60;
    struct Case {
        std::string name;
        time_t age;
        bool removed;
    };
    // The pattern is a dot, a name that is not empty, another dot and exactly six letters or
    // digits. The near misses break one part each: seven or four characters at the end, a "-"
    // among them, an empty name, no leading dot. ".mixersettings.a1B2c4" fits but is one minute
    // old, so it may belong to a write still running.
    const std::vector<Case> cases = {
        {".mixersettings.a1B2c3", kTwoHours, true},
        {".Show-1.2.logdata.ZZZZZZ", kTwoHours, true},
        {".x.000000", kTwoHours, true},
        {".mixersettings.a1B2c4", kOneMinute, false},
        {".mixersettings.a1B2c3x", kTwoHours, false},
        {".mixersettings.a1B2", kTwoHours, false},
        {".mixersettings.a1B2c-", kTwoHours, false},
        {"..a1B2c3", kTwoHours, false},
        {"mixersettings.a1B2c3", kTwoHours, false},
        {".mixersettings", kTwoHours, false},
        {"Show-1.2.logdata", kTwoHours, false},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        WriteWholeFile(folder / c.name, "x");
        MakeOlder(folder / c.name, c.age);
    }
    // Of the pattern and old, but no regular files.
    std::filesystem::create_directory(folder / ".folder.abcdef");
    MakeOlder(folder / ".folder.abcdef", kTwoHours);
    // The target is an old regular file, so a check that followed the link would take the link for
    // one and remove it.
    std::filesystem::create_symlink(folder / "Show-1.2.logdata", folder / ".link.abcdef");
    MakeOlder(folder / ".link.abcdef", kTwoHours);

    vell::RemoveStaleTemporaryFiles(folder.Path().string());
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / ".folder.abcdef"));
    // is_symlink looks at the link itself, where exists would answer for its target.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / ".link.abcdef"));

    // A missing folder is no error: an exception here would fail the test.
    vell::RemoveStaleTemporaryFiles(folder / "missing");
}

TEST(MakeDirectoryIfNeeded, CreatesNestedFoldersAndRefusesFiles)
{
    TempFolder folder;
    const std::string nested = folder / "data/tessaly/shows";
    vell::MakeDirectoryIfNeeded(nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // A folder that already exists is accepted, with or without a slash at the end.
    vell::MakeDirectoryIfNeeded(nested);
    vell::MakeDirectoryIfNeeded(nested + "/");

    const std::string file = folder / "file";
    WriteWholeFile(file, "x");
    // A file can stand at the path itself or in place of one of its parents; both must throw and
    // name the requested path.
    for (const std::string& path : {file, file + "/sub"}) {
        try {
            vell::MakeDirectoryIfNeeded(path);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ReadWholeFile(file), "x");
}

} // namespace
