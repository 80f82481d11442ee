/*
 * Checks the path helpers with tables of inputs and expected parts, and listdir against a real
 * temporary folder. The tables pin down the edge cases: doubled and trailing separators, the root
 * folder, leading dots and the empty path. Each failure prints the path of its row.
 */
#include "kit/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(KitPath, JoinAndParts)
{
    struct Row {
        const char* a;
        const char* b;
        const char* joined;
    } rows[] = {
        {"show", "data", "show/data"},
        {"show/", "data", "show/data"},
        {"", "data", "data"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(kit::path::Join(row.a, row.b), row.joined) << row.a << " + " << row.b;

    // Only the last dot starts the extension: "A-1.2.logdata.bak" gives ".bak" and leaves
    // "A-1.2.logdata" as the stem. Case is kept, so "A.LOGDATA" gives ".LOGDATA".
    struct Parts {
        const char* path;
        const char* extension;
        const char* basename;
        const char* stem;
    } parts[] = {
        {"dir/A-1.2.logdata.bak", ".bak", "A-1.2.logdata.bak", "A-1.2.logdata"},
        {"A.LOGDATA", ".LOGDATA", "A.LOGDATA", "A"},
        {".hidden", "", ".hidden", ".hidden"},
        {"dir/Show-1.0.logdata", ".logdata", "Show-1.0.logdata", "Show-1.0"},
    };
    for (const auto& row : parts) {
        EXPECT_EQ(kit::path::extension(row.path), row.extension) << row.path;
        EXPECT_EQ(kit::path::basename(row.path), row.basename) << row.path;
        EXPECT_EQ(kit::path::basename_no_ext(row.path), row.stem) << row.path;
    }
}

TEST(KitPath, SplitAndSplitext)
{
    // Each row serves both functions. The stem from splitext keeps the folder, unlike
    // basename_no_ext: "a/b/Show-1.0.logdata" gives "a/b/Show-1.0". A dot in the folder starts no
    // extension, so "dir.x/name" has none, while "..x.y" skips its leading dots and gives ".y".
    struct Row {
        const char* path;
        const char* folder;
        const char* name;
        const char* stem;
        const char* extension;
    } rows[] = {
        {"Show Name-1.4.logdata", "", "Show Name-1.4.logdata", "Show Name-1.4", ".logdata"},
        {"a/b/Show-1.0.logdata", "a/b", "Show-1.0.logdata", "a/b/Show-1.0", ".logdata"},
        {"/c", "/", "c", "/c", ""},
        {"a//c", "a", "c", "a//c", ""},
        {"a.d/", "a.d", "", "a.d/", ""},
        {".hidden", "", ".hidden", ".hidden", ""},
        {"..x.y", "", "..x.y", "..x", ".y"},
        {"dir.x/name", "dir.x", "name", "dir.x/name", ""},
        {"", "", "", "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(kit::path::split(row.path), std::make_pair(std::string(row.folder), std::string(row.name)))
            << row.path;
        EXPECT_EQ(kit::path::splitext(row.path), std::make_pair(std::string(row.stem), std::string(row.extension)))
            << row.path;
    }
}

TEST(KitPath, ListdirSortsByBytesAndNamesAMissingFolder)
{
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char pattern[] = "/tmp/kit_listdir_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir(pattern);
    for (const char* name : {"b", "a", "B"})
        std::ofstream(dir / name) << "x";
    // Byte order puts "B" (0x42) before "a" (0x61), and the files were created in a different
    // order.
    EXPECT_EQ(kit::listdir(dir.string()), (std::vector<std::string>{"B", "a", "b"}));

    const std::string missing = (dir / "missing").string();
    try {
        kit::listdir(missing);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message must hold the full path, not just the last name.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
