#include "vell_core/ShowData.h"

#include "FormatVersion.h"
#include "ReadFileBytes.h"
#include "ReadStandardMidiFile.h"
#include "ReadTimeline.h"
#include "ShowFolderPath.h"
#include "kit/Path.h"
#include "vell_core/JsonDocument.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace vell_midi {
namespace {

using vell::JsonValue;

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

vell_core_detail::MidiFileContent ReadMidiFile(const JsonValue& midiFileMember, const std::string& folder,
                                               uint16_t ticksPerQuarter)
{
    const std::string midiFile = midiFileMember.String();
    const std::string problem = vell_core_detail::ShowFolderPathProblem(folder, midiFile);
    if (!problem.empty())
        midiFileMember.Fail(problem);
    std::string bytes;
    const std::string readProblem = vell_core_detail::TryReadFileBytes(kit::path::Join(folder, midiFile), bytes);
    if (!readProblem.empty())
        midiFileMember.Fail(midiFile + ": cannot be read: " + readProblem);
    vell_core_detail::MidiFileContent content;
    try {
        content = vell_core_detail::ReadStandardMidiFile(bytes);
    } catch (const std::runtime_error& e) {
        midiFileMember.Fail(midiFile + ": " + e.what());
    }
    if (content.division != ticksPerQuarter)
        midiFileMember.Fail(midiFile + ": division " + std::to_string(content.division) +
                            " is not the song's ticksPerQuarter " + std::to_string(ticksPerQuarter));
    return content;
}

SongData::VoiceTracks ReadVoiceTracks(const JsonValue& song, const vell_core_detail::MidiFileContent& midi,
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
        if (smfTrack >= midi.tracks.size())
            smfTrackMember.Fail(midiFile + " has no track " + std::to_string(smfTrack) + " (it has " +
                                std::to_string(midi.tracks.size()) + ")");
        if (!tracks.emplace(id, id, std::move(name), program, vocal, midi.tracks[smfTrack]).second)
            idMember.Fail(std::to_string(id) + " is the id of an earlier voice track");
    }
    return tracks;
}

} // namespace

ShowData::ShowData(const std::string& path)
{
    const std::string file = kit::path::basename(path);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const vell::JsonDocument document(vell_core_detail::ReadFileBytes(path), file);
    const JsonValue root = document.Root();
    const int64_t version = vell_core_detail::FormatVersion(root, "showdata");
    if (version > 1)
        throw std::runtime_error(file + ": formatVersion " + std::to_string(version) +
                                 " is newer than this program reads (1)");
    showName_ = root.Member("showName").String();

    for (const JsonValue& song : root.Member("songs").Elements()) {
        const JsonValue numberMember = song.Member("number");
        std::string number = numberMember.String();
        if (number.empty())
            numberMember.Fail("must not be empty");
        for (const auto& [known, data] : songs_) {
            if (EqualIgnoringAsciiCase(known, number))
                numberMember.Fail("\"" + number + "\" is song \"" + known + "\" again (song numbers ignore case)");
        }
        std::string title = song.Member("title").String();
        const JsonValue tpqMember = song.Member("ticksPerQuarter");
        // Several places divide by ticks per quarter / 24 (the ticks of one MIDI clock).
        const char* tpqRule = "must be a multiple of 24 from 24 to 65520";
        const int64_t tpq = tpqMember.Integer(24, 65520, tpqRule);
        if (tpq % 24 != 0)
            tpqMember.Fail(tpqRule);
        const auto ticksPerQuarter = static_cast<uint16_t>(tpq);

        TL::Timeline timeline = vell_core_detail::ReadTimeline(song.Member("timeline"), ticksPerQuarter);
        timeline.SetTitle(title);
        const JsonValue startMember = song.Member("startTick");
        const int64_t startTick = startMember.Integer(0, std::numeric_limits<uint32_t>::max());
        if (startTick < timeline.GetStartTickIndex() || startTick > timeline.GetEndTickIndex())
            startMember.Fail("must lie within the song's ticks " + std::to_string(timeline.GetStartTickIndex()) +
                             " to " + std::to_string(timeline.GetEndTickIndex()));

        const JsonValue midiFileMember = song.Member("midiFile");
        const auto midi = ReadMidiFile(midiFileMember, folder, ticksPerQuarter);
        SongData::VoiceTracks tracks = ReadVoiceTracks(song, midi, midiFileMember.String());
        songs_.emplace(number, number, std::move(title), ticksPerQuarter, static_cast<uint32_t>(startTick),
                       std::move(timeline), std::move(tracks));
    }
}

const SongData& ShowData::GetSongData(const std::string& songNumber) const
{
    const auto found = songs_.find(songNumber);
    if (found == songs_.end())
        throw std::out_of_range("No song " + songNumber + " in the show data");
    return found->second;
}

bool ShowData::SongExists(const std::string& songNumber) const
{
    return std::any_of(songs_.begin(), songs_.end(),
                       [&](const auto& song) { return EqualIgnoringAsciiCase(song.first, songNumber); });
}

std::string ShowData::GetActualSongNumber(const std::string& songNumber) const
{
    for (const auto& [number, data] : songs_) {
        if (EqualIgnoringAsciiCase(number, songNumber))
            return number;
    }
    throw std::out_of_range("No song " + songNumber + " in the show data");
}

} // namespace vell_midi
