/*
 * Turns a show description into one JSON file plus a Standard MIDI File for each song. The JSON is
 * put together by hand from small text helpers: Member makes a name and value pair, TimelineText
 * and SongText nest such pairs, and WriteShowData wraps the songs. All texts and MIDI bytes are
 * built in memory first, so a bad song throws before the disk is touched. The MIDI files are then
 * written ahead of the JSON that names them.
 */
#include "vell_core/WriteShowData.h"

#include "JsonText.h"
#include "NumberText.h"
#include "ShowFolderPath.h"
#include "StandardMidiFileBytes.h"
#include "vell_core/MakeDirectoryIfNeeded.h"
#include "vell_core/WriteFileAtomically.h"
#include "kit/Path.h"

#include <filesystem>
#include <stdexcept>

namespace vell_midi {
namespace {

using vell_core_detail::JsonArray;
using vell_core_detail::JsonQuote;

// The value must already be JSON, so strings pass through JsonQuote first. The name is not escaped
// and has to be plain text. Member("tick", "480") gives "tick": 480.
std::string Member(const char* name, const std::string& jsonValue)
{
    return std::string("\"") + name + "\": " + jsonValue;
}

std::string Tick(uint32_t tick)
{
    return Member("tick", std::to_string(tick));
}

std::string TimelineText(const TL::Timeline& timeline)
{
    // Eight spaces, one step deeper than the six SongText uses, because this object is nested in a
    // song.
    const std::string indent = "        ";
    std::vector<std::string> tempos, keys, meters, barsBeats, pages;
    for (const TL::Tempo& tempo : timeline.GetTempos())
        tempos.push_back("{" + Tick(tempo.tick()) + ", " + Member("bpm", vell_core_detail::ShortestText(tempo.bpm())) +
                         "}");
    for (const TL::Key& key : timeline.GetKeys())
        keys.push_back("{" + Tick(key.tick()) + ", " + Member("sharps", std::to_string(key.sharps())) + ", " +
                       Member("minor", key.minor() ? "true" : "false") + "}");
    for (const TL::Meter& meter : timeline.GetMeters())
        meters.push_back("{" + Tick(meter.tick()) + ", " + Member("numerator", std::to_string(meter.numerator())) +
                         ", " + Member("denominator", std::to_string(meter.denominator())) + ", " +
                         Member("clocksPerClick", std::to_string(meter.clocks_per_click())) + ", " +
                         Member("thirtySecondsPerQuarter", std::to_string(meter.thirty_seconds_per_quarter())) + "}");
    // The bar is quoted as text because it can hold letters, as in "12A"; the beat is a plain
    // number.
    for (const TL::BarsBeats& entry : timeline.GetBarsBeats())
        barsBeats.push_back("{" + Tick(entry.tick()) + ", " + Member("bar", JsonQuote(entry.bar_number())) + ", " +
                            Member("beat", std::to_string(entry.beat())) + "}");
    for (const TL::PageNum& page : timeline.GetPageNums())
        pages.push_back("{" + Tick(page.tick()) + ", " + Member("page", std::to_string(page.page())) + "}");

    std::string text = "{\n" + indent + Member("start", std::to_string(timeline.GetStartTickIndex())) + ",\n" +
        indent + Member("end", std::to_string(timeline.GetEndTickIndex())) + ",\n" + indent +
        Member("audioStart", std::to_string(timeline.GetAudioStartTickIndex())) + ",\n" + indent +
        Member("audioEnd", std::to_string(timeline.GetAudioEndTickIndex())) + ",\n" + indent +
        Member("tempos", JsonArray(tempos, indent)) + ",\n" + indent + Member("keys", JsonArray(keys, indent)) + ",\n" +
        indent + Member("meters", JsonArray(meters, indent)) + ",\n";
    // This member is left out when there are no entries, while the other arrays are written even
    // when empty.
    if (!barsBeats.empty())
        text += indent + Member("barsBeats", JsonArray(barsBeats, indent)) + ",\n";
    // The page list stands last and takes no comma, so the optional member above can come or go
    // without breaking the JSON.
    return text + indent + Member("pages", JsonArray(pages, indent)) + "\n      }";
}

std::string SongText(const SongDescription& song)
{
    const std::string indent = "      ";
    std::vector<std::string> tracks;
    for (size_t i = 0; i < song.voiceTracks.size(); ++i) {
        const VoiceTrackDescription& track = song.voiceTracks[i];
        // Track 0 of the MIDI file is the conductor track, so the voice at index 0 is smfTrack 1
        // and the one at index 2 is smfTrack 3. This must match the order in which
        // StandardMidiFileBytes appends its chunks.
        tracks.push_back("{" + Member("id", std::to_string(track.id)) + ", " + Member("name", JsonQuote(track.name)) +
                         ", " + Member("defaultProgram", std::to_string(track.defaultProgram)) + ", " +
                         Member("vocal", track.vocal ? "true" : "false") + ", " +
                         Member("smfTrack", std::to_string(i + 1)) + "}");
    }
    return "{\n" + indent + Member("number", JsonQuote(song.number)) + ",\n" + indent +
        Member("title", JsonQuote(song.title)) + ",\n" + indent +
        Member("ticksPerQuarter", std::to_string(song.ticksPerQuarter)) + ",\n" + indent +
        Member("startTick", std::to_string(song.startTick)) + ",\n" + indent +
        Member("midiFile", JsonQuote(song.midiFile)) + ",\n" + indent +
        Member("voiceTracks", JsonArray(tracks, indent)) + ",\n" + indent +
        Member("timeline", TimelineText(song.timeline)) + "\n    }";
}

} // namespace

void WriteShowData(const std::string& path, const ShowDescription& show)
{
    // Each song's midiFile is taken relative to this folder, which is empty when path is a bare
    // file name.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Everything is made before anything is written.
    std::vector<std::string> songs;
    std::vector<std::string> midiFiles;
    for (const SongDescription& song : show.songs) {
        const std::string problem = vell_core_detail::ShowFolderPathProblem(folder, song.midiFile);
        if (!problem.empty())
            throw std::invalid_argument("song " + song.number + ": midiFile \"" + song.midiFile + "\" " + problem);
        songs.push_back(SongText(song));
        // Pushed once per song in show order, so midiFiles[i] belongs to show.songs[i] in the
        // writing loop.
        midiFiles.push_back(
            vell_core_detail::StandardMidiFileBytes(song.ticksPerQuarter, song.timeline, song.voiceTracks));
    }
    const std::string text = "{\n  " + Member("format", "\"showdata\"") + ",\n  " + Member("formatVersion", "1") +
        ",\n  " + Member("showName", JsonQuote(show.showName)) + ",\n  " + Member("songs", JsonArray(songs, "  ")) +
        "\n}\n";

    for (size_t i = 0; i < show.songs.size(); ++i) {
        const std::string midiPath = kit::path::Join(folder, show.songs[i].midiFile);
        // midiFile may name a subfolder, so the folder is taken from the joined path and made
        // before the file is written.
        const std::string midiFolder = std::filesystem::path(midiPath).parent_path().string();
        if (!midiFolder.empty())
            vell::MakeDirectoryIfNeeded(midiFolder);
        vell::WriteFileAtomically(midiPath, midiFiles[i]);
    }
    // Reached only when every MIDI file has been written, so a failure in the loop leaves the JSON
    // file at path unreplaced.
    vell::WriteFileAtomically(path, text);
}

} // namespace vell_midi
