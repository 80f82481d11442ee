// The file "mixersettings": its bytes, what a read refuses, and saves that must not
// damage the file that is there.
#include "MixerFixture.h"

#include "midi_app_core/MixerInvalidFileError.h"
#include "midi_app_core/MixerIoError.h"
#include "midi_app_core/SongMixer.h"

#include "vell_core/Directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <sys/stat.h>

namespace {

// Song "1": track 1 "Piano" (default program 0) and track 2 "Alto" (52), at the defaults.
const std::string kGolden = FromHex(R"(
    14 54 65 73 73 61 6C 79 4D 69 78 65 72 53 65 74 74 69 6E 67 73 01 00 10 54 65 73 73
    61 6C 79 53 6F 6E 67 4D 69 78 65 72 01 31 01 02 00 01 00 05 50 69 61 6E 6F 5A 40 FF
    FF 00 00 00 00 02 00 04 41 6C 74 6F 5A 40 FF FF 34 01 00 00)");
// Offsets in kGolden.
constexpr size_t kSectionTag = 24;
constexpr size_t kSecondTrack = 61;

const std::vector<MixerSong> kGoldenShow = {{"1", {{1, "Piano", 0}, {2, "Alto", 52}}}};

struct Failure {
    std::string type;
    std::string text;
};

class MixerFile : public MixerFixture {
protected:
    MixerFile() { golden_ = MakeShowData(kGoldenShow); }

    // The class and text of what the mixer's read throws for bytes in the file.
    Failure LoadFailure(ProbeMixer& mixer)
    {
        try {
            mixer.LoadFromFile();
        } catch (const std::exception& e) {
            return {typeid(e) == typeid(MixerInvalidFileError) ? "MixerInvalidFileError"
                        : typeid(e) == typeid(MixerIoError)    ? "MixerIoError"
                                                               : typeid(e).name(),
                    e.what()};
        }
        return {"none", ""};
    }
    Failure SaveFailure(ProbeMixer& mixer)
    {
        try {
            mixer.SaveToFile();
        } catch (const std::exception& e) {
            return {typeid(e) == typeid(MixerIoError) ? "MixerIoError" : typeid(e).name(), e.what()};
        }
        return {"none", ""};
    }

    std::unique_ptr<vell_midi::ShowData> golden_;
};

TEST_F(MixerFile, DefaultsOfTheExampleShowAreTheGoldenBytesAndReadBackSo)
{
    {
        auto mixer = MakeMixer(*golden_);
        mixer->SaveToFile();
    }
    ASSERT_EQ(ReadWholeFile(SettingsFile()), kGolden);

    auto mixer = MakeMixer(*golden_);
    EXPECT_EQ(mixer->Bytes(), kGolden);
    Show().LoadSong("1");
    EXPECT_TRUE(mixer->GetVocalTracksAreMuted());
    EXPECT_TRUE(mixer->GetTrackIsVocalTrack(2));
    EXPECT_TRUE(mixer->GetTrackIsMuted(2));
    EXPECT_FALSE(mixer->GetTrackIsVocalTrack(1));
    EXPECT_FALSE(mixer->GetTrackIsMuted(1));
    EXPECT_EQ(mixer->GetTrackDefaultProgramId(2), 52);
    EXPECT_NO_THROW(mixer->TestSerialization());
}

// Every value a record can hold comes back, in byte order of the song numbers, and a
// flag byte of 2 reads as set and is written back as 1.
TEST_F(MixerFile, GeneratedFilesReadBackAsTheyWere)
{
    const std::string longName(255, 'x');
    const auto show = MakeShowData({{"2", {{0, "", 0}, {15, longName, 127}}},
                                    {"10", {{1, "Piano", 3}}},
                                    {"1", {{9, "Drums", 5}, {2, "Alto", 52}}}});
    const auto written = [&](uint8_t flag) {
        return MixerBytes()
            .Text("TessalyMixerSettings")
            .Word(3)
            .Song("1", 0, 2)
            .Track(2, "Alto", 0, 127, 0, 52, flag, 0, flag)
            .Track(9, "Drums", 127, 0, 127, 5, 0, flag, 0)
            .Song("10", flag, 1)
            .Track(1, "Piano", 1, 2, -1, 3, flag, flag, flag)
            .Song("2", 1, 2)
            .Track(0, "", 90, 64, 127, 0, 0, 0, 0)
            .Track(15, longName, 3, 4, 0, 127, 0, 0, flag)
            .Get();
    };
    for (const uint8_t flag : {1, 2}) {
        SCOPED_TRACE("flag byte " + std::to_string(flag));
        WriteWholeFile(SettingsFile(), written(flag));
        auto mixer = MakeMixer(*show);
        EXPECT_EQ(mixer->Bytes(), written(1));
        EXPECT_NO_THROW(mixer->TestSerialization());
    }
}

TEST_F(MixerFile, AFileWithoutSongsReadsAsNone)
{
    WriteWholeFile(SettingsFile(), MixerBytes().Text("TessalyMixerSettings").Word(0).Get());
    auto mixer = MakeMixer(*golden_);
    EXPECT_EQ(LoadFailure(*mixer).type, "none");
    EXPECT_EQ(mixer->Bytes(), MixerBytes().Text("TessalyMixerSettings").Word(0).Get());
}

TEST_F(MixerFile, BytesAfterTheLastSectionAreIgnored)
{
    WriteWholeFile(SettingsFile(), kGolden + "junk");
    auto mixer = MakeMixer(*golden_);
    EXPECT_EQ(LoadFailure(*mixer).type, "none");
    EXPECT_EQ(mixer->Bytes(), kGolden);
}

// Each broken file gives its own class and text, and the mixer made over it has the
// defaults, without an exception.
TEST_F(MixerFile, BrokenFilesAreRefusedWithTheirTextAndGiveTheDefaults)
{
    const std::string reading = "Error occurred while reading mixer settings from file.";
    std::string wrongTag = kGolden;
    wrongTag[1] = 't';
    std::string wrongSection = kGolden;
    wrongSection[kSectionTag + 1] = 't';
    std::string twoSongs = kGolden;
    twoSongs[21] = 2;
    const std::string duplicateSong = twoSongs + kGolden.substr(kSectionTag - 1);
    std::string duplicateTrack = kGolden;
    duplicateTrack[kSecondTrack] = 1;
    struct Case {
        const char* name;
        std::string bytes;
        Failure expected;
    } cases[] = {
        {"empty file", "", {"MixerIoError", reading}},
        {"wrong file tag", wrongTag, {"MixerInvalidFileError", "Not a valid mixer settings file."}},
        {"wrong section tag", wrongSection, {"MixerInvalidFileError", "Found invalid SongMixer section."}},
        {"wrong song count", twoSongs, {"MixerIoError", reading}},
        {"duplicate song", duplicateSong,
         {"MixerInvalidFileError", "Found two SongMixers with the same songNumber"}},
        {"duplicate track", duplicateTrack, {"MixerInvalidFileError", "Found two tracks with the same trackId"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(SettingsFile(), c.bytes);
        auto mixer = MakeMixer(*golden_);
        EXPECT_EQ(mixer->Bytes(), kGolden) << "the defaults";
        const Failure failure = LoadFailure(*mixer);
        EXPECT_EQ(failure.type, c.expected.type);
        EXPECT_EQ(failure.text, c.expected.text);
    }
    // Cut inside each field of the file, a section and both track records.
    for (size_t length = 1; length < kGolden.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
        WriteWholeFile(SettingsFile(), kGolden.substr(0, length));
        auto mixer = MakeMixer(*golden_);
        EXPECT_EQ(mixer->Bytes(), kGolden);
        const Failure failure = LoadFailure(*mixer);
        EXPECT_EQ(failure.type, "MixerIoError");
        EXPECT_EQ(failure.text, reading);
    }
    std::filesystem::remove(SettingsFile());
    auto mixer = MakeMixer(*golden_);
    EXPECT_EQ(mixer->Bytes(), kGolden);
    const Failure missing = LoadFailure(*mixer);
    EXPECT_EQ(missing.type, "MixerIoError");
    EXPECT_EQ(missing.text, "Unable to read from mixer settings file.");
}

// A save that fails leaves the file that was there, and no temporary file; the mixer
// that goes after it does not end the process.
TEST_F(MixerFile, AFailedSaveLeavesTheOldFile)
{
    WriteWholeFile(SettingsFile(), kGolden);
    {
        const auto show = MakeShowData({{"1", {{1, std::string(256, 'n'), 0}}}});
        auto mixer = MakeMixer(*show);
        const Failure failure = SaveFailure(*mixer);
        EXPECT_EQ(failure.type, typeid(std::length_error).name());
        EXPECT_EQ(failure.text, "String length is limited to 256 characters");
        EXPECT_EQ(ReadWholeFile(SettingsFile()), kGolden);
    }
    EXPECT_EQ(ReadWholeFile(SettingsFile()), kGolden);

    std::filesystem::remove(SettingsFile());
    std::filesystem::create_directory(SettingsFile());
    {
        auto mixer = MakeMixer(*golden_);
        const Failure failure = SaveFailure(*mixer);
        EXPECT_EQ(failure.type, "MixerIoError");
        EXPECT_EQ(failure.text, "Error occurred while writing mixer settings to file. Cannot write \"" +
                                    SettingsFile() + "\": Is a directory");
    }
    EXPECT_TRUE(std::filesystem::is_directory(SettingsFile()));
    EXPECT_TRUE(std::filesystem::is_empty(SettingsFile()));
    EXPECT_TRUE(TemporaryFiles().empty());
    std::filesystem::remove(SettingsFile());

    WriteWholeFile(showFolder_ + "/plain", "a file");
    directories.SetShowDirectory(showFolder_ + "/plain/show");
    {
        auto mixer = MakeMixer(*golden_);
        const Failure failure = SaveFailure(*mixer);
        EXPECT_EQ(failure.type, "MixerIoError");
        EXPECT_EQ(failure.text, "Unable to write to mixer settings file. Cannot write \"" + showFolder_ +
                                    "/plain/show/mixersettings\": Not a directory");
    }
    directories.SetShowDirectory(showFolder_);
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// Closing a show saves its mix and tells the caller how that went; the interface that
// goes afterwards saves only a mix changed since, so a failure is not reported twice.
TEST_F(MixerFile, TheShowsSaveTellsItsCallerOnce)
{
    const std::string threadLog = settings_ / "vell.threaderr";
    std::filesystem::create_directory(SettingsFile());
    try {
        Show().SaveMixerSettings();
        ADD_FAILURE() << "saved";
    } catch (const MixerIoError& e) {
        EXPECT_EQ(std::string(e.what()), "Error occurred while writing mixer settings to file. Cannot write \"" +
                                             SettingsFile() + "\": Is a directory");
    }
    show_.reset();
    EXPECT_FALSE(std::filesystem::exists(threadLog)) << ReadWholeFile(threadLog);
    std::filesystem::remove(SettingsFile());

    // A stored mix is not stored again as the show goes; one changed after it is.
    const auto reopen = [this] { show_ = std::make_unique<OpenShow>(showFolder_, settings_.Path().string(), nullptr); };
    reopen();
    Show().SaveMixerSettings();
    const std::string saved = ReadWholeFile(SettingsFile());
    WriteWholeFile(SettingsFile(), "written meanwhile");
    show_.reset();
    EXPECT_EQ(ReadWholeFile(SettingsFile()), "written meanwhile");

    WriteWholeFile(SettingsFile(), saved);
    reopen();
    Show().SaveMixerSettings();
    Show().LoadSong("1");
    Show().SetTrackVolume(1, 17);
    show_.reset();
    reopen();
    Show().LoadSong("1");
    EXPECT_EQ(Show().GetTrackVolume(1), 17);
    EXPECT_FALSE(std::filesystem::exists(threadLog)) << ReadWholeFile(threadLog);
}

// A save writes the mix only where the show folder does not hold it: the file stays the
// very file it was (an atomic write puts a new one in its place) until the mix changes,
// also when the show goes.
TEST_F(MixerFile, AMixTheShowFolderHoldsIsNotWrittenAgain)
{
    const auto fileNumber = [this] {
        struct stat file {};
        return ::stat(SettingsFile().c_str(), &file) == 0 ? file.st_ino : ino_t{0};
    };
    Show().SaveMixerSettings();
    const ino_t written = fileNumber();
    ASSERT_NE(written, ino_t{0});
    Show().LoadSong("1");
    Show().SaveMixerSettings();
    EXPECT_EQ(fileNumber(), written);
    show_.reset();
    EXPECT_EQ(fileNumber(), written);

    show_ = std::make_unique<OpenShow>(showFolder_, settings_.Path().string(), nullptr);
    Show().LoadSong("1");
    Show().SetTrackVolume(1, 17);
    Show().SaveMixerSettings();
    const ino_t changed = fileNumber();
    EXPECT_NE(changed, written);
    show_.reset();
    EXPECT_EQ(fileNumber(), changed);
}

TEST(MixerFileLimits, MoreTracksThanTheFileCanCountAreRefused)
{
    kit::ptr_map<uint16_t, vell_midi::VoiceTrack> tracks;
    for (uint32_t id = 0; id <= 0xFFFF; ++id)
        tracks.emplace(static_cast<uint16_t>(id), static_cast<uint16_t>(id), "Bass", 0, false,
                       std::vector<vell_midi::ChannelEvent>{});
    const SongMixer song("1", tracks);
    std::ostringstream stream;
    try {
        song.WriteToStream(stream);
        ADD_FAILURE() << "written";
    } catch (const MixerIoError& e) {
        EXPECT_STREQ(e.what(), "Too many songs or tracks for the mixer settings file.");
    }
}

} // namespace
