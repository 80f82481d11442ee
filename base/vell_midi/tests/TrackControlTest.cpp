/*
 * Checks the exact MIDI bytes an output sends for track settings and for silencing notes. The
 * fixture's recorder collects the messages, and Sent strips them to their bytes so a whole
 * sequence, order included, is compared at once. Clearing the recorder between phases keeps
 * earlier messages out of the next comparison.
 */
#include "OutputFixture.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/NotifyNames.h"

#include <algorithm>
#include <map>

using namespace vell_midi;
using namespace vell_midi::testing;

namespace {

using Bytes = std::vector<std::vector<uint8_t>>;

Bytes Sent(const std::vector<Recorder::Message>& messages)
{
    Bytes bytes;
    for (const Recorder::Message& message : messages)
        bytes.push_back(message.bytes);
    return bytes;
}

}  // namespace

TEST_F(OutputFixture, TrackSettersSendAtOnceAndReportPrograms)
{
    std::vector<std::map<uint16_t, uint8_t>> programReports;
    notify::callbackDispatcher.AddCallback(this, notify::names::currentProgramIds, [&](void* payload) {
        programReports.push_back(*static_cast<std::map<uint16_t, uint8_t>*>(payload));
    });
    MakeOutput();
    output_->SetTrackVolume(3, 100);
    output_->SetTrackPan(3, 10);
    output_->SetTrackProgramId(9, 5);
    // The low four bits of the status byte carry the track: 0xB3 is a control change on 3, 0xC9 a
    // program change on 9.
    EXPECT_EQ(Sent(Messages()), (Bytes{{0xB3, 0x07, 0x64}, {0xB3, 0x0A, 0x0A}, {0xC9, 0x05}}));
    EXPECT_EQ(programReports, (std::vector<std::map<uint16_t, uint8_t>>{{{9, 5}}}));

    ::testing::internal::CaptureStdout();
    output_->SetTrackVolume(20, 1);
    output_->SetTrackPan(20, 2);
    output_->SetAllTracksProgramId({{20, 3}});
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Messages().size(), 3u);
    // Three calls name track 20, yet one line is printed, and neither a message nor a program
    // report follows.
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << console;
    EXPECT_NE(console.find("track 20"), std::string::npos) << console;
    EXPECT_EQ(programReports.size(), 1u);

    recorder_->Clear();
    output_->ResetMidiOutput();
    // Only tracks 3 and 9, set above, appear. Both are silenced and their controllers reset before
    // the remembered volume, pan and program go out again.
    EXPECT_EQ(Sent(Messages()), (Bytes{{0xB3, 0x40, 0x00},
                                       {0xB3, 0x7B, 0x00},
                                       {0xB9, 0x40, 0x00},
                                       {0xB9, 0x7B, 0x00},
                                       {0xB3, 0x79, 0x00},
                                       {0xB9, 0x79, 0x00},
                                       {0xB3, 0x07, 0x64},
                                       {0xB3, 0x0A, 0x0A},
                                       {0xC9, 0x05}}));
    // The callback refers to the local programReports, so it must be gone before the test returns.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

TEST_F(OutputFixture, AllNotesOffEndsExactlyTheSoundingNotes)
{
    script_.events = [](unsigned n, MidiBuffer& buffer) {
        if (n == 0) {
            buffer.Enqueue(0, 0x91, 60, 100);
            buffer.Enqueue(0, 0x99, 36, 100);
            buffer.Enqueue(0, 0x91, 62, 100);
            buffer.Enqueue(10, 0x81, 62, 0);
        }
    };
    MakeOutput();
    Start(true);
    Advance(kSecond / 100);
    output_->DisarmPlayback();
    // Three note-ons and the note-off for 62 have gone out; disarming added nothing, so 60 and 36
    // still sound.
    ASSERT_EQ(Messages().size(), 4u);
    recorder_->Clear();

    output_->AllNotesOff();
    EXPECT_EQ(Sent(Messages()), (Bytes{{0x81, 60, 0},
                                       {0x89, 36, 0},
                                       {0xB1, 0x40, 0x00},
                                       {0xB1, 0x7B, 0x00},
                                       {0xB9, 0x40, 0x00},
                                       {0xB9, 0x7B, 0x00}}));
    recorder_->Clear();
    output_->SendAllNotesOff(9);
    // No note-offs this time: the call before already ended note 36.
    EXPECT_EQ(Sent(Messages()), (Bytes{{0xB9, 0x40, 0x00}, {0xB9, 0x7B, 0x00}}));
}
