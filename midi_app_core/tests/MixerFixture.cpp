/*
 * Builds what the mixer tests feed in: the bytes of a settings file, and show data written as JSON
 * into a temporary folder and loaded from there. The byte builders return the object itself, so a
 * chain of calls reads in file order, and the larger records are put together from the small ones.
 * A test makes show data first and then a mixer over it, and compares the mixer's bytes with built
 * ones.
 */
#include "MixerFixture.h"

#include "midi_app_core/MidiPlayer.h"

#include <filesystem>
#include <sstream>

MixerBytes& MixerBytes::Byte(uint8_t value)
{
    bytes_.push_back(static_cast<char>(value));
    return *this;
}

// Low byte first: 258 (0x0102) is stored as 02 01.
MixerBytes& MixerBytes::Word(uint16_t value)
{
    return Byte(static_cast<uint8_t>(value & 0xFF)).Byte(static_cast<uint8_t>(value >> 8));
}

// One length byte goes before the characters, so the text may have at most 255 of them; an empty
// text is a single 00.
MixerBytes& MixerBytes::Text(const std::string& text)
{
    Byte(static_cast<uint8_t>(text.size()));
    bytes_ += text;
    return *this;
}

MixerBytes& MixerBytes::Song(const std::string& number, uint8_t vocalFlag, uint16_t tracks)
{
    return Text("TessalySongMixer").Text(number).Byte(vocalFlag).Word(tracks);
}

MixerBytes& MixerBytes::Track(uint16_t id, const std::string& name, uint8_t volume, uint8_t pan, int16_t program,
                              uint8_t defaultProgram, uint8_t muted, uint8_t soloed, uint8_t mutedByOtherSolo)
{
    // A program of -1 turns into 0xFFFF here and is stored as FF FF, which is how a track without
    // a program of its own looks in the file.
    return Word(id)
        .Text(name)
        .Byte(volume)
        .Byte(pan)
        .Word(static_cast<uint16_t>(program))
        .Byte(defaultProgram)
        .Byte(muted)
        .Byte(soloed)
        .Byte(mutedByOtherSolo);
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    std::istringstream in(hex);
    std::string pair;
    // The pairs have to stand apart, since each run without whitespace gives one byte: "5A 40"
    // gives 90 and 64. Text that is not hexadecimal makes stoi throw.
    while (in >> pair)
        bytes.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
    return bytes;
}

namespace {

// Escapes only quotes and backslashes, so names with control characters would not give valid JSON.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::unique_ptr<vell_midi::ShowData> MixerFixture::MakeShowData(const std::vector<MixerSong>& songs)
{
    std::filesystem::create_directories(generated_.Path() / "data");
    // A test may call this several times; without overwriting, the second copy would throw because
    // the file exists.
    std::filesystem::copy_file(showFolder_ + "/data/1.mid", generated_ / "data/1.mid",
                               std::filesystem::copy_options::overwrite_existing);
    std::string json = R"({"format": "showdata", "formatVersion": 1, "showName": "Mix", "songs": [)";
    for (size_t s = 0; s < songs.size(); ++s) {
        // The comma goes before each element but the first, so an empty list stays a valid [].
        json += std::string(s == 0 ? "" : ",") + R"({"number": )" + Quoted(songs[s].number) +
            R"(, "title": "T", "ticksPerQuarter": 960, "startTick": 0, "midiFile": "data/1.mid", "voiceTracks": [)";
        for (size_t t = 0; t < songs[s].tracks.size(); ++t) {
            const MixerTrack& track = songs[s].tracks[t];
            json += std::string(t == 0 ? "" : ",") + R"({"id": )" + std::to_string(track.id) +
                R"(, "name": )" + Quoted(track.name) + R"(, "defaultProgram": )" +
                std::to_string(track.defaultProgram) + R"(, "vocal": false, "smfTrack": 1})";
        }
        json += R"(], "timeline": {"start": 0, "end": 30720, "audioStart": 0, "audioEnd": 30720,
            "tempos": [{"tick": 0, "bpm": 120.0}], "keys": [{"tick": 0, "sharps": 0, "minor": false}],
            "meters": [{"tick": 0, "numerator": 4, "denominator": 4, "clocksPerClick": 24,
                        "thirtySecondsPerQuarter": 8}], "pages": []}})";
    }
    json += "]}";
    WriteWholeFile(generated_ / "Mix.showdata", json);
    return std::make_unique<vell_midi::ShowData>(generated_ / "Mix.showdata");
}

std::unique_ptr<ProbeMixer> MixerFixture::MakeMixer(const vell_midi::ShowData& showData)
{
    return std::make_unique<ProbeMixer>(Player().GetActiveSongNumberRef(), showData, Player());
}

std::vector<std::string> MixerFixture::TemporaryFiles() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(showFolder_)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; "mixersettings" itself lacks the dot and is not listed.
        if (name.rfind(".mixersettings", 0) == 0)
            names.push_back(name);
    }
    return names;
}
