// The real-time tests' pairing of the notes due with the sounds recorded: a
// note not heard, or a sound no note accounts for, fails the pairing instead
// of being passed over.
#include "NoteTiming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
constexpr int64_t kMs = 1000000;

// Notes 250 ms apart from 10 s on, each heard at frame 441 (10 ms) + 50 ms
// after its due time, give or take up to a block.
struct Recording {
    std::vector<int64_t> due;
    std::vector<size_t> onsets;
};

Recording Heard(int notes)
{
    Recording recording;
    for (int k = 0; k < notes; ++k) {
        const int64_t t = 10000 * kMs + k * 250 * kMs + k % 3 * 7 * kMs;
        recording.due.push_back(t);
        recording.onsets.push_back(static_cast<size_t>(441 + (t - 10000 * kMs + 50 * kMs) * kRate / 1000000000) +
                                   static_cast<size_t>(k % 4 * 20));
    }
    return recording;
}

}  // namespace

TEST(NoteTiming, NotesHeardAtOneLatencyPairOneToOne)
{
    const Recording recording = Heard(20);
    const pcm_test::HeardNotes heard = pcm_test::PairNotes(recording.onsets, recording.due, kRate);
    EXPECT_EQ(heard.fault, "");
    ASSERT_EQ(heard.late.size(), recording.due.size());
    EXPECT_LE(pcm_test::SpreadP99(heard.late), 61.0 * 1e9 / kRate);
}

TEST(NoteTiming, AMissedNoteOrASoundNoNoteAccountsForFailsThePairing)
{
    struct Case {
        const char* name;
        void (*change)(Recording&);
        // The start of the fault: the times of sounds are found to a block.
        const char* fault;
    };
    const Case cases[] = {
        {"the first note not heard", [](Recording& r) { r.onsets.erase(r.onsets.begin()); },
         "1 of 20 notes not heard (due at 0.0000 s after the first)"},
        {"a note in the middle not heard", [](Recording& r) { r.onsets.erase(r.onsets.begin() + 7); },
         "1 of 20 notes not heard (due at 1.7570 s after the first)"},
        {"a sound between two notes", [](Recording& r) { r.onsets.insert(r.onsets.begin() + 5, r.onsets[4] + 4410); },
         "1 sounds that no note accounts for (as if due at 1.1"},
        {"a sound before the first note", [](Recording& r) { r.onsets.insert(r.onsets.begin(), 100); },
         "1 sounds that no note accounts for (as if due at -0.0"},
        {"the first note heard 49 ms late", [](Recording& r) { r.onsets[0] += 2161; },
         "1 of 20 notes not heard (due at 0.0000 s after the first); 1 sounds that no note accounts for (as if due "
         "at 0.04"},
        {"a note heard twice", [](Recording& r) { r.onsets.insert(r.onsets.begin() + 3, r.onsets[2] + 300); },
         "1 sounds that no note accounts for (as if due at 0.5"},
        {"nothing heard", [](Recording& r) { r.onsets.clear(); }, "20 of 20 notes not heard"},
    };
    for (const Case& c : cases) {
        Recording recording = Heard(20);
        c.change(recording);
        const pcm_test::HeardNotes heard = pcm_test::PairNotes(recording.onsets, recording.due, kRate);
        EXPECT_EQ(heard.fault.rfind(c.fault, 0), 0u) << c.name << ": " << heard.fault;
        EXPECT_TRUE(heard.late.empty()) << c.name;
    }
}

TEST(NoteTiming, SoundsAfterTheLastNoteAreLeftToTheCaller)
{
    Recording recording = Heard(20);
    recording.onsets.push_back(recording.onsets.back() + 10000);
    const pcm_test::HeardNotes heard = pcm_test::PairNotes(recording.onsets, recording.due, kRate);
    EXPECT_EQ(heard.fault, "");
    EXPECT_EQ(heard.late.size(), recording.due.size());
}
