/*
 * Checks the list of MIDI destinations and the recorder that can stand in it. The list, the
 * recorder and the time source belong to the whole process, so each test first sets up or clears
 * the part it relies on. The list test also has to pass on machines with and without an ALSA
 * sequencer.
 */
#include "vell_midi/Destinations.h"
#include "vell_midi/TimeSource.h"

#include "sys/SteadyTimeSource.h"
#include "sys/VirtualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

using namespace vell_midi;

TEST(Destinations, SynthesizerFirstThenSequencerPortsThenTheRecorderWhenEnabled)
{
    // Without this device node the synthesizer must be the only entry.
    const bool noSequencer = !std::filesystem::exists("/dev/snd/seq");
    ::testing::internal::CaptureStderr();
    const std::vector<MidiEndPoint> before = Destinations::List();
    const std::vector<MidiEndPoint> shown = GetNonVellMidiDestinations();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before[0].index, 0);
    EXPECT_EQ(before[0].GetSourceName(), "Built-in GM Synthesizer");
    EXPECT_EQ(before[0].id, "builtin:synth");
    EXPECT_EQ(shown.size(), before.size());
    if (noSequencer) {
        EXPECT_EQ(before.size(), 1u);
        const size_t first = errors.find("no ALSA sequencer");
        EXPECT_NE(first, std::string::npos) << errors;
        // The list was asked for twice, yet the message may appear only once, so the search goes
        // on just behind the first hit.
        EXPECT_EQ(errors.find("no ALSA sequencer", first + 1), std::string::npos) << errors;
    }

    Destinations::EnableRecorder();
    const std::vector<MidiEndPoint> after = Destinations::List();
    // The recorder is appended, so the indices handed out before it was enabled keep their
    // meaning.
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back().name, "Recorder");
    EXPECT_EQ(after.back().id, "recorder");
    EXPECT_EQ(after.back().index, before.size());
    EXPECT_THROW(Destinations::Open(static_cast<uint8_t>(after.size())), std::out_of_range);
    EXPECT_EQ(Destinations::Open(after.back().index), Destinations::GetRecorder());
}

TEST(Destinations, RecorderDumpsMicrosecondsAndHexBytes)
{
    sys::VirtualClock clock;
    // Installed before the recorder is made, because a time source counts for what is made after
    // it.
    SetTimeSource(clock);
    Recorder recorder;
    clock.AdvanceTo(100000000);
    const uint8_t noteOn[3] = {0x90, 0x3C, 0x64};
    // Due at 99 ms but sent at 100 ms: the recorder keeps both times, and DumpText writes the time
    // of sending.
    recorder.Send(noteOn, 3, 99000000);
    clock.AdvanceTo(100500000);
    const uint8_t program[2] = {0xC9, 0x05};
    recorder.Send(program, 2, 100500000);
    std::ostringstream text;
    recorder.DumpText(text);
    EXPECT_EQ(text.str(), "100000 90 3C 64\n100500 C9 05\n");
    EXPECT_EQ(recorder.GetMessages()[0].due, 99000000);
    std::ostringstream due;
    recorder.DumpDueTimes(due, 98000000);
    // Both times count in microseconds from the origin given, the due time first: 99 - 98 ms is
    // 1000 and 100 - 98 ms is 2000.
    EXPECT_EQ(due.str(), "1000 2000 90 3C 64\n2500 2500 C9 05\n");
}

TEST(Destinations, OnceEveryDestinationIsRecordedTheBuiltInSynthesizerAlsoGivesItsMessagesToTheRecorder)
{
    // Puts real time back for the synthesizer opened below; the virtual clock of another test
    // lives only as long as that test.
    SetTimeSource(sys::SteadyTimeSource::Instance());
    // The recorder is shared by the process, and the count below must cover this test's message
    // alone.
    Destinations::GetRecorder()->Clear();
    Destinations::RecordEveryDestination();
    const std::shared_ptr<Sink> synthesizer = Destinations::Open(0);
    const uint8_t noteOn[3] = {0x90, 0x3C, 0x64};
    synthesizer->Send(noteOn, 3, 5000);
    synthesizer->Close();
    const std::vector<Recorder::Message> messages = Destinations::GetRecorder()->GetMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].due, 5000);
    EXPECT_EQ(messages[0].bytes, std::vector<uint8_t>(noteOn, noteOn + 3));
}
