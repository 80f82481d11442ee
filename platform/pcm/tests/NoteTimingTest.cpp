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

// A note left out (a stall may have moved it) takes its sound with it, wherever within
// 60 ms it was heard; kept notes still fail the pairing when missed.
TEST(NoteTiming, ANoteLeftOutIsNeitherMissedNorItsSoundAFault)
{
    Recording recording = Heard(20);
    recording.onsets[7] += 1764;  // 40 ms late
    std::vector<bool> kept(20, true);
    kept[7] = false;
    const pcm_test::HeardNotes heard = pcm_test::PairNotes(recording.onsets, recording.due, kRate, kept);
    EXPECT_EQ(heard.fault, "");
    EXPECT_EQ(heard.late.size(), 19u);
    EXPECT_EQ(pcm_test::PairNotes(recording.onsets, recording.due, kRate).fault.rfind("1 of 20 notes not heard", 0), 0u)
        << "kept, the note moved 40 ms is missed";
    recording.onsets.erase(recording.onsets.begin() + 3);
    EXPECT_EQ(pcm_test::PairNotes(recording.onsets, recording.due, kRate, kept).fault,
              "1 of 19 notes not heard (due at 0.7500 s after the first)");
}

// A click's strokes every 500 ms, 9 counted, the first heard 3 ms off the others: at such a
// steady pace the strokes pair one stroke off as well as in their place, once the recording
// holds a stroke after the last counted. The strokes logged after it find the one latency.
TEST(NoteTiming, StrokesAfterTheLastCountedFindTheLatencyWithTheOthers)
{
    struct Case {
        const char* name;
        // Strokes recorded, and strokes logged after the counted ones.
        int recorded;
        int cutOff;
    };
    const Case cases[] = {
        {"the next stroke heard", 10, 1},
        {"two more logged, the last cut off by the recording's end", 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int64_t> due;
        std::vector<int64_t> after;
        std::vector<size_t> onsets;
        for (int k = 0; k < 9 + c.cutOff; ++k) {
            const int64_t t = 2000 * kMs + k * 500 * kMs;
            (k < 9 ? due : after).push_back(t);
            // Heard 60 ms after its time, the first stroke 3 ms later still.
            if (k < c.recorded)
                onsets.push_back(static_cast<size_t>((t + 60 * kMs + (k == 0 ? 3 * kMs : 0)) * kRate / 1000000000));
        }
        const pcm_test::HeardNotes heard = pcm_test::PairNotes(onsets, due, kRate, {}, after);
        EXPECT_EQ(heard.fault, "");
        ASSERT_EQ(heard.late.size(), 9u);
        EXPECT_NEAR(heard.late[0] - heard.late[1], 3.0 * kMs, 0.1 * kMs);
    }
}
