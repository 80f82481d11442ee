// The built-in synthesizer in a lockstep render: a note sounds at the start of the
// synthesizer's first 64-frame block at or after its due frame, whatever its phase
// against those blocks and against the device's periods, and whether the render moves
// time one period or a step of 100 ms at a time.
#include "vell_midi/Destinations.h"

#include "OnsetFinder.h"

#include "endpoints/Endpoints.h"
#include "pcm/VirtualDevices.h"
#include "sys/VirtualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kRate = 44100;
constexpr int64_t kMs = 1000000;
// Notes this many frames apart keep their phase against any block of up to 16384 frames;
// against the device's 441-frame periods it changes from note to note.
constexpr int64_t kNotesApart = 16384;
constexpr int64_t kFirstNote = 22050;
constexpr int64_t kNoteFrames = 2205;

// The earliest time whose first frame at or after it is frame.
int64_t TimeOfFrame(int64_t frame)
{
    return frame * 1000000000 / kRate;
}

struct Message {
    int64_t due;
    std::array<uint8_t, 3> bytes;
};

// Claves on the drum channel: one note at the first of each of phases, in frames after
// its place on the grid of notes.
std::vector<Message> Notes(const std::vector<int64_t>& phases, std::vector<int64_t>& dueFrames)
{
    std::vector<Message> messages;
    for (size_t k = 0; k < phases.size(); ++k) {
        const int64_t frame = kFirstNote + static_cast<int64_t>(k) * kNotesApart + phases[k];
        dueFrames.push_back(frame);
        messages.push_back({TimeOfFrame(frame), {0x99, 75, 127}});
        messages.push_back({TimeOfFrame(frame + kNoteFrames), {0x89, 75, 0}});
    }
    return messages;
}

std::vector<int16_t> ReadSamples(const std::string& wav)
{
    std::ifstream in(wav, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

// Renders messages into a lockstep device that moves time step at a time, each message
// sent at its due time from a thread that takes part in the virtual clock, as the MIDI
// output sends them.
std::vector<int16_t> Render(const std::vector<Message>& messages, int64_t step, const std::string& name)
{
    sys::VirtualClock clock;
    const std::string wav = std::string(VELL_TEST_OUTPUT_DIR) + "/" + name + ".wav";
    pcm::VirtualOptions options = pcm::VirtualOptions::Lockstep(clock);
    options.lockstepStep = step;
    options.capturePath = wav;
    pcm::VirtualDevices::Configure(name, options);
    endpoints::SetDefaultRenderEndpointId("virtual:" + name);
    const std::shared_ptr<vell_midi::Sink> synthesizer = vell_midi::Destinations::Open(0);
    {
        std::unique_ptr<sys::Parker> parker = clock.CreateParker();
        std::thread sender([&] {
            for (const Message& message : messages) {
                while (clock.Now() < message.due)
                    parker->Park(message.due);
                synthesizer->Send(message.bytes.data(), 3, message.due);
            }
            parker.reset();
        });
        pcm::VirtualDevices::StopAt(name, messages.back().due + 500 * kMs);
        pcm::VirtualDevices::Release(name);
        pcm::VirtualDevices::WaitStopped(name);
        sender.join();
    }
    synthesizer->Close();
    return ReadSamples(wav);
}

}  // namespace

TEST(SynthesizerTiming, EveryNoteSoundsWithinOneBlockOfItsDueFrameAtEveryPhase)
{
    // Every phase against a 64-frame block, and some against a larger one.
    std::vector<int64_t> phases;
    for (int64_t phase = 0; phase < 64; ++phase)
        phases.push_back(phase);
    for (int64_t phase : {64, 65, 96, 127, 128, 191})
        phases.push_back(phase);
    std::vector<int64_t> due;
    const std::vector<Message> messages = Notes(phases, due);

    std::vector<std::vector<int16_t>> renders;
    for (const auto& [step, name] : {std::pair<int64_t, const char*>{0, "timing-by-period"},
                                     std::pair<int64_t, const char*>{100 * kMs, "timing-by-step"}}) {
        SCOPED_TRACE(name);
        renders.push_back(Render(messages, step, name));
        const std::vector<size_t> onsets = pcm_test::FindOnsets(renders.back(), 1000, 2000);
        ASSERT_EQ(onsets.size(), due.size()) << "no sound font, or notes ran together";
        std::vector<int64_t> late;
        for (size_t k = 0; k < due.size(); ++k)
            late.push_back(static_cast<int64_t>(onsets[k]) - due[k]);
        const auto [least, most] = std::minmax_element(late.begin(), late.end());
        EXPECT_GE(*least, 0) << "a note sounded before its due frame";
        // A 64-frame block puts every note 0 to 63 frames after its frame, give or take a
        // frame of rounding; 128-frame blocks would spread them over 127.
        EXPECT_LE(*most - *least, 66) << "earliest " << *least << " frames late, latest " << *most;
    }
    EXPECT_TRUE(renders[0] == renders[1]) << "moving time in steps changed the render";
}
