/*
 * Loads manifests from a temporary data folder and checks what the manifest reader accepts, which
 * error text it throws and how it resolves paths, names and types. Most tests install dummy effect
 * files, write a manifest and construct a SfxManifest, which does all its loading and checking in
 * the constructor; the folder must therefore be complete before that. The last test exercises the
 * list type on its own, without any file.
 */
#include "TempFolder.h"
#include "sfx/SfxManifest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>

namespace {

using vell::audio::SfxType;
using vell::audio::sfx::SfxVector;
using vell::sfx::SfxManifest;

// The shipped-data folder pointed at a temporary folder while it lives.
class SfxData {
public:
    SfxData() { setenv("TESSALY_SFX_DATA", folder_.Path().c_str(), 1); }
    ~SfxData() { unsetenv("TESSALY_SFX_DATA"); }

    std::string Catalogue() const { return folder_ / "vell_data/sfx"; }
    // The path may name subfolders, as x/one.sfx does, and they are made first. One byte of
    // content is enough, because loading checks that a file exists and does not decode it.
    void Install(const std::string& relative) const
    {
        std::filesystem::create_directories(std::filesystem::path(Catalogue() + "/" + relative).parent_path());
        WriteWholeFile(Catalogue() + "/" + relative, "x");
    }
    void Manifest(const std::string& text) const
    {
        std::filesystem::create_directories(Catalogue());
        WriteWholeFile(Catalogue() + "/manifest.json", text);
    }

private:
    TempFolder folder_;
};

// Takes the whole key and value as text, not just the number, so a caller can also pass a version
// without quotes or another key in its place. The single effect needs a.sfx to be installed.
std::string WithVersion(const std::string& version)
{
    return R"({"metadata": {)" + version + R"(, "count": 1, "ambientCount": 0}, "sfx": [{"id": "a", "name": "A", "path": "a.sfx"}], "ambient": []})";
}

// An empty result means that the manifest loaded. The object is dropped at once, since only the
// outcome of its constructor matters.
std::string LoadError()
{
    try {
        SfxManifest manifest;
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(SfxManifest, ReadsTheShippedCatalogue)
{
    setenv("TESSALY_SFX_DATA", SFX_DATA_FOLDER, 1);
    SfxManifest manifest;
    // The variable is needed only while loading; the questions below, paths included, are answered
    // from what the constructor stored.
    unsetenv("TESSALY_SFX_DATA");
    struct Row {
        const char* id;
        SfxType type;
        const char* name;
    } rows[] = {
        {"beep", SfxType::PRIMARY, "Beep"},    {"thunder", SfxType::PRIMARY, "Thunder"},
        {"click", SfxType::PRIMARY, "Click"},  {"rain", SfxType::AMBIENT, "Rain"},
        {"room", SfxType::AMBIENT, "Room Tone"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(manifest.HasEffectId(row.id));
        EXPECT_EQ(manifest.type(row.id), row.type);
        EXPECT_EQ(manifest.displayName(row.id), row.name);
        EXPECT_TRUE(std::filesystem::is_regular_file(*manifest.path(row.id)));
    }
    EXPECT_EQ(manifest.SoundEffects().Count(), 3u);
    EXPECT_EQ(manifest.AmbientEffects().Count(), 2u);
    EXPECT_FALSE(manifest.HasEffectId("nothing"));
    EXPECT_EQ(manifest.path("nothing"), std::nullopt);
}

// Of the versions tried, 1.1 and 1.9 load, while 1.0, 0.5 and 2.0 are refused, as is a number in
// place of a string. Wrong JSON types name the place of the fault, such as sfx[0].path.
TEST(SfxManifest, RefusesWhatItCannotUse)
{
    struct Row {
        const char* name;
        std::string manifest;
        std::string error; // empty: loads
    };
    const std::string unsupported = "Unsupported sfx manifest version";
    const Row rows[] = {
        {"1.1", WithVersion(R"("version": "1.1")"), ""},
        {"1.9", WithVersion(R"("version": "1.9")"), ""},
        {"1.0", WithVersion(R"("version": "1.0")"), unsupported},
        {"2.0", WithVersion(R"("version": "2.0")"), unsupported},
        {"0.5", WithVersion(R"("version": "0.5")"), unsupported},
        {"abc", WithVersion(R"("version": "abc")"), unsupported},
        {"numeric", WithVersion(R"("version": 1.5)"), unsupported},
        {"missing version", WithVersion(R"("other": 1)"), unsupported},
        {"no metadata", R"({"sfx": []})", "No metadata available for sound effects"},
        {"no array", R"({"metadata": {"version": "1.1"}, "ambient": []})", "No sound effects available"},
        {"not JSON", "{", "Error parsing sound effects manifest"},
        {"path not a string",
         R"({"metadata": {"version": "1.1", "count": 1}, "sfx": [{"id": "a", "name": "A", "path": 5}], "ambient": []})",
         "Error parsing sound effects manifest: sfx[0].path: must be a string"},
        {"metadata not an object", R"({"metadata": 3, "sfx": [], "ambient": []})",
         "Error parsing sound effects manifest: metadata: must be an object"},
        {"array not an array", R"({"metadata": {"version": "1.1"}, "sfx": {}, "ambient": []})",
         "Error parsing sound effects manifest: sfx: must be an array"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SfxData data;
        // Installed for every row, so that a missing effect file can never be the reason for a
        // failure.
        data.Install("a.sfx");
        data.Manifest(row.manifest);
        EXPECT_EQ(LoadError(), row.error);
    }
}

// Loading does not stop at the first missing file: it gathers them in manifest order and throws
// once, with one indented line for each.
TEST(SfxManifest, ListsEveryMissingFileAtOnce)
{
    const SfxData data;
    data.Manifest(R"({"metadata": {"version": "1.1", "count": 2}, "ambient": [], "sfx": [
        {"id": "a", "name": "A", "path": "a.sfx"}, {"id": "b", "name": "B", "path": "b.sfx"}]})");
    EXPECT_EQ(LoadError(), "The SFX manifest failed to find certain files, indicating the SFX install has failed or "
                             "was corrupted. Please contact VELL. The following errors were found:\n\tMissing: " +
                                 data.Catalogue() + "/a.sfx\n\tMissing: " + data.Catalogue() + "/b.sfx\n");
}

// The ids one and two stand in both lists. For two, the type and path come from the primary entry
// but the display name from the ambient one. Backslashes become slashes, so both spellings of
// x/one.sfx give the same path.
TEST(SfxManifest, PathsNamesAndKinds)
{
    const SfxData data;
    for (const char* file : {"x/one.sfx", "two.sfx", "3.sfx", "4.sfx", "5.sfx", "amb.sfx"})
        data.Install(file);
    // The counts are deliberately too small, 2 for five effects and 0 for two ambient ones, and
    // must not cut the lists short.
    data.Manifest(R"({"metadata": {"version": "1.1", "count": 2, "ambientCount": 0, "huge": 1},
        "sfx": [{"id": "one", "name": "One", "path": "x\\one.sfx"}, {"id": "two", "name": "Two", "path": "two.sfx"},
                {"id": "3", "name": "3", "path": "3.sfx"}, {"id": "4", "name": "4", "path": "4.sfx"},
                {"id": "5", "name": "5", "path": "5.sfx"}],
        "ambient": [{"id": "two", "name": "Ambient Two", "path": "amb.sfx"}, {"id": "one", "name": "O", "path": "x/one.sfx"}]})");
    SfxManifest manifest;
    EXPECT_EQ(manifest.path("one"), data.Catalogue() + "/x/one.sfx");
    EXPECT_EQ(manifest.AmbientEffects().GetPath(1), manifest.path("one"));
    EXPECT_EQ(manifest.type("two"), SfxType::PRIMARY);
    EXPECT_EQ(manifest.path("two"), data.Catalogue() + "/two.sfx");
    EXPECT_EQ(manifest.displayName("two"), "Ambient Two");
    const SfxVector sounds = manifest.SoundEffects();
    ASSERT_EQ(sounds.Count(), 5u);
    // Starts at 2, the first entry beyond the declared count, to show that those entries get their
    // paths too: index 2 has id 3 and so ends in /3.sfx.
    for (size_t i = 2; i < 5; ++i)
        EXPECT_EQ(std::string(sounds.GetPath(i)), data.Catalogue() + "/" + sounds.Get(i) + ".sfx");
}

// The declared count is no more than a hint. Zero must not lose the entry, and a huge number must
// not be reserved, so the capacity stays at one entry at most.
TEST(SfxManifest, CountsThatDoNotFitTheEntries)
{
    for (const char* count : {"0", "1000000000000"}) {
        SCOPED_TRACE(count);
        const SfxData data;
        data.Install("a.sfx");
        data.Manifest(std::string(R"({"metadata": {"version": "1.1", "count": )") + count +
                      R"(}, "ambient": [], "sfx": [{"id": "a", "name": "A", "path": "a.sfx"}]})");
        SfxManifest manifest;
        EXPECT_TRUE(manifest.HasEffectId("a"));
        EXPECT_LE(manifest.SoundEffects().Capacity(), 1u);
    }
}

// Only the temporary folder exists, without a catalogue inside. That is no error: both lists are
// empty, and each prints the message once.
TEST(SfxManifest, AMissingCatalogueIsEmpty)
{
    const SfxData data;
    testing::internal::CaptureStdout();
    SfxManifest manifest;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "No SFX Manifest Found. Returning with no SFX in Manager.\n"
              "No SFX Manifest Found. Returning with no SFX in Manager.\n");
    EXPECT_EQ(manifest.SoundEffects().Count() + manifest.AmbientEffects().Count(), 0u);
}

// Covers the list's index checks, removal, reuse after clearing, moving and copying. A failing
// call has to leave entries, count and capacity as they were.
TEST(SfxVector, ListBehaviour)
{
    SfxVector list;
    list.Add("a");
    list.Add("b");
    struct Row {
        const char* expected;
        std::function<void()> call;
    } failures[] = {
        {"Index out of range from SfxVector::Get(const size_t) const", [&] { list.Get(2); }},
        {"Index out of range from SfxVector::GetPath(3) const with an sfxCount_ of 2", [&] { list.GetPath(3); }},
        {"Index out of range from SfxVector::SetPath(const size_t, char*)", [&] { list.SetPath(2, "p"); }},
        {"Index out of range from SfxVector::Remove(const size_t)", [&] { list.Remove(size_t(2)); }},
        {"Sfx not found", [&] { list.Remove("zz"); }},
        {"Size is too large", [&] { list.Resize(size_t(-1)); }},
        {"Size is smaller than the number of entries", [&] { list.Resize(1); }},
    };
    for (const Row& row : failures) {
        SCOPED_TRACE(row.expected);
        try {
            row.call();
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), row.expected);
        }
        // Checked after each failure, so a call that changed the list before throwing is caught in
        // its own row.
        EXPECT_EQ(list.Count(), 2u);
        EXPECT_EQ(list.Capacity(), 5u);
        EXPECT_STREQ(list.Get(1), "b");
    }
    // A search that finds nothing answers with the largest size_t, while Remove() with an unknown
    // id throws.
    EXPECT_EQ(list.Find("zz"), std::numeric_limits<size_t>::max());

    list.Add("c");
    // The temporary string dies at the end of the statement, so reading /p/c later requires the
    // list to hold a copy of its own.
    for (size_t i = 0; i < 3; ++i)
        list.SetPath(i, (std::string("/p/") + list[i]).c_str());
    // The explicit size_t selects removal by index over removal by id. Taking out b moves c down
    // from index 2 to 1, and its path has to move with it.
    list.Remove(size_t(1));
    EXPECT_STREQ(list.GetPath(1), "/p/c");
    EXPECT_EQ(list.Find("c"), 1u);

    list.Clear();
    list.Add("d");
    // The first slot held /p/a before the clearing; a new entry in it must start without a path
    // and not inherit the old one.
    EXPECT_EQ(list.GetPath(0), nullptr);
    list.SetPath(0, "/p/d");
    EXPECT_STREQ(list.GetPath(0), "/p/d");

    // The source of a move is left empty with capacity 0, and has to be usable again: the next
    // Add() grows it from nothing.
    SfxVector moved = std::move(list);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Capacity(), 0u);
    list.Add("e");
    EXPECT_STREQ(list.Get(0), "e");
    EXPECT_STREQ(moved.Get(0), "d");
    const SfxVector copy = moved;
    EXPECT_TRUE(copy == moved);
    EXPECT_FALSE(copy == list);
}

} // namespace
