#include "DownloadTestSupport.h"
#include "vell_networking/DownloadPlan.h"
#include "vell_networking/PlainFileName.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/time.h>

namespace vell::networking::testing {
namespace {

TEST(PlainFileName, KeepsOnlyAUsableLastComponent)
{
    const struct {
        std::string name;
        std::string plain;
    } rows[] = {
        {"song.mid", "song.mid"},
        {"../escape.bin", "escape.bin"},
        {"/abs.bin", "abs.bin"},
        {"a/../../b", "b"},
        {"..\\..\\w.bin", "w.bin"},
        {"Caf\xC3\xA9 .mid", "Caf\xC3\xA9 .mid"},
        {"", ""},
        {"..", ""},
        {".", ""},
        {"a/", ""},
        {"a/..", ""},
        {std::string("a\0b", 3), ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PlainFileName(row.name), row.plain) << row.name;
}

FileInfo File(const std::string& type, const std::string& name)
{
    FileInfo file;
    file.cloud_id = "id-" + type + name;
    file.file_type = type;
    file.recommended_filename = name;
    return file;
}

TEST(GetDownloadPlan, NamesEveryFileInsideTheShowFolder)
{
    FileInfoList listing;
    listing.customer_name = "Acme/Theatre";
    listing.show_name = "Demo: Show";
    listing.license_id = "L-1";
    const struct {
        std::string type;
        std::string name;
        std::string localPath;
    } rows[] = {
        {"SHOWDATA", "x.showdata", "Acme_Theatre-Demo_ Show-L-1.showdata"},
        {"SCORE", "", "Acme_Theatre-Demo_ Show-L-1.score"},
        {"ARTWORK", "cover.png", "AlbumArtwork.jpg"},
        {"SONG", "1.mid", "data/1.mid"},
        {"SONG", "a/../../b", "data/b"},
        {"LOG", "Demo-1.4.logdata", "Demo-1.4.logdata"},
        {"song", "x.mid", "x.mid"},
        {"SONG", "", ""},
        {"ODD", "..", ""},
    };
    for (const auto& row : rows)
        listing.files.push_back(File(row.type, row.name));
    FileInfo& full = listing.files[3];
    full.original_file_created = -5;
    full.size = 1LL << 40;
    full.major_version = 4000000000u;
    full.minor_version = 7;
    full.link = "http://host/files/1.mid";

    const DownloadPlan plan = GetDownloadPlan(listing);
    ASSERT_EQ(plan.entries.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].type + " " + rows[i].name);
        EXPECT_EQ(plan.entries[i].localPath, rows[i].localPath);
        EXPECT_EQ(plan.entries[i].fileType, rows[i].type);
        EXPECT_EQ(plan.entries[i].cloudId, listing.files[i].cloud_id);
    }
    const DownloadPlanEntry& copied = plan.entries[3];
    EXPECT_EQ(copied.originalFileCreated, -5);
    EXPECT_EQ(copied.size, uint64_t{1} << 40);
    EXPECT_EQ(copied.majorVersion, 4000000000u);
    EXPECT_EQ(copied.minorVersion, 7u);
    EXPECT_EQ(copied.link, "http://host/files/1.mid");

    EXPECT_TRUE(GetDownloadPlan(FileInfoList()).entries.empty());
}

TEST(ValidateDownloadPlan, KeepsWhatIsMissingDifferentOrOlder)
{
    QTemporaryDir show;
    ASSERT_TRUE(show.isValid());
    const int64_t created = 1700000000;
    const struct {
        const char* label;
        std::string localPath;
        std::optional<std::string> local; // absent: no file
        uint64_t serverSize;
        int64_t modified;
        bool kept;
    } rows[] = {
        {"missing", "data/missing.mid", std::nullopt, 4, created, true},
        {"empty on both sides", "data/empty.mid", "", 0, created + 10, true},
        {"same size, modified at creation", "data/same.mid", "abcd", 4, created, false},
        {"same size, modified later", "later.score", "abcd", 4, created + 1, false},
        {"same size, modified before", "data/older.mid", "abcd", 4, created - 1, true},
        {"another size", "data/other.mid", "abcde", 4, created + 10, true},
        {"no local path", "", std::nullopt, 4, created, true},
        // Current copies where the path leads outside the show folder, which is not looked at.
        {"outside the folder", "../outside.mid", "abcd", 4, created, true},
        {"through a parent", "data/../up.mid", "abcd", 4, created, true},
    };
    // A folder inside the temporary one, so that a path leading out of it stays in there.
    const std::string folder = show.filePath("show").toStdString();
    DownloadPlan plan;
    for (const auto& row : rows) {
        DownloadPlanEntry entry;
        entry.localPath = row.localPath;
        entry.cloudId = row.label;
        entry.size = row.serverSize;
        entry.originalFileCreated = created;
        plan.entries.push_back(entry);
        if (!row.local)
            continue;
        const std::string path = folder + "/" + row.localPath;
        WriteFile(path, *row.local);
        const timeval times[2] = {{row.modified, 0}, {row.modified, 0}};
        ASSERT_EQ(utimes(path.c_str(), times), 0);
    }

    std::vector<std::string> kept;
    for (const DownloadPlanEntry& entry : ValidateDownloadPlan(plan, folder).entries)
        kept.push_back(entry.cloudId);
    std::vector<std::string> expected;
    for (const auto& row : rows) {
        if (row.kept)
            expected.push_back(row.label);
    }
    EXPECT_EQ(kept, expected);
    EXPECT_TRUE(ValidateDownloadPlan(DownloadPlan(), show.path().toStdString()).entries.empty());
}

} // namespace
} // namespace vell::networking::testing
