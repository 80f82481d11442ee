/*
 * Checks the timeline from its single elements up to the beat grid derived from click edits. The
 * first tests fix how elements and sequences turn into text and bytes, and how a timeline looks up
 * its meter, copies and prints. The later ones feed the hand-written grid from Written, a set of
 * clicks and a meter into the grid functions, and compare the result as text through GridText or
 * as a list of ticks.
 */
#include "vell_core/ClickAdjustedBarsBeats.h"
#include "vell_core/CreateBeatTicks.h"
#include "vell_core/Keys.h"
#include "vell_core/Timeline.h"
#include "kit/CoutBuffer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

using TL::BarsBeats;

TEST(TimelineElements, ShowTheirValuesAsText)
{
    struct TempoRow {
        double bpm;
        const char* text;
    } tempos[] = {{120.0, "120"}, {92.5, "92.5"}, {92.456, "92.46"}, {60.1, "60.1"}, {99.999, "100"}};
    // Tempos show at most two decimals, rounded, with trailing zeros dropped: 92.456 gives 92.46,
    // and 99.999 carries over to 100.
    for (const auto& row : tempos)
        EXPECT_EQ(TL::Tempo(0, row.bpm).as_string(), row.text) << row.bpm;

    struct KeyRow {
        int sharps;
        bool minor;
        const char* text;
    } keys[] = {{0, false, "C"}, {3, true, "F#m"}, {-2, false, "Bb"}, {-6, true, "Ebm"},
                {-7, false, "Cb"}, {7, true, "A#m"}, {0, true, "Am"}, {8, false, ""}};
    // Negative counts are flats, and the mode picks between the two keys sharing a signature: 0 is
    // C in major and Am in minor.
    for (const auto& row : keys) {
        EXPECT_EQ(TL::Key(0, row.sharps, row.minor).as_string(), row.text) << row.sharps << " " << row.minor;
        // The timeline strip names keys from the two stored numbers, the mode first.
        EXPECT_EQ(Keys::keyNameFromSig(row.minor ? 1 : 0, static_cast<int16_t>(row.sharps)), row.text)
            << row.sharps << " " << row.minor;
    }

    // The last argument is the denominator as a power of two, so 3 stands for 8 and 2 for 4.
    EXPECT_EQ(TL::Meter(0, 6, 3).as_string(), "6/8");
    EXPECT_EQ(TL::Meter(0, 4, 2).as_string(), "4/4");
    EXPECT_EQ(TL::PageNum(0, 12).as_string(), "12");

    // The bar is text, padded with zeros to four characters and the beat to two. Padding never
    // cuts, so 12345 keeps its five digits, and a bar such as 12A is padded like a number.
    EXPECT_EQ(BarsBeats(0, "12", 3).as_string(), "0012:03");
    EXPECT_EQ(BarsBeats(0, "1", 1).as_string(), "0001:01");
    EXPECT_EQ(BarsBeats(0, "12A", 10).as_string(), "012A:10");
    EXPECT_EQ(BarsBeats(0, "12345", 7).as_string(), "12345:07");

    const std::vector<unsigned char> codes = {TL::Tempo().code(), TL::BarsBeats().code(), TL::Key().code(),
                                              TL::Meter().code(), TL::PageNum().code()};
    EXPECT_EQ(codes, (std::vector<unsigned char>{'t', 'b', 'k', 'm', 'p'}));
    // Elements differ when either the value or the tick differs.
    EXPECT_NE(TL::Tempo(0, 120), TL::Tempo(0, 121));
    EXPECT_NE(TL::Tempo(0, 120), TL::Tempo(1, 120));
}

TEST(BarsBeatsSequence, WritesItsHeaderDumpAndRecords)
{
    const TL::TimelineSequence<BarsBeats> sequence{BarsBeats(0, "1", 1), BarsBeats(480, "12A-long-bar", 2)};
    EXPECT_EQ(sequence.GetCode(), 'b');
    EXPECT_EQ(sequence.Size(), 2u);

    std::ostringstream header;
    sequence.WriteHeader(header);
    EXPECT_EQ(header.str(), "Sequence(code=0x62, event count = 2)");
    const std::string dump = "\tSequence(code=0x62, event count = 2)\n"
                             "\t\ttick 0 bar 1 beat 1\n"
                             "\t\ttick 480 bar 12A-long-bar beat 2\n";
    std::ostringstream text;
    // The second argument is the indent depth: one tab before the header and one more before each
    // record. Unlike as_string, the dump shows the bar unpadded and in full.
    sequence.WriteString(text, 1);
    EXPECT_EQ(text.str(), dump);
    testing::internal::CaptureStdout();
    {
        // The inner block destroys the console before the captured output is read, so anything it
        // writes out on destruction is still compared.
        kit::CoutBuffer console;
        sequence.WriteString(console, 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), dump);

    // The expected strings carry explicit lengths because they contain zero bytes. The record
    // literals are split before the bar text, since a \0 directly followed by the digit 1 would be
    // read as one octal escape. Tick 480 is 0x1E0, hence the bytes e0 01.
    std::ostringstream bytes;
    sequence.Write(bytes);
    // Little-endian tick and beat, then the bar text cut or padded to 8 bytes.
    const std::string expected = std::string("b\x02\0\0\0", 5) +
        std::string("\0\0\0\0\x01\0\0\0"
                    "1\0\0\0\0\0\0\0",
                    16) +
        std::string("\xe0\x01\0\0\x02\0\0\0"
                    "12A-long",
                    16);
    EXPECT_EQ(bytes.str(), expected);
}

TEST(Timeline, AllowedClickValuesFollowTheMeterInForce)
{
    TL::Timeline timeline;
    timeline.GetMeters().push_back(TL::Meter(0, 4, 2));
    timeline.GetMeters().push_back(TL::Meter(3840, 3, 2));
    timeline.GetMeters().push_back(TL::Meter(6720, 6, 3));
    // A meter holds from its own tick until the next one: 3839 still gets the 4/4 values and 3840
    // already those of 3/4. The last meter has no end, and a timeline without meters allows
    // nothing.
    EXPECT_EQ(timeline.GetAllowedClickValuesAtTickIndex(0), (std::vector<int>{2, 4, 8, 16, 32}));
    EXPECT_EQ(timeline.GetAllowedClickValuesAtTickIndex(3839), (std::vector<int>{2, 4, 8, 16, 32}));
    EXPECT_EQ(timeline.GetAllowedClickValuesAtTickIndex(3840), (std::vector<int>{2, 3, 4, 6, 8, 12, 24}));
    EXPECT_EQ(timeline.GetAllowedClickValuesAtTickIndex(9000), (std::vector<int>{2, 3, 4, 6, 8, 12, 24}));
    EXPECT_TRUE(TL::Timeline().GetAllowedClickValuesAtTickIndex(0).empty());
}

TEST(Timeline, CopiesAndWritesItsElements)
{
    TL::Timeline timeline;
    timeline.SetTitle("Overture");
    timeline.SetEndTickIndex(7680);
    timeline.SetAudioEndTickIndex(7000);
    timeline.GetTempos().push_back(TL::Tempo(0, 92.5));
    timeline.GetBarsBeats().push_back(BarsBeats(0, "1", 1));
    const TL::Timeline copy = timeline;
    EXPECT_EQ(copy, timeline);

    std::ostringstream out;
    // The indent here is counted in spaces, two before the title line and two more before each
    // element, which shows its type code, tick and text.
    timeline.WriteStringDetailed(out, 2);
    EXPECT_EQ(out.str(), "  Timeline \"Overture\": ticks 0 to 7680, audio 0 to 7000\n"
                         "    t 0 92.5\n"
                         "    b 0 0001:01\n");
}

// Two bars of 4/4 and one of 3/4 at 960 ticks per quarter note.
TL::TimelineSequence<BarsBeats> Written()
{
    // A 4/4 bar lasts 4 * 960 = 3840 ticks, so the bars start at 0, 3840 and 7680. The 3/4 bar
    // adds 2880, which gives the end tick 10560 used below.
    return {BarsBeats(0, "1", 1),    BarsBeats(960, "1", 2),  BarsBeats(1920, "1", 3), BarsBeats(2880, "1", 4),
            BarsBeats(3840, "2", 1), BarsBeats(4800, "2", 2), BarsBeats(5760, "2", 3), BarsBeats(6720, "2", 4),
            BarsBeats(7680, "3", 1), BarsBeats(8640, "3", 2), BarsBeats(9600, "3", 3)};
}

std::string GridText(const TL::TimelineSequence<BarsBeats>& grid)
{
    // Every entry ends with a space, the last one too, so the expected grids must end with one.
    std::string text;
    for (const BarsBeats& entry : grid)
        text += std::to_string(entry.tick()) + "=" + entry.as_string() + " ";
    return text;
}

// Inside a range the written beats give way to clicks one step apart, and beats are renumbered up
// to the next bar line. A click from 960 to 1920 with a step of 480 gives beats 2 and 3 at 960 and
// 1440, so the written beats at 1920 and 2880 become 4 and 5. The range end is exclusive, and a
// step that comes out as 0 leaves the grid as written.
TEST(ClickAdjustedBarsBeats, PutsOneBeatPerClickInsideEachClickRange)
{
    const std::string untouched = GridText(Written());
    struct Row {
        const char* name;
        std::vector<CL::Click> clicks;
        // Together with the click value this sets the step: value 4 at 8 per quarter is half a
        // quarter, 480 ticks, and value 16 is two quarters, 1920 ticks.
        uint8_t thirtySecondsPerQuarter;
        std::string grid;
        uint32_t end = 10560; // the song's end tick
    } rows[] = {
        {"no clicks", {}, 8, untouched},
        {"eighths over the bar's second half",
         {CL::Click(1920, 3840, 4)},
         8,
         "0=0001:01 960=0001:02 1920=0001:03 2400=0001:04 2880=0001:05 3360=0001:06 3840=0002:01 4800=0002:02 "
         "5760=0002:03 6720=0002:04 7680=0003:01 8640=0003:02 9600=0003:03 "},
        {"eighths ending inside the bar: the rest counts on",
         {CL::Click(960, 1920, 4)},
         8,
         "0=0001:01 960=0001:02 1440=0001:03 1920=0001:04 2880=0001:05 3840=0002:01 4800=0002:02 5760=0002:03 "
         "6720=0002:04 7680=0003:01 8640=0003:02 9600=0003:03 "},
        {"a click starting between beats starts at the next written beat",
         {CL::Click(1000, 2880, 4)},
         8,
         "0=0001:01 960=0001:02 1920=0001:03 2400=0001:04 2880=0001:05 3840=0002:01 4800=0002:02 5760=0002:03 "
         "6720=0002:04 7680=0003:01 8640=0003:02 9600=0003:03 "},
        {"a click across a bar line restarts the count there",
         {CL::Click(2880, 5760, 4)},
         8,
         "0=0001:01 960=0001:02 1920=0001:03 2880=0001:04 3360=0001:05 3840=0002:01 4320=0002:02 4800=0002:03 "
         "5280=0002:04 5760=0002:05 6720=0002:06 7680=0003:01 8640=0003:02 9600=0003:03 "},
        {"half notes drop the written beats they pass",
         {CL::Click(3840, 7680, 16)},
         8,
         "0=0001:01 960=0001:02 1920=0001:03 2880=0001:04 3840=0002:01 5760=0002:02 7680=0003:01 8640=0003:02 "
         "9600=0003:03 "},
        {"a click after the last entry", {CL::Click(10000, 12000, 4)}, 8, untouched},
        {"a step of 0 (no 32nd notes per quarter)", {CL::Click(1920, 3840, 4)}, 0, untouched},
        {"a step of 0 (fewer clocks than one)", {CL::Click(1920, 3840, 1)}, 32, untouched},
        {"a click past the song's end stops there",
         {CL::Click(7680, 4294967295u, 4)},
         8,
         "0=0001:01 960=0001:02 1920=0001:03 2880=0001:04 3840=0002:01 4800=0002:02 5760=0002:03 6720=0002:04 "
         "7680=0003:01 8160=0003:02 8640=0003:03 9120=0003:04 9600=0003:05 10080=0003:06 "},
    };
    for (const auto& row : rows) {
        CL::EventSequence<CL::Click> clicks;
        // The sequence takes ownership through a unique_ptr, so each click of the row is copied to
        // the heap first.
        for (const CL::Click& click : row.clicks)
            clicks.Insert(std::make_unique<CL::Click>(click));
        TL::TimelineSequence<TL::Meter> meters{TL::Meter(0, 4, 2, 24, row.thirtySecondsPerQuarter)};
        EXPECT_EQ(GridText(TL::ClickAdjustedBarsBeats(Written(), clicks, meters, row.end, 960)), row.grid)
            << row.name;
    }
}

// A click of 120 ticks from the start to the song's end: the grid is the clicks alone.
TEST(ClickAdjustedBarsBeats, RefusesAGridPastItsMaximum)
{
    CL::EventSequence<CL::Click> clicks;
    clicks.Insert(std::make_unique<CL::Click>(0, 4294967295u, 1));
    const TL::TimelineSequence<TL::Meter> meters{TL::Meter(0, 4, 2, 24, 8)};
    // Ticks 0 to 23999880 in steps of 120 make exactly 200000 entries, the largest grid accepted.
    // One more tick of song lets in the click at 24000000, entry 200001.
    EXPECT_EQ(TL::ClickAdjustedBarsBeats(Written(), clicks, meters, 24000000, 960).size(), 200000u);
    try {
        TL::ClickAdjustedBarsBeats(Written(), clicks, meters, 24000001, 960);
        // Reached only when nothing was thrown. The try block is used because the message is
        // checked as well as the type.
        ADD_FAILURE() << "a grid of 200001 entries was made";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "The click edits would give the song more than 200000 bars and beats");
    }
}

TEST(CreateBeatTicks, GivesTheClickAdjustedTicksBelowTheEnd)
{
    CL::EventSequence<CL::Click> clicks;
    clicks.Insert(std::make_unique<CL::Click>(1920, 3840, 4));
    const TL::TimelineSequence<TL::Meter> meters{TL::Meter(0, 4, 2)};
    // The end is exclusive: the written beat at 4800 is left out when the song ends there, while
    // an end of 961 still keeps 960. An end of 0 leaves no ticks at all.
    EXPECT_EQ(TL::CreateBeatTicks(Written(), clicks, meters, 4800, 960),
              (std::list<uint32_t>{0, 960, 1920, 2400, 2880, 3360, 3840}));
    EXPECT_EQ(TL::CreateBeatTicks(Written(), {}, meters, 961, 960), (std::list<uint32_t>{0, 960}));
    EXPECT_TRUE(TL::CreateBeatTicks(Written(), clicks, meters, 0, 960).empty());
}

} // namespace
