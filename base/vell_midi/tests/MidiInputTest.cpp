/*
 * Follows MIDI input from raw bytes to a handler, in three layers. A table drives
 * ParseChannelMessages by itself, then the backends are asked for their sources, and last a
 * MidiMessageDispatcher runs over a VirtualMidiInput. The Dispatcher fixture installs that input
 * as the backend before it builds the dispatcher, then adds a handler that collects messages under
 * a mutex. Tests inject bytes under a source name and check the outcome as soon as Inject returns,
 * so they rely on delivery being finished by then.
 */
#include "vell_midi/AlsaSeqMidiInput.h"
#include "vell_midi/ChannelMessage.h"
#include "vell_midi/MidiMessageDispatcher.h"
#include "vell_midi/NullMidiInput.h"
#include "vell_midi/VirtualMidiInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

using namespace vell_midi;

namespace {

TEST(ParseChannelMessages, KeepsOnlyCompleteChannelMessages)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<ChannelMessage> expected;
    };
    // A ChannelMessage holds three bytes, so the two-byte program change C2 05 is expected back
    // with a zero as its third. A data byte counts only while a message is open: after 91 3C 64 is
    // complete, 3D 64 is dropped. Real time bytes leave an open message open, so 91 F8 3C FE 64
    // still gives 91 3C 64, whereas another status byte discards what was begun.
    const std::vector<Case> cases = {
        {"note on", {0x91, 0x3C, 0x64}, {{0x91, 0x3C, 0x64}}},
        {"program change has one data byte", {0xC2, 0x05}, {{0xC2, 0x05, 0x00}}},
        {"two in a row", {0x80, 0x3C, 0x40, 0xB0, 0x07, 0x7F}, {{0x80, 0x3C, 0x40}, {0xB0, 0x07, 0x7F}}},
        {"cut short", {0x91, 0x3C}, {}},
        {"cut short by a new status", {0x91, 0x3C, 0xB0, 0x07, 0x7F}, {{0xB0, 0x07, 0x7F}}},
        {"data without status", {0x3C, 0x64}, {}},
        {"no running status", {0x91, 0x3C, 0x64, 0x3D, 0x64}, {{0x91, 0x3C, 0x64}}},
        {"system exclusive with its contents", {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, {}},
        {"system exclusive never ended", {0xF0, 0x7E, 0x3C, 0x64}, {}},
        {"system common", {0xF2, 0x01, 0x02, 0xF1, 0x10, 0xF3, 0x01}, {}},
        {"real time alone", {0xF8, 0xFA, 0xFC, 0xFE, 0xFF}, {}},
        {"real time inside a message", {0x91, 0xF8, 0x3C, 0xFE, 0x64}, {{0x91, 0x3C, 0x64}}},
        {"nothing", {}, {}},
    };
    // The "nothing" case passes the data() of an empty vector, which may be null, together with a
    // size of 0.
    for (const Case& c : cases)
        EXPECT_EQ(ParseChannelMessages(c.bytes.data(), c.bytes.size()), c.expected) << c.what;
}

TEST(MidiInputBackends, NullHasNoSourcesAndVirtualListsWhatTheTestAdds)
{
    NullMidiInput none;
    EXPECT_TRUE(none.ListSources().empty());
    EXPECT_THROW(none.Open(0, [](const uint8_t*, size_t) {}), std::out_of_range);

    VirtualMidiInput input;
    input.AddSource("Pad");
    input.AddSource("Keys");
    // Indexes count from 0 in the order of adding, so "Keys" gets 1 and the first index out of
    // range is 2. The id is the name behind the prefix "virtual:".
    const std::vector<MidiEndPoint> sources = input.ListSources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[1].index, 1);
    EXPECT_EQ(sources[1].GetSourceName(), "Keys");
    EXPECT_EQ(sources[1].id, "virtual:Keys");
    EXPECT_THROW(input.Open(2, [](const uint8_t*, size_t) {}), std::out_of_range);
    // Inject addresses a source by name, not by index, and an unknown name throws just as an index
    // out of range does in Open.
    EXPECT_THROW(input.Inject("Drums", {0x90, 0x3C, 0x64}), std::out_of_range);
}

TEST(MidiInputBackends, AlsaWithoutSequencerListsNothingAndSaysSoOnce)
{
    // GTEST_SKIP returns from the test, so it has to come before the captures start; otherwise
    // they would be left open.
    if (std::filesystem::exists("/dev/snd/seq"))
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const std::vector<MidiEndPoint> byDefault = GetNonVellMidiSources(); // the default backend
    AlsaSeqMidiInput another;
    // A second object lists and then tries to open, so the single line expected below has to hold
    // across objects, not just across calls on one.
    const std::vector<MidiEndPoint> again = another.ListSources();
    EXPECT_THROW(another.Open(0, [](const uint8_t*, size_t) {}), std::out_of_range);
    const std::string console = ::testing::internal::GetCapturedStdout();
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(byDefault.empty());
    EXPECT_TRUE(again.empty());
    // Diagnostics, alsa-lib's own line among them, on standard error; the input's once.
    const std::string said = "\nMIDI input: no ALSA sequencer (No such file or directory)\n";
    // The newline put in front lets the text match as a whole line even at the very start of the
    // output. The second search begins one character later and may reuse the closing newline of
    // the first match, so two such lines in a row would be noticed.
    const size_t first = ("\n" + errors).find(said);
    EXPECT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(("\n" + errors).find(said, first + 1), std::string::npos) << errors;
    EXPECT_EQ(console, "") << "only results on standard output, and there are none";
}

// A dispatcher over a virtual input with the sources "Pad" and "Keys", recording
// what its handler receives.
class Dispatcher : public ::testing::Test {
protected:
    Dispatcher()
    {
        input_->AddSource("Pad");
        input_->AddSource("Keys");
        // The dispatcher is constructed without an input, so the backend has to be in place first.
        SetMidiInputBackend(input_);
        dispatcher_ = std::make_unique<MidiMessageDispatcher>();
        dispatcher_->SetMessageHandler([this](const ChannelMessage& message) {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(message);
        });
    }

    std::vector<ChannelMessage> Received()
    {
        // Returns a copy made under the lock, so callers can examine it while the handler stays
        // free to append.
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

    // Initialised here so that it exists when the constructor body adds sources. The tests keep
    // using this same object to inject after it has been handed over as the backend.
    std::shared_ptr<VirtualMidiInput> input_ = std::make_shared<VirtualMidiInput>();
    std::unique_ptr<MidiMessageDispatcher> dispatcher_;
    std::mutex mutex_;
    std::vector<ChannelMessage> received_;
};

TEST_F(Dispatcher, DeliversTheConnectedSourceOnly)
{
    EXPECT_FALSE(dispatcher_->GetIsConnected());
    input_->Inject("Pad", {0x90, 0x3C, 0x64});
    EXPECT_TRUE(Received().empty());

    dispatcher_->ConnectByIndex(1);
    EXPECT_TRUE(dispatcher_->GetIsConnected());
    EXPECT_EQ(dispatcher_->GetPortIndex(), 1);
    input_->Inject("Pad", {0x90, 0x3C, 0x64});
    // Three things arrive in one injection: a complete note-on, the real time byte F8, and a
    // program change C0 without its data byte. Just the note-on reaches the handler.
    input_->Inject("Keys", {0x90, 0x3D, 0x64, 0xF8, 0xC0});
    EXPECT_EQ(Received(), (std::vector<ChannelMessage>{{0x90, 0x3D, 0x64}}));

    // A source that does not exist leaves the connection as it was.
    EXPECT_THROW(dispatcher_->ConnectByIndex(2), std::out_of_range);
    EXPECT_TRUE(dispatcher_->GetIsConnected());
    EXPECT_EQ(dispatcher_->GetPortIndex(), 1);

    // Switches from source 1 to source 0 without a Disconnect between them. The "Keys" note is
    // then ignored, so the total is 2: one message from before the switch and one after.
    dispatcher_->ConnectByIndex(0);
    input_->Inject("Keys", {0x90, 0x3E, 0x64});
    input_->Inject("Pad", {0x90, 0x3F, 0x64});
    EXPECT_EQ(Received().back(), (ChannelMessage{0x90, 0x3F, 0x64}));
    EXPECT_EQ(Received().size(), 2u);

    dispatcher_->Disconnect();
    EXPECT_FALSE(dispatcher_->GetIsConnected());
    input_->Inject("Pad", {0x90, 0x40, 0x64});
    EXPECT_EQ(Received().size(), 2u);
}

TEST_F(Dispatcher, HandlerMayDisconnectOnItsOwnThread)
{
    int calls = 0;
    // Takes the place of the fixture's recording handler, so received_ stays empty here. The first
    // of the two messages injected together disconnects, and the second must not be delivered even
    // though its bytes were already handed over.
    dispatcher_->SetMessageHandler([&](const ChannelMessage&) {
        ++calls;
        dispatcher_->Disconnect();
    });
    dispatcher_->ConnectByIndex(0);
    input_->Inject("Pad", {0x90, 0x3C, 0x64, 0x90, 0x3D, 0x64});
    input_->Inject("Pad", {0x90, 0x3E, 0x64});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dispatcher_->GetIsConnected());
    dispatcher_->ConnectByIndex(0); // closes the connection the handler let go of
    input_->Inject("Pad", {0x90, 0x3F, 0x64});
    EXPECT_EQ(calls, 2);
}

} // namespace
