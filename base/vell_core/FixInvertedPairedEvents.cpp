/*
 * Repairs events of a change log whose end lies before their start, then makes sure that each song
 * of the show has a log. The repair covers the seven kinds passed to Fix and reports each swap as
 * a line of text.
 */
#include "vell_core/FixInvertedPairedEvents.h"

#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/EditNameByVellEventCode.h"
#include "vell_core/ShowData.h"

namespace CL {
namespace {

// Swaps the ends of each inverted event of one kind and adds to the caller's description and
// count, which run on across kinds and songs. An event with end equal to start is left alone.
template <typename T>
void Fix(const std::string& songNumber, EventSequence<T>& events, std::string& description, uint32_t& count)
{
    bool swapped = false;
    for (T& event : events) {
        if (event.end() >= event.start())
            continue;
        // The line is written before the swap so that it shows the faulty ticks: 1920-960 is
        // reported, and 960-1920 is stored.
        description += "Song " + songNumber + ": " + codes::EditName(event.code()) + " " +
            std::to_string(event.start()) + "-" + std::to_string(event.end()) +
            " had its end before its start; swapped.\n";
        const uint32_t start = event.start();
        event.SetStart(event.end());
        event.SetEnd(start);
        ++count;
        swapped = true;
    }
    // A swap changes the start tick, so the sequence is sorted again, once, after the loop has
    // finished walking it.
    if (swapped)
        events.Sort();
}

} // namespace

uint32_t FixInvertedPairedEvents(const vell_midi::ShowData& showData, std::string& description)
{
    ActiveChangeLogExclusive access;
    ChangeLog& log = access.Get();
    description.clear();
    uint32_t count = 0;
    for (auto [number, song] : log.GetSongLogs()) {
        Fix(number, song.GetVamps(), description, count);
        Fix(number, song.GetRepeats(), description, count);
        Fix(number, song.GetCuts(), description, count);
        Fix(number, song.GetTranspositions(), description, count);
        Fix(number, song.GetTempoScales(), description, count);
        Fix(number, song.GetClicks(), description, count);
        Fix(number, song.GetFermatas(), description, count);
    }
    // Here the change log first meets the show: every song gets a log to edit.
    for (const auto& [number, data] : showData.GetSongs())
        log.AddSongLog(number);
    return count;
}

} // namespace CL
