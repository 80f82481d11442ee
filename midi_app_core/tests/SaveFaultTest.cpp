// Saves of the open show that fail: into a folder standing at the file's name, onto a
// full file system and past the file-size limit. Each names the file and the reason,
// and leaves every file as it was, with no temporary file beside it.
#include "FullFileSystem.h"
#include "ProductFixture.h"

#include "vell_midi/Destinations.h"
#include "vell_midi/MidiCommandTables.h"

#include "vell_core/IgnoreFileSizeSignal.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

enum class Fault { FolderAtTheName, FullFileSystem, FileSizeLimit };

struct Target {
    std::string what;
    // The file the save writes, in the show's folder "show" or the settings folder "settings".
    std::string file;
    // What the message says before the file's name.
    std::string prefix;
    // Changes what the file holds and saves it.
    std::function<void(OpenShow&)> save;
};

// Every entry under the folder, files with their bytes.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        contents[name] = entry.is_directory() ? "(folder)" : ReadWholeFile(entry.path().string());
    }
    return contents;
}

// Opens a copy of the show in root, with a saved mix and a learned MIDI command as what
// was there, puts the fault in place and saves.
void ExpectSaveToFail(const Target& target, Fault fault, const std::string& root, const FullFileSystem& disk)
{
    const std::string show = root + "/show";
    const std::string settings = root + "/settings";
    const std::string path = root + "/" + target.file;
    std::filesystem::copy(kShowFolder, show, std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(settings);
    OpenShow open(show, settings, nullptr);
    open.LoadSong("1");
    open.SaveMixerSettings();
    open.SetMidiCommand(midi_commands::kConductBeat, 0x90, 0, 60);
    if (fault == Fault::FolderAtTheName) {
        std::filesystem::remove(path);
        std::filesystem::create_directories(path + "/inside");
    }
    const std::map<std::string, std::string> before = Contents(root);

    int reason = 0;
    rlimit unlimited{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    switch (fault) {
    case Fault::FolderAtTheName:
        reason = EISDIR;
        break;
    case Fault::FullFileSystem:
        reason = ENOSPC;
        disk.Fill();
        break;
    case Fault::FileSizeLimit: {
        reason = EFBIG;
        vell::IgnoreFileSizeSignal();
        rlimit small = unlimited;
        small.rlim_cur = 16;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        break;
    }
    }
    std::string message = "(saved)";
    try {
        target.save(open);
    } catch (const std::exception& e) {
        message = e.what();
    }
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    if (fault == Fault::FullFileSystem)
        disk.Empty();

    EXPECT_EQ(message, target.prefix + "Cannot write \"" + path + "\": " + std::strerror(reason));
    EXPECT_EQ(Contents(root), before);
}

TEST(SaveFault, ASaveThatFailsNamesTheFileAndTheReasonAndLeavesWhatWasThere)
{
    // Before the first show starts its threads.
    const FullFileSystem disk;
    vell_midi::Destinations::EnableRecorder();
    vell::TessalyInterface::SetMidiDestinationIndex(RecorderIndex());
    const std::vector<Target> targets = {
        {"mixer settings", "show/mixersettings", "Error occurred while writing mixer settings to file. ",
         [](OpenShow& open) {
             open.SetTrackVolume(1, 17);
             open.SaveMixerSettings();
         }},
        {"change log", "show/MidiFlow-1.1.logdata", "", [](OpenShow& open) { open.SaveChangelog(false); }},
        {"MIDI command settings", "settings/midiCommandSettings", "",
         [](OpenShow& open) { open.SetMidiCommand(midi_commands::kConductBeat, 0x90, 0, 61); }},
    };
    const std::vector<std::pair<Fault, std::string>> faults = {{Fault::FolderAtTheName, "a folder at the name"},
                                                               {Fault::FullFileSystem, "a full file system"},
                                                               {Fault::FileSizeLimit, "a file-size limit"}};
    if (!disk.Available())
        std::cerr << "No full file system here (" << disk.Reason()
                  << "); the file-size limit takes the same path of a write that fails part-way.\n";
    for (const auto& [fault, faultName] : faults) {
        if (fault == Fault::FullFileSystem && !disk.Available())
            continue;
        for (const Target& target : targets) {
            SCOPED_TRACE(target.what + ", " + faultName);
            TempFolder folder;
            const std::string root = fault == Fault::FullFileSystem ? disk.Path() + "/row" : folder.Path().string();
            std::filesystem::create_directory(root);
            ExpectSaveToFail(target, fault, root, disk);
            std::filesystem::remove_all(root);
        }
    }
}

} // namespace
