#include "Commands.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/ChangeLog.h"
#include "vell_core/ClickAdjustedBarsBeats.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/Editor.h"
#include "vell_core/FixInvertedPairedEvents.h"
#include "vell_core/ShowData.h"

#include <algorithm>
#include <iostream>

namespace showtool {
namespace {

// Whether the click, changed by the click rules, is still among the clicks (cut back) or
// was dropped.
bool CutBack(const CL::EventSequence<CL::Click>& clicks, const CL::Click& click)
{
    return std::any_of(clicks.begin(), clicks.end(), [&](const CL::Click& kept) {
        return kept.start() == click.start() && kept.int_value() == click.int_value() &&
            kept.EventId() == click.EventId();
    });
}

} // namespace

int RunBeats(Arguments& args)
{
    const bool written = args.Flag("--written");
    args.CheckNoneLeft(3);
    const vell_midi::ShowData show(args.Positional(0, "file.showdata"));
    const std::string logPath = args.Positional(1, "file.logdata");
    const std::string songNumber = args.Positional(2, "song");
    const vell_midi::SongData& song = show.GetSongData(songNumber);
    const TL::Timeline& timeline = song.GetTimeline();

    // Opened and repaired as the player opens a show: the editor drops or cuts back the
    // click edits that break the click rules, and the metronome clicks what is left.
    CL::CreateChangeLog(logPath);
    std::string repairs;
    CL::FixInvertedPairedEvents(show, repairs);
    const CL::Editor editor(show);

    CL::ActiveChangeLogShared access;
    const CL::EventSequence<CL::Click>& clicks = access.Get().GetSongLog(songNumber).GetClicks();
    const TL::TimelineSequence<TL::BarsBeats> grid =
        written ? timeline.GetBarsBeats()
                : TL::ClickAdjustedBarsBeats(timeline.GetBarsBeats(), clicks, timeline.GetMeters(),
                                             timeline.GetEndTickIndex(), song.GetTicksPerQuarterNote());
    for (const TL::BarsBeats& entry : grid)
        std::cout << entry.tick() << " " << entry.as_string() << "\n";

    // What the metronome does not click as the log has it, on standard error.
    const auto modified = editor.GetModifiedClickEdits().find(songNumber);
    if (modified != editor.GetModifiedClickEdits().end()) {
        for (const CL::ModifiedClick& click : modified->second) {
            std::cerr << "click edit " << (CutBack(clicks, click.click) ? "cut back" : "dropped") << ": "
                      << click.reason << ": ";
            click.click.WriteString(std::cerr);
        }
    }
    return 0;
}

} // namespace showtool
