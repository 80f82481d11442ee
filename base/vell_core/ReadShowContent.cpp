/*
 * Builds a whole show from its JSON file and the MIDI files it names. Each song is read and
 * checked in turn, with its timeline first, because the start tick is checked against it. The
 * finished songs wait in a list; bars are made and the content is filled after the last song has
 * passed, so a refusal in a late song comes before any of that work. When setAside is given, a
 * ShowDataDocument provides the document and also each song's bars and beats for ReadTimeline.
 */
#include "ReadShowContent.h"

#include "FormatVersion.h"
#include "ReadFileBytes.h"
#include "ReadStandardMidiFile.h"
#include "ReadTimeline.h"
#include "ShowDataDocument.h"
#include "ShowFolderPath.h"
#include "kit/Path.h"
#include "vell_core/JsonDocument.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vell_core_detail {
namespace {

using vell::JsonValue;
using vell_midi::SongData;

// Loads the MIDI file a song names. Each failure, from the path check to the parsing, is reported
// at the "midiFile" member, so the message leads to the song at fault.
MidiFileContent ReadMidiFile(const JsonValue& midiFileMember, const std::string& folder,
                                               uint16_t ticksPerQuarter)
{
    const std::string midiFile = midiFileMember.String();
    // The path is checked against the show's folder before it is joined and opened.
    const std::string problem = ShowFolderPathProblem(folder, midiFile);
    if (!problem.empty())
        midiFileMember.Fail(problem);
    std::string bytes;
    const std::string readProblem = TryReadFileBytes(kit::path::Join(folder, midiFile), bytes);
    if (!readProblem.empty())
        midiFileMember.Fail(midiFile + ": cannot be read: " + readProblem);
    MidiFileContent content;
    try {
        content = ReadStandardMidiFile(bytes);
    } catch (const std::runtime_error& e) {
        midiFileMember.Fail(midiFile + ": " + e.what());
    }
    // Timeline and MIDI events must count ticks on one scale: tick 960 is two quarters at division
    // 480 but one at 960.
    if (content.division != ticksPerQuarter)
        midiFileMember.Fail(midiFile + ": division " + std::to_string(content.division) +
                            " is not the song's ticksPerQuarter " + std::to_string(ticksPerQuarter));
    return content;
}

// Pairs each voice track of the song with a track of its MIDI file. Two voice tracks may name the
// same MIDI track, but not the same id.
SongData::VoiceTracks ReadVoiceTracks(const JsonValue& song, const MidiFileContent& midi,
                                      const std::string& midiFile)
{
    SongData::VoiceTracks tracks;
    for (const JsonValue& track : song.Member("voiceTracks").Elements()) {
        const JsonValue idMember = track.Member("id");
        const auto id = static_cast<uint16_t>(idMember.Integer(0, 15));
        std::string name = track.Member("name").String();
        const auto program = static_cast<uint8_t>(track.Member("defaultProgram").Integer(0, 127));
        const bool vocal = track.Member("vocal").Bool();
        const JsonValue smfTrackMember = track.Member("smfTrack");
        const auto smfTrack = static_cast<size_t>(smfTrackMember.Integer(0, std::numeric_limits<uint16_t>::max()));
        // Tracks count from 0, so a file with 3 tracks accepts 0 to 2.
        if (smfTrack >= midi.tracks.size())
            smfTrackMember.Fail(midiFile + " has no track " + std::to_string(smfTrack) + " (it has " +
                                std::to_string(midi.tracks.size()) + ")");
        // The id is passed twice, as the key and as the track's own id. emplace adds nothing when
        // the key is taken, which is how a repeat shows.
        if (!tracks.emplace(id, id, std::move(name), program, vocal, midi.tracks[smfTrack]).second)
            idMember.Fail(std::to_string(id) + " is the id of an earlier voice track");
    }
    return tracks;
}

// A song read whole but for the bars still to be made.
struct SongRead {
    std::string number;
    std::string title;
    uint16_t ticksPerQuarter = 0;
    uint32_t startTick = 0;
    // Its barsToMake tells the last loop of Read whether this timeline still needs its bars.
    ReadTimelineResult timeline;
    SongData::VoiceTracks tracks;
};

ShowContent Read(const JsonValue& root, const std::string& file, const std::string& folder,
                 ShowDataDocument* setAside)
{
    ShowContent content;
    const int64_t version = FormatVersion(root, "showdata");
    if (version > 1)
        throw std::runtime_error(file + ": formatVersion " + std::to_string(version) +
                                 " is newer than this program reads (1)");
    content.showName = root.Member("showName").String();

    std::vector<SongRead> songs;
    // The bars and beats of the songs read so far, written or to be made.
    uint64_t showEntries = 0;
    for (const JsonValue& song : root.Member("songs").Elements()) {
        SongRead read;
        const JsonValue numberMember = song.Member("number");
        read.number = numberMember.String();
        if (read.number.empty())
            numberMember.Fail("must not be empty");
        // Each earlier song is compared in turn because the match ignores case: "12a" and "12A"
        // clash.
        for (const SongRead& known : songs) {
            if (SameSongNumber(known.number, read.number))
                numberMember.Fail("\"" + read.number + "\" is song \"" + known.number +
                                  "\" again (song numbers ignore case)");
        }
        read.title = song.Member("title").String();
        const JsonValue tpqMember = song.Member("ticksPerQuarter");
        // Several places divide by ticks per quarter / 24 (the ticks of one MIDI clock).
        const char* tpqRule = "must be a multiple of 24 from 24 to 65520";
        // Integer checks the range and the next test the multiple: 480 passes, 500 leaves 20 and
        // is refused. 65520 is the largest multiple of 24 that fits uint16_t.
        const int64_t tpq = tpqMember.Integer(24, 65520, tpqRule);
        if (tpq % 24 != 0)
            tpqMember.Fail(tpqRule);
        read.ticksPerQuarter = static_cast<uint16_t>(tpq);

        // songs.size() is this song's index, since the song is added to the list at the end of the
        // loop. showEntries covers the earlier songs alone at this point.
        read.timeline = ReadTimeline(song.Member("timeline"), read.ticksPerQuarter, showEntries,
                                     setAside ? setAside->BarsBeats(songs.size()) : nullptr);
        TL::Timeline& timeline = read.timeline.timeline;
        // Bars still to be made count as much as written ones, so the total passed on to the next
        // song includes both.
        showEntries += timeline.GetBarsBeats().size() + read.timeline.barsToMake;
        timeline.SetTitle(read.title);
        const JsonValue startMember = song.Member("startTick");
        const int64_t startTick = startMember.Integer(0, std::numeric_limits<uint32_t>::max());
        // Both ends are allowed, so a song may start on its very last tick.
        if (startTick < timeline.GetStartTickIndex() || startTick > timeline.GetEndTickIndex())
            startMember.Fail("must lie within the song's ticks " + std::to_string(timeline.GetStartTickIndex()) +
                             " to " + std::to_string(timeline.GetEndTickIndex()));
        read.startTick = static_cast<uint32_t>(startTick);

        const JsonValue midiFileMember = song.Member("midiFile");
        const auto midi = ReadMidiFile(midiFileMember, folder, read.ticksPerQuarter);
        read.tracks = ReadVoiceTracks(song, midi, midiFileMember.String());
        songs.push_back(std::move(read));
    }
    // The bars are made while the timeline still belongs to read, as the emplace below moves it
    // away. The number is copied into both places, because it serves as key and as the song's own
    // number.
    for (SongRead& read : songs) {
        if (read.timeline.barsToMake != 0)
            MakeBarsBeats(read.timeline.timeline, read.ticksPerQuarter);
        content.songs.emplace(read.number, read.number, std::move(read.title), read.ticksPerQuarter, read.startTick,
                              std::move(read.timeline.timeline), std::move(read.tracks));
    }
    return content;
}

} // namespace

ShowContent ReadShowContent(const std::string& path, bool setAside)
{
    const std::string file = kit::path::basename(path);
    // MIDI files are found relative to the folder of the show file.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (setAside) {
        // Read receives a pointer to this document, so it stays a local that outlives the call.
        ShowDataDocument document(path, file);
        return Read(document.Document().Root(), file, folder, &document);
    }
    const vell::JsonDocument document(ReadFileBytes(path), file);
    return Read(document.Root(), file, folder, nullptr);
}

bool SameSongNumber(const std::string& a, const std::string& b)
{
    // Folds A to Z alone, whatever the locale; other bytes must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal would read past the end of a shorter b.
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace vell_core_detail
