/*
 * Tests the commands an operator triggers from a MIDI device: assigning, learning, firing, storing
 * and disconnecting. Raw bytes injected into a virtual source run on the injecting thread through
 * the message dispatcher to the commands object, which notifies a topic for each command that
 * fires. The fixture records these topics, and GuiRecorder the events meant for the GUI. Tests
 * take and so empty both records between steps. Building the commands object anew over the same
 * settings file shows what was really stored.
 */
#include "TempFolder.h"

#include "vell_midi/MidiCommands.h"
#include "vell_midi/VirtualMidiInput.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/EventObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

using midi_commands::LearnedCommand;
using midi_commands::MidiCommands;
using vell_midi::MidiMessageDispatcher;
using vell_midi::VirtualMidiInput;

namespace {

// The topics the fixture listens to. It reads every payload that is not null as a LearnedCommand,
// so a topic with another kind of payload must not be added here.
const std::vector<const char*> kTopics = {
    notify::names::midiCommandPlay,         notify::names::midiCommandPause,
    notify::names::midiCommandStop,         notify::names::midiCommandNextSong,
    notify::names::midiCommandPreviousSong, notify::names::midiCommandNextMarker,
    notify::names::midiCommandPreviousMarker, notify::names::midiCommandContinue,
    notify::names::statusPulse,             notify::names::midiCommandLearned,
};

// The GUI events of MIDI input, as (event id, value).
class GuiRecorder {
public:
    GuiRecorder()
    {
        observer_.SetCallbackFunc(&GuiRecorder::Record, this);
        observer_.LearnedMIDICommand(16);
        observer_.MIDICommandCanceled(17);
        observer_.MidiNotification(18);
    }

    std::vector<std::pair<int, int>> Take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Hands over the events and leaves an empty list, so each call covers only what came since
        // the last.
        return std::exchange(events_, {});
    }

private:
    static void Record(int id, int value, const char*, void* context)
    {
        auto* self = static_cast<GuiRecorder*>(context);
        std::lock_guard<std::mutex> lock(self->mutex_);
        // The value of a notification is replaced by 0, so the tests compare only that one came.
        self->events_.emplace_back(id, id == 18 ? 0 : value);
    }

    std::mutex mutex_;
    std::vector<std::pair<int, int>> events_;
    // Declared last and therefore destroyed first, while the mutex and the list that Record uses
    // still exist.
    notify::EventObserver observer_;
};

// Learned commands over a virtual input with the sources "Pad" and "Keys", recording
// every topic the commands notify and every GUI event of MIDI input.
class Commands : public ::testing::Test {
protected:
    Commands()
    {
        input_->AddSource("Pad");
        input_->AddSource("Keys");
        // Installed before the dispatcher is made, so that no part of the fixture meets another
        // backend.
        vell_midi::SetMidiInputBackend(input_);
        dispatcher_ = std::make_unique<MidiMessageDispatcher>();
        for (const char* topic : kTopics) {
            notify::callbackDispatcher.AddCallback(this, topic, [this, topic](void* payload) {
                std::lock_guard<std::mutex> lock(mutex_);
                topics_.push_back(topic);
                if (payload != nullptr)
                    learned_.push_back(*static_cast<const LearnedCommand*>(payload));
            });
        }
    }
    // Runs before any member is destroyed, so no callback can reach a dead mutex or list.
    ~Commands() override { notify::callbackDispatcher.RemoveCallbacksForTarget(this); }

    // A new commands object, as a new show would make, over source 0.
    void Build()
    {
        // Without the reset, make_unique would construct the new object while the old one still
        // lived, and two would share the dispatcher and the settings file.
        commands_.reset();
        commands_ = std::make_unique<MidiCommands>(*dispatcher_, path_);
        commands_->ConnectSourceByIndex(0);
    }

    std::vector<std::string> TakeTopics()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(topics_, {});
    }

    TempFolder folder_;
    // Needs folder_ constructed first, hence the order of the two.
    const std::string path_ = folder_ / "midiCommandSettings";
    std::shared_ptr<VirtualMidiInput> input_ = std::make_shared<VirtualMidiInput>();
    std::unique_ptr<MidiMessageDispatcher> dispatcher_;
    // Holds a reference to the dispatcher, so it is declared after it and destroyed before it.
    std::unique_ptr<MidiCommands> commands_;
    GuiRecorder gui_;
    std::mutex mutex_;
    std::vector<std::string> topics_;
    std::vector<LearnedCommand> learned_;
};

// The event that a complete message causes, with the value GuiRecorder puts in.
const std::pair<int, int> kNotification{18, 0};

TEST_F(Commands, LearnedMessageSurvivesARebuildAndFiresOnlyItsCommand)
{
    Build();
    commands_->SetMidiCommand(0, 0x90, 1, 60);
    // From here on the command can only come from the file.
    Build();
    EXPECT_EQ(commands_->GetLearnedCommands(), (std::map<uint8_t, LearnedCommand>{{0, {0, 0x90, 1, 60}}}));
    // The status is stored without its channel: 144 is 0x90, and channel 1 has a field of its own.
    EXPECT_EQ(ReadWholeFile(path_), "{\n  \"format\": \"midiCommands\",\n  \"formatVersion\": 1,\n  \"commands\": [\n"
                                    "    {\"id\": 0, \"status\": 144, \"channel\": 1, \"note\": 60}\n  ]\n}\n");

    // 0x91 is status 0x90 on channel 1 and 0x3C is note 60. The velocity 0x64 is no part of the
    // learned command.
    input_->Inject("Pad", {0x91, 0x3C, 0x64});
    EXPECT_EQ(TakeTopics(), std::vector<std::string>{notify::names::midiCommandPlay});
    EXPECT_EQ(gui_.Take(), (std::vector<std::pair<int, int>>{kNotification}));

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool complete;
    };
    // None of these may fire the command. The flag tells whether the bytes form a complete channel
    // message, which the GUI hears about even when no command matches.
    const std::vector<Case> cases = {
        {"another note", {0x91, 0x3D, 0x64}, true},
        {"another channel", {0x92, 0x3C, 0x64}, true},
        {"note on with velocity 0", {0x91, 0x3C, 0x00}, true},
        {"note off", {0x81, 0x3C, 0x40}, true},
        {"controller of the same number", {0xB1, 0x3C, 0x7F}, true},
        {"truncated", {0x91, 0x3C}, false},
        {"system exclusive", {0xF0, 0x11, 0x3C, 0x64, 0xF7}, false},
        {"real time", {0xF8, 0xFA, 0xFE}, false},
    };
    for (const Case& c : cases) {
        input_->Inject("Pad", c.bytes);
        EXPECT_TRUE(TakeTopics().empty()) << c.what;
        EXPECT_EQ(gui_.Take().size(), c.complete ? 1u : 0u) << c.what;
    }
}

TEST_F(Commands, ControllerReleaseNeverFires)
{
    Build();
    commands_->SetMidiCommand(2, 0xB0, 0, 20);
    commands_->SetMidiCommand(7, 0xC0, 0, 0);
    // Three messages in one delivery. The controller fires at value 127 and not at 0, while the
    // program change fires although its data byte is 0, for there it is the program number.
    input_->Inject("Pad", {0xB0, 0x14, 0x7F, 0xB0, 0x14, 0x00, 0xC0, 0x00});
    EXPECT_EQ(TakeTopics(), (std::vector<std::string>{notify::names::midiCommandStop,
                                                      notify::names::midiCommandContinue}));
}

TEST_F(Commands, LearningReportsTheNextAllowedMessageAndAssignsNothing)
{
    Build();
    commands_->SetMidiCommand(1, 0x90, 0, 10);
    commands_->LearnMidiCommandNoAssign(3);
    commands_->LearnMidiCommandNoAssign(5); // replaces the learning of 3
    EXPECT_FALSE(commands_->IsMidiCommandLearning(3));
    EXPECT_TRUE(commands_->IsMidiCommandLearning(5));
    EXPECT_THROW(commands_->LearnMidiCommandNoAssign(9), std::invalid_argument);
    // The refused id must not end the learning already under way.
    EXPECT_TRUE(commands_->IsMidiCommandLearning(5));

    input_->Inject("Pad", {0xE1, 0x00, 0x40}); // pitch bend is not allowed: still learning
    EXPECT_TRUE(commands_->IsMidiCommandLearning(5));
    // Drops the pitch bend's event, so the next check sees only the note's.
    gui_.Take();

    input_->Inject("Pad", {0x91, 0x3C, 0x64});
    // The message learned fires nothing itself; the one topic is the report.
    EXPECT_EQ(TakeTopics(), std::vector<std::string>{notify::names::midiCommandLearned});
    EXPECT_EQ(learned_, (std::vector<LearnedCommand>{{5, 0x90, 1, 60}}));
    // The value packs id, status with channel, and note: 5 << 16 | 0x91 << 8 | 0x3C is 0x5913C.
    EXPECT_EQ(gui_.Take(), (std::vector<std::pair<int, int>>{kNotification, {16, 0x5913C}}));
    EXPECT_FALSE(commands_->IsMidiCommandLearning(5));
    // Command 5 is reported but not stored; that takes a call of SetMidiCommand.
    EXPECT_EQ(commands_->GetLearnedCommands(), (std::map<uint8_t, LearnedCommand>{{1, {1, 0x90, 0, 10}}}));

    // Learning has ended: the learned command's own message fires it again.
    input_->Inject("Pad", {0x90, 0x0A, 0x64});
    // 0x0A is note 10, assigned to command 1 at the start.
    EXPECT_EQ(TakeTopics(), std::vector<std::string>{notify::names::midiCommandPause});
}

TEST_F(Commands, ConductBeatPulsesAndCanBeUnset)
{
    Build();
    EXPECT_FALSE(commands_->GetHasConductBeat());
    commands_->SetMidiCommand(8, 0xB0, 15, 64);
    EXPECT_TRUE(commands_->GetHasConductBeat());
    // 0xBF is a controller message on channel 15, and 0x40 is controller 64. This command notifies
    // the same statusPulse that the conductor mode's beats come from.
    input_->Inject("Pad", {0xBF, 0x40, 0x7F});
    EXPECT_EQ(TakeTopics(), std::vector<std::string>{notify::names::statusPulse});
    gui_.Take();

    commands_->UnsetMidiCommand(8);
    EXPECT_FALSE(commands_->GetHasConductBeat());
    // Event 17 carries the id of the command that was unset.
    EXPECT_EQ(gui_.Take(), (std::vector<std::pair<int, int>>{{17, 8}}));
    // The new object reads the file, which shows that the unsetting was stored and not just done
    // in memory.
    Build();
    EXPECT_TRUE(commands_->GetLearnedCommands().empty());
    input_->Inject("Pad", {0xBF, 0x40, 0x7F});
    EXPECT_TRUE(TakeTopics().empty());
}

TEST_F(Commands, RefusesWhatCannotBeAssignedAndWritesNothing)
{
    Build();
    struct Case {
        uint8_t id, status, channel, note;
    };
    // Each case breaks one rule: an id past the last command, a note-off, a status with a channel
    // in its low half, a status that cannot be learned, a channel above 15 and a note above 127.
    for (const Case& c : std::vector<Case>{{9, 0x90, 0, 60}, {0, 0x80, 0, 60}, {0, 0x91, 0, 60}, {0, 0xE0, 0, 60},
                                           {0, 0x90, 16, 60}, {0, 0x90, 0, 128}})
        EXPECT_THROW(commands_->SetMidiCommand(c.id, c.status, c.channel, c.note), std::invalid_argument);
    EXPECT_THROW(commands_->UnsetMidiCommand(9), std::invalid_argument);
    // The file comes into being with the first accepted change, so its absence shows that nothing
    // was written.
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_TRUE(commands_->GetLearnedCommands().empty());
    EXPECT_THROW(commands_->ConnectSourceByIndex(2), std::out_of_range);
    // A connection that fails leaves the dispatcher on the source it had.
    EXPECT_EQ(dispatcher_->GetPortIndex(), 0);
}

TEST_F(Commands, FailedWriteKeepsTheCommandsAsTheyWere)
{
    Build();
    commands_->SetMidiCommand(0, 0x90, 0, 60);
    std::filesystem::remove(path_);
    std::filesystem::create_directory(path_); // a folder in the way makes the write fail
    EXPECT_THROW(commands_->SetMidiCommand(1, 0x90, 0, 61), std::runtime_error);
    EXPECT_THROW(commands_->UnsetMidiCommand(0), std::runtime_error);
    // Neither the added nor the removed command shows: the commands in memory change only if the
    // write succeeds.
    EXPECT_EQ(commands_->GetLearnedCommands(), (std::map<uint8_t, LearnedCommand>{{0, {0, 0x90, 0, 60}}}));
}

TEST_F(Commands, CorruptSettingsMeanNoneLearnedUntilTheNextChange)
{
    // Each file text comes with a part of the message it must cause. Where the JSON can be read,
    // the message begins with the place of the defect, such as commands[0].channel.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"format\": \"midiCommands\", ", "not JSON at offset"},
        {"[]", "top level: must be an object"},
        {"{\"format\": \"midiTimeCode\", \"formatVersion\": 1, \"commands\": []}", "format: must be"},
        {"{\"format\": \"midiCommands\", \"formatVersion\": 2, \"commands\": []}", "formatVersion: 2 is newer"},
        {"{\"format\": \"midiCommands\", \"formatVersion\": 1}", "commands: missing"},
        {"{\"format\": \"midiCommands\", \"formatVersion\": 1, \"commands\": "
         "[{\"id\": 0, \"status\": 144, \"channel\": \"1\", \"note\": 60}]}",
         "commands[0].channel: must be a whole number"},
        {"{\"format\": \"midiCommands\", \"formatVersion\": 1, \"commands\": "
         "[{\"id\": 0, \"status\": 144, \"channel\": 16, \"note\": 60}]}",
         "commands[0].channel: must be from 0 to 15"},
        {"{\"format\": \"midiCommands\", \"formatVersion\": 1, \"commands\": "
         "[{\"id\": 9, \"status\": 144, \"channel\": 0, \"note\": 60}]}",
         "commands[0].id: is no command"},
        {"{\"format\": \"midiCommands\", \"formatVersion\": 1, \"commands\": "
         "[{\"id\": 0, \"status\": 128, \"channel\": 0, \"note\": 60}]}",
         "commands[0].status: is not an allowed status"},
        {std::string("{\"format\": \"midi\xff\"}"), "not JSON at offset"},
        // Nesting this deep must not exhaust the stack.
        {std::string(1000000, '['), "not JSON at offset 1000000"},
    };
    // Loading corrupt settings gives no commands and exactly one line on stderr that starts with
    // the path.
    for (const auto& [text, defect] : cases) {
        WriteWholeFile(path_, text);
        ::testing::internal::CaptureStderr();
        Build();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(commands_->GetLearnedCommands().empty()) << text;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind(path_ + ": ", 0), 0u) << errors;
        EXPECT_NE(errors.find(defect), std::string::npos) << errors;
        // Loading never repairs or replaces the file, so the operator can still look at it.
        EXPECT_EQ(ReadWholeFile(path_), text);
    }
    // Writes over the last corrupt text, so the build after it must be silent and find this
    // command.
    commands_->SetMidiCommand(4, 0xC0, 3, 7);
    ::testing::internal::CaptureStderr();
    Build();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(commands_->GetLearnedCommands(), (std::map<uint8_t, LearnedCommand>{{4, {4, 0xC0, 3, 7}}}));
}

TEST_F(Commands, TablesOfNamesAndStatuses)
{
    const std::vector<std::string> names = {"Play",        "Pause",           "Stop",     "Next Song",   "Previous Song",
                                            "Next Marker", "Previous Marker", "Continue", "Conduct Beat"};
    std::vector<std::string> listed;
    for (const auto& [id, name] : midi_commands::commandNames) {
        // Ids count up from 0 without a gap: each must equal the number of names listed before it.
        EXPECT_EQ(id, listed.size());
        listed.push_back(name);
    }
    EXPECT_EQ(listed, names);
    EXPECT_EQ(std::vector<uint8_t>(midi_commands::allowedStatuses.begin(), midi_commands::allowedStatuses.end()),
              (std::vector<uint8_t>{0x90, 0xB0, 0xC0}));
}

TEST_F(Commands, DisconnectWaitsForACommandStillRunningOnTheInputThread)
{
    Build();
    commands_->SetMidiCommand(0, 0x90, 0, 60);
    commands_->SetMidiCommand(1, 0x90, 0, 61);
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<bool> disconnected{false};
    // Starts as true, so the test also fails if the play callback never gets to set it.
    bool disconnectedWhileRunning = true;
    std::atomic<int> pauses{0};
    // The address of entered serves only as the key under which both callbacks are removed at the
    // end.
    notify::callbackDispatcher.AddCallback(&entered, notify::names::midiCommandPlay, [&](void*) {
        entered.set_value();
        // Holds the input thread inside the play command until the test lets it go, so the
        // disconnect meets a delivery still running.
        release.get_future().wait();
        disconnectedWhileRunning = disconnected.load();
    });
    notify::callbackDispatcher.AddCallback(&entered, notify::names::midiCommandPause, [&](void*) { ++pauses; });

    std::thread inputThread([&] { input_->Inject("Pad", {0x90, 0x3C, 0x64}); });
    entered.get_future().wait();
    std::thread guiThread([&] {
        dispatcher_->Disconnect();
        disconnected = true;
    });
    // Once a message is no longer delivered, the disconnect has begun; it must not
    // end before the play command has returned.
    for (int delivered = pauses; delivered == pauses; ++delivered) {
        // While connected, each pass delivers one pause and both counters rise by one. The first
        // message that is not delivered leaves pauses behind delivered and ends the loop. Each
        // injection runs on this thread, so the blocked play command does not hold it up.
        input_->Inject("Pad", {0x90, 0x3D, 0x64});
        std::this_thread::yield();
    }
    EXPECT_FALSE(disconnected.load());
    // Must come before the joins: the GUI thread waits for the play command, and that waits for
    // this.
    release.set_value();
    guiThread.join();
    inputThread.join();
    // Read only after the input thread has been joined, since its callback writes the variable.
    EXPECT_FALSE(disconnectedWhileRunning);

    const int before = pauses;
    // The source still exists, but after the disconnect nothing listens to it.
    input_->Inject("Pad", {0x90, 0x3D, 0x64});
    EXPECT_EQ(pauses, before);
    // The callbacks refer to locals of this test and must be gone before it returns.
    notify::callbackDispatcher.RemoveCallbacksForTarget(&entered);
}

} // namespace
