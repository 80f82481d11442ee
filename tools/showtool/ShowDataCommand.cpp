/*
 * Prints a summary of a show data file on its own, with no change log or settings folder involved.
 * It walks from the show to its songs and from each song to its voice tracks, with the song's
 * details and tracks indented beneath it.
 */
#include "Commands.h"

#include "vell_core/ShowData.h"

#include <iostream>

namespace showtool {

int RunShowData(Arguments& args)
{
    args.CheckNoneLeft(1);
    const vell_midi::ShowData show(args.Positional(0, "file.showdata"));
    std::cout << "show \"" << show.GetShowName() << "\"\n";
    for (const auto& [number, song] : show.GetSongs()) {
        const TL::Timeline& timeline = song.GetTimeline();
        std::cout << "song " << number << " \"" << song.GetTitle() << "\": " << song.GetTicksPerQuarterNote()
                  << " ticks per quarter, start tick " << song.GetSongStartTickIndex() << ", ticks "
                  << timeline.GetStartTickIndex() << " to " << timeline.GetEndTickIndex() << ", audio "
                  << timeline.GetAudioStartTickIndex() << " to " << timeline.GetAudioEndTickIndex() << "\n";
        // Only the sizes of the lists are printed here; RunTimeline is the command that writes a
        // timeline in detail.
        std::cout << "  tempos " << timeline.GetTempos().size() << ", meters " << timeline.GetMeters().size()
                  << ", keys " << timeline.GetKeys().size() << ", bars and beats " << timeline.GetBarsBeats().size()
                  << ", pages " << timeline.GetPageNums().size() << "\n";
        for (const auto& [id, track] : song.GetVoiceData()) {
            // The cast makes the program print as a number even where its type is a
            // character-sized one, which a stream would print as a character.
            std::cout << "  voice track " << id << " \"" << track.GetTrackName() << "\": program "
                      << static_cast<int>(track.GetDefaultProgramChange()) << ", "
                      << (track.GetIsVocalTrack() ? "vocal" : "not vocal") << ", " << track.GetEvents().size()
                      << " events\n";
        }
    }
    return 0;
}

} // namespace showtool
