// The click track follows the song's position as the song's stream does: each enqueue
// gives the strokes from the position up to a tick, a seek or jump moves it.
#include "vell_tessaly/ClickTrack.h"

#include "vell_midi/MidiBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vell::ClickTrack;

// "<tick>:<key>" for each stroke of the buffer.
std::vector<std::string> Strokes(const vell_midi::MidiBuffer& buffer)
{
    std::vector<std::string> strokes;
    for (const vell_midi::MidiBuffer::Click& click : buffer.GetClicks()) {
        EXPECT_EQ(click.velocity, 64);
        strokes.push_back(std::to_string(click.tick) + ":" + std::to_string(click.key));
    }
    return strokes;
}

// A bar of 3/4 at 480 ticks per quarter note, and the first beat of the next bar.
TL::TimelineSequence<TL::BarsBeats> Grid()
{
    TL::TimelineSequence<TL::BarsBeats> grid;
    grid.push_back(TL::BarsBeats(0, "1", 1));
    grid.push_back(TL::BarsBeats(480, "1", 2));
    grid.push_back(TL::BarsBeats(960, "1", 3));
    grid.push_back(TL::BarsBeats(1440, "2", 1));
    return grid;
}

TEST(ClickTrack, EachEnqueueGivesTheStrokesUpToItsTickAndEveryMoveStartsAgainThere)
{
    struct Step {
        const char* what;
        enum { Enqueue, Seek } action;
        uint32_t tick;
        std::vector<std::string> strokes;
    };
    const Step steps[] = {
        {"the first clock holds the bar's bell", Step::Enqueue, 20, {"0:34"}},
        {"an entry at the span's end waits for the next span", Step::Enqueue, 480, {}},
        {"the second beat's click", Step::Enqueue, 500, {"480:33"}},
        {"a jump back plays its strokes again", Step::Seek, 0, {}},
        {"a span over several entries", Step::Enqueue, 981, {"0:34", "480:33", "960:33"}},
        {"a skip forward passes the strokes between", Step::Seek, 1000, {}},
        {"the next bar's bell", Step::Enqueue, 1460, {"1440:34"}},
        {"a tick behind the position gives nothing and moves there", Step::Enqueue, 470, {}},
        {"from there on", Step::Enqueue, 490, {"480:33"}},
        {"past the grid's end", Step::Enqueue, 5000, {"960:33", "1440:34"}},
    };
    ClickTrack track;
    track.Load(Grid());
    for (const Step& step : steps) {
        vell_midi::MidiBuffer buffer;
        if (step.action == Step::Seek)
            track.Seek(step.tick);
        else
            track.Enqueue(step.tick, buffer);
        EXPECT_EQ(Strokes(buffer), step.strokes) << step.what;
    }
}

// A new change log brings a new grid (here a click edit's eighths) while the song stands
// where it is.
TEST(ClickTrack, ANewGridTakesOverAtThePosition)
{
    ClickTrack track;
    track.Load(Grid());
    vell_midi::MidiBuffer buffer;
    track.Enqueue(500, buffer);
    TL::TimelineSequence<TL::BarsBeats> eighths;
    for (int beat = 1; beat <= 6; ++beat)
        eighths.push_back(TL::BarsBeats(static_cast<uint32_t>(beat - 1) * 240, "1", beat));
    track.Load(eighths);
    buffer.Clear();
    track.Enqueue(1000, buffer);
    EXPECT_EQ(Strokes(buffer), (std::vector<std::string>{"720:33", "960:33"}));

    track.Load({});
    buffer.Clear();
    track.Enqueue(5000, buffer);
    EXPECT_TRUE(buffer.GetClicks().empty());
}

} // namespace
