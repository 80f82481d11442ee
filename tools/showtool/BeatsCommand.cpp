#include "Commands.h"

#include "vell_core/ChangeLog.h"
#include "vell_core/ClickAdjustedBarsBeats.h"
#include "vell_core/ShowData.h"

#include <iostream>

namespace showtool {

int RunBeats(Arguments& args)
{
    const bool written = args.Flag("--written");
    args.CheckNoneLeft(3);
    const vell_midi::ShowData show(args.Positional(0, "file.showdata"));
    const CL::ChangeLog log(args.Positional(1, "file.logdata"));
    const std::string songNumber = args.Positional(2, "song");
    const vell_midi::SongData& song = show.GetSongData(songNumber);
    const TL::Timeline& timeline = song.GetTimeline();

    TL::TimelineSequence<TL::BarsBeats> grid = timeline.GetBarsBeats();
    if (!written) {
        const auto songLog = log.GetSongLogs().find(songNumber);
        if (songLog != log.GetSongLogs().end())
            grid = TL::ClickAdjustedBarsBeats(grid, songLog->second.GetClicks(), timeline.GetMeters(),
                                              timeline.GetEndTickIndex(), song.GetTicksPerQuarterNote());
    }
    for (const TL::BarsBeats& entry : grid)
        std::cout << entry.tick() << " " << entry.as_string() << "\n";
    return 0;
}

} // namespace showtool
