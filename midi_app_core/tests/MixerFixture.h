#pragma once

#include "ProbeMixer.h"
#include "ProductFixture.h"

#include "vell_core/ShowData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MixerTrack {
    uint16_t id;
    std::string name;
    uint8_t defaultProgram;
};
struct MixerSong {
    std::string number;
    std::vector<MixerTrack> tracks;
};

// The bytes of a mixer settings file, item by item.
class MixerBytes {
public:
    MixerBytes& Byte(uint8_t value);
    MixerBytes& Word(uint16_t value);
    MixerBytes& Text(const std::string& text);
    // A song section's head: tag, number, vocal flag, track count.
    MixerBytes& Song(const std::string& number, uint8_t vocalFlag, uint16_t tracks);
    // A track record with the given values.
    MixerBytes& Track(uint16_t id, const std::string& name, uint8_t volume, uint8_t pan, int16_t program,
                      uint8_t defaultProgram, uint8_t muted, uint8_t soloed, uint8_t mutedByOtherSolo);
    const std::string& Get() const { return bytes_; }

private:
    std::string bytes_;
};

// "14 54 65": bytes from hexadecimal pairs, spaces and line breaks ignored.
std::string FromHex(const std::string& hex);

// The product's show open, and show data of a shape chosen by the test for second
// mixers over the same player; these read and write "mixersettings" in the show's copy.
class MixerFixture : public ProductFixture {
protected:
    // Show data with these songs, every track playing the first track of song 1's MIDI file.
    std::unique_ptr<vell_midi::ShowData> MakeShowData(const std::vector<MixerSong>& songs);
    std::unique_ptr<ProbeMixer> MakeMixer(const vell_midi::ShowData& showData);
    std::string SettingsFile() const { return showFolder_ + "/mixersettings"; }
    // Names in the show folder that start with ".mixersettings": left-over temporary files.
    std::vector<std::string> TemporaryFiles() const;

    TempFolder generated_;
};
