/*
 * Fills a song's data from arguments taken by value and moved into the members, so a caller
 * handing over temporaries can avoid copying them.
 */
#include "vell_core/SongData.h"

namespace vell_midi {

SongData::SongData(std::string songNumber, std::string title, uint16_t ticksPerQuarter, uint32_t startTick,
                   TL::Timeline timeline, VoiceTracks voiceTracks)
    : songNumber_(std::move(songNumber)), title_(std::move(title)), ticksPerQuarter_(ticksPerQuarter),
      startTick_(startTick), timeline_(std::move(timeline)), voiceTracks_(std::move(voiceTracks))
{
}

} // namespace vell_midi
