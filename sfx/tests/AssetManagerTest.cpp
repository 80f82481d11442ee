/*
 * Tests the loading of an asset catalogue: which versions load, which entry of a repeated id is
 * kept, and which message comes with a refused file. AssetFolder writes a schema, two small
 * binaries and a catalogue into a temporary directory, then builds an AssetManager over them. Two
 * tests look up assets by id and compare their bytes or sizes. The third runs a table of loads
 * through Refusal, which turns a BadFileException into its text for an exact comparison.
 */
#include "sfx/AssetManager.h"
#include "sfx/BadFileException.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using vell::AssetManager;
using vell::BadFileException;

// Only the presence of an entry's five members is required here. Their types are left open, so an
// entry with a numeric id would satisfy this schema.
const char* const kSchema = R"({
  "type": "object",
  "required": ["filetype", "version", "assets"],
  "properties": {
    "filetype": {"type": "string"},
    "version": {"type": "string"},
    "assets": {"type": "array", "items": {"type": "object", "required": ["type", "id", "group", "name", "filename"]}}
  }
})";

// An asset folder written by the test: the schema, the asset file and the
// assets "a.bin" ("AAA") and "b.bin" ("BB").
class AssetFolder {
public:
    AssetFolder()
    {
        // The directory has to exist before the writes, because an ofstream does not create
        // missing parent directories and the files would silently not appear.
        std::filesystem::create_directory(Folder());
        Write("schema.json", kSchema);
        Write("a.bin", "AAA");
        Write("b.bin", "BB");
    }

    void Write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a load that follows finds the whole text on disk.
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Path(const std::string& name) const { return Folder() + "/" + name; }
    // Inside the temporary folder, so that "../x.bin" stays in it too.
    std::string Folder() const { return folder_.path().toStdString() + "/assets"; }

    // An asset file of that version listing (id, file name) pairs.
    std::string Catalogue(const std::string& version, const std::vector<std::pair<std::string, std::string>>& entries,
                          const std::string& fileType = "vell_assets") const
    {
        // The JSON is pasted together without escaping, so ids and file names must not contain
        // quotes or backslashes. A comma goes before every entry but the first, and an empty list
        // gives "assets": [].
        std::string text = R"({"filetype": ")" + fileType + R"(", "version": ")" + version + R"(", "assets": [)";
        for (size_t i = 0; i < entries.size(); ++i)
            text += std::string(i ? "," : "") + R"({"type": "sound", "id": ")" + entries[i].first +
                    R"(", "group": "g", "name": "n", "filename": ")" + entries[i].second + R"("})";
        // Each call replaces the same assets.json, so a catalogue has to be loaded before the next
        // one is written.
        Write("assets.json", text + "]}");
        return Path("assets.json");
    }

    AssetManager Load(const std::string& assetFile) const { return AssetManager(assetFile, Path("schema.json"), Folder()); }

private:
    QTemporaryDir folder_;
};

// Returns the message of the refusal, or "no exception" when the load succeeds, which matches none
// of the expected texts. Another exception type is not caught here and fails the test in gtest.
std::string Refusal(const std::function<void()>& load)
{
    try {
        load();
    } catch (const BadFileException& e) {
        return e.what();
    }
    return "no exception";
}

TEST(AssetManager, LoadsOnlyTheVersionsItReads)
{
    const struct Row {
        const char* version;
        bool loads;
    } rows[] = {{"0.7", true}, {"1.0", true}, {"1.1", false}, {"2.0", false}, {"x", false}, {"256.0", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        AssetFolder folder;
        // An unread version must not throw here: the constructor stands outside EXPECT_THROW, so
        // "1.1" has to give a usable manager that simply holds no asset "a".
        const AssetManager manager = folder.Load(folder.Catalogue(row.version, {{"a", "a.bin"}}));
        if (row.loads) {
            const vell::Asset& asset = manager.GetAsset("a");
            EXPECT_EQ(std::string(asset.Bytes().begin(), asset.Bytes().end()), "AAA");
            EXPECT_EQ(asset.Descriptor().Type(), "sound");
            EXPECT_EQ(asset.Descriptor().SourceFilename(), "a.bin");
        } else {
            EXPECT_THROW(manager.GetAsset("a"), std::out_of_range);
        }
    }
}

TEST(AssetManager, TheFirstEntryOfAnIdWinsAndAnUnknownIdIsRefused)
{
    AssetFolder folder;
    // Id "a" is listed first with a.bin (3 bytes) and then with b.bin (2 bytes), so a size of 3
    // shows that the second entry did not replace the first.
    const AssetManager manager = folder.Load(folder.Catalogue("1.0", {{"a", "a.bin"}, {"a", "b.bin"}, {"b", "b.bin"}}));
    EXPECT_EQ(manager.GetAsset("a").Bytes().size(), 3u);
    EXPECT_EQ(manager.GetAsset("b").Bytes().size(), 2u);
    EXPECT_THROW(manager.GetAsset("c"), std::out_of_range);
}

TEST(AssetManager, RefusesWhatItCannotReadOrCheck)
{
    AssetFolder folder;
    // The expected paths are joined as filesystem paths and not normalised, so the "../" is still
    // in the text that the message is compared with.
    const std::string joinedMissing = (std::filesystem::path(folder.Folder()) / "missing.bin").string();
    const std::string joinedOutside = (std::filesystem::path(folder.Folder()) / "../x.bin").string();
    folder.Write("broken.json", R"({"filetype": "vell_assets", "version": "1.0"})");
    folder.Write("memberless.json", R"({"filetype": "vell_assets", "version": "1.0", "assets": [{"type": "s", "id": 1, "group": "g", "name": "n", "filename": "a.bin"}]})");
    // This schema accepts any object, so the rows using it get past validation and reach the
    // manager's own checks of the members.
    folder.Write("other-schema.json", R"({"type": "object"})");
    folder.Write("loose.json", R"({"filetype": "vell_assets", "version": "1.0", "assets": [{"id": "a"}]})");
    // The lambdas run only in the loop below. Rows that call Catalogue therefore write their
    // assets.json just before loading it and do not overwrite one another's.
    const struct Row {
        const char* name;
        std::function<void()> load;
        std::string expected;
    } rows[] = {
        {"missing schema", [&] { AssetManager(folder.Catalogue("1.0", {}), folder.Path("none.json"), folder.Folder()); },
         "Asset Manager Schema Document is not Valid"},
        {"missing asset file", [&] { folder.Load(folder.Path("none.json")); }, "Asset Manager Failed Validation"},
        {"wrong file type", [&] { folder.Load(folder.Catalogue("1.0", {}, "other")); }, "Wrong File Type String"},
        {"missing asset", [&] { folder.Load(folder.Catalogue("1.0", {{"a", "missing.bin"}})); },
         "Unable to read file " + joinedMissing},
        {"outside the folder", [&] { folder.Load(folder.Catalogue("1.0", {{"a", "../x.bin"}})); },
         "Unable to read file " + joinedOutside},
        {"schema broken", [&] { folder.Load(folder.Path("broken.json")); },
         "Asset Manager Failed Validation: Invalid schema: #\nInvalid keyword: required\nInvalid document: #\n"},
        {"member not a string",
         [&] { AssetManager(folder.Path("memberless.json"), folder.Path("other-schema.json"), folder.Folder()); },
         "Asset Manager Failed Validation: assets[0].id: must be a string"},
        {"member missing",
         [&] { AssetManager(folder.Path("loose.json"), folder.Path("other-schema.json"), folder.Folder()); },
         "Asset Manager Failed Validation: assets[0].type: is missing"},
    };
    // The file outside the asset folder really exists, so that row cannot be refused merely
    // because there is nothing to open.
    folder.Write("../x.bin", "outside");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Refusal(row.load), row.expected);
    }
}

} // namespace
