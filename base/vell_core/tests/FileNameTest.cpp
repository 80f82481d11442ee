/*
 * Checks how free text becomes a file or folder name and how a file's modification time is read as
 * an unsigned 32-bit number of seconds. The time test sets known times on a file in a temporary
 * folder and reads them back.
 */
#include "TempFolder.h"

#include "vell_core/ForceAllowed.h"
#include "vell_core/GetFileLastModifiedTime.h"
#include "vell_core/ShowFolderName.h"

#include <gtest/gtest.h>

#include <sys/time.h>

namespace {

TEST(ForceAllowed, ReplacesSeparatorsControlsAndDotOnlyNames)
{
    // Each forbidden character becomes one underscore, so the length stays the same. Dots are
    // replaced only when the name has nothing else: ".." changes, "..a" does not. The explicit
    // length 5 keeps the bytes after the embedded null.
    const struct {
        std::string text;
        std::string allowed;
    } rows[] = {
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"..", "__"},
        {".", "_"},
        {"...", "___"},
        {"\t", "_"},
        {std::string("a\0b\x1f\x7f", 5), "a_b__"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"a.b", "a.b"},
        {"..a", "..a"},
        {" . ", " . "},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(vell::ForceAllowed(row.text), row.allowed) << row.text;
}

TEST(ShowFolderName, JoinsTheThreeSafeTextsWithDashes)
{
    EXPECT_EQ(vell::ShowFolderName("Acme Theatre", "Demo Show", "L-1"), "Acme Theatre-Demo Show-L-1");
    // Each part is cleaned before joining; in the joined text ".." would no longer be a dot-only
    // name.
    EXPECT_EQ(vell::ShowFolderName("Acme/Theatre", "Demo: Show", ".."), "Acme_Theatre-Demo_ Show-__");
}

TEST(GetFileLastModifiedTime, ReadsSecondsClampedToThirtyTwoBits)
{
    TempFolder folder;
    const std::string path = folder / "song.mid";
    WriteWholeFile(path, "x");
    // Times outside the range are clamped, not cut to their low 32 bits: 0x200000000 would
    // otherwise read as 0.
    const struct {
        time_t set;
        uint32_t read;
    } rows[] = {
        {1700000000, 1700000000u},
        {0, 0u},
        {-5, 0u},
        {time_t(0x200000000), 0xFFFFFFFFu},
    };
    for (const auto& row : rows) {
        // The second entry is the modification time; its 999999 microseconds must be dropped, not
        // rounded up to the next second.
        const timeval times[2] = {{row.set, 0}, {row.set, 999999}};
        ASSERT_EQ(utimes(path.c_str(), times), 0);
        EXPECT_EQ(vell::GetFileLastModifiedTime(path), row.read) << row.set;
    }

    const std::string missing = folder / "missing.mid";
    try {
        vell::GetFileLastModifiedTime(missing);
        ADD_FAILURE() << "no exception";
    } catch (const std::filesystem::filesystem_error& e) {
        EXPECT_EQ(e.path1(), missing);
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    }
}

} // namespace
