/*
 * Drives the facade's MIDI side: learned remote commands, the choice of input source, the command
 * tables and the time code settings. The fixture puts a caesura into song "1" before the show
 * opens; a test then opens the facade, teaches it commands, connects a source and presses pads,
 * and reads the result from the facade or the player. Commands take effect after they are learned,
 * a source is connected and remote commands are enabled.
 */
#include "FacadeFixture.h"

#include "vell_midi/FrameRate.h"
#include "vell_midi/MidiCommandTables.h"

#include "vell_core/Caesura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kPlay = 0;
constexpr uint8_t kPause = 1;
// The two notes differ, so a pad press matches one learned command at most.
constexpr uint8_t kPlayNote = 60;
constexpr uint8_t kPauseNote = 61;

class RemoteFixture : public FacadeFixture {
protected:
    RemoteFixture() { show_.Log("1").Add(CL::Caesura(9600)); }

    // The facade with play and pause learned and the pad connected.
    HeadlessInterface& OpenWithPad(HeadlessInterface::RemoteCommands commands)
    {
        // The commands argument decides whether remote commands work at once or wait for
        // EnableRemoteCommands.
        HeadlessInterface& facade = Open(commands);
        // 0x90 is the MIDI note-on status, so striking the pad's note triggers the command.
        facade.SetMidiCommand(kPlay, 0x90, 0, kPlayNote);
        facade.SetMidiCommand(kPause, 0x90, 0, kPauseNote);
        facade.SetMidiSource(0);
        return facade;
    }
};

TEST_F(RemoteFixture, LearnedCommandsDriveTheTransportOnceEnabled)
{
    HeadlessInterface& facade = OpenWithPad(HeadlessInterface::RemoteCommands::Later);
    PressPad(kPlayNote);
    EXPECT_TRUE(facade.GetIsStopped()) << "the product is not complete yet";

    facade.EnableRemoteCommands();
    // The same press as before now starts playback, which shows that enabling made the difference
    // and not the learning.
    PressPad(kPlayNote);
    EXPECT_TRUE(facade.GetIsPlaying());

    // Pause with a caesura pending cancels the caesura, as Pause(false) does.
    facade.Seek(9600);
    ASSERT_TRUE(Player().HasPendingCaesura());
    PressPad(kPauseNote);
    EXPECT_TRUE(Player().GetCaesuraCancelRequest());
    EXPECT_TRUE(facade.GetIsPlaying());
    // Clears the cancel request, and the seek to 1920 leaves the caesura at 9600, so the next
    // press is a plain pause.
    Player().ResetPlayer();
    facade.Seek(1920);
    PressPad(kPauseNote);
    EXPECT_TRUE(facade.GetIsPaused());
}

TEST_F(RemoteFixture, SourceIndicesOutsideTheByteAreRefused)
{
    // The fixture's input already has source 0; 255 more make 256, so index 255 exists and 256 is
    // the first one beyond the byte.
    for (int i = 1; i < 256; ++i)
        input_->AddSource("source " + std::to_string(i));
    HeadlessInterface& facade = Open();
    EXPECT_FALSE(facade.HasMidiSource());
    facade.SetMidiSource(255);
    EXPECT_TRUE(facade.HasMidiSource());
    EXPECT_EQ(facade.GetConnectedSourceIndex(), 255);
    EXPECT_EQ(facade.GetMidiSources().size(), 256u);

    struct Case {
        int index;
        const char* message;
    };
    for (const Case& c : {Case{256, "256 is higher than max allowable source index (255)"},
                          Case{-1, "-1 is lower than min allowable source index (0)"}}) {
        try {
            facade.SetMidiSource(c.index);
            ADD_FAILURE() << "no exception for " << c.index;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The range check has to come before the old source is let go, or a refused index would
        // cost the user the connection.
        EXPECT_EQ(facade.GetConnectedSourceIndex(), 255) << "the connection stays";
        EXPECT_TRUE(facade.HasMidiSource());
    }
}

TEST_F(RemoteFixture, ConductBeatNeedsASourceAndStatusesAscend)
{
    // The using declaration makes the member's name accessible here. The pointer taken through
    // Probe still has the type of the class that declares the member, so it can be applied to a
    // facade that is no Probe.
    struct Probe : HeadlessInterface {
        using HeadlessInterface::GetHasConductBeat;
    };
    HeadlessInterface& facade = Open();
    facade.SetMidiCommand(midi_commands::kConductBeat, 0x90, 0, 62);
    EXPECT_FALSE((facade.*(&Probe::GetHasConductBeat))()) << "no source connected";
    facade.SetMidiSource(0);
    EXPECT_TRUE((facade.*(&Probe::GetHasConductBeat))());

    const std::vector<int> statuses = facade.GetAllowedCommandStatuses();
    EXPECT_TRUE(std::is_sorted(statuses.begin(), statuses.end()));
    // Note on, control change and program change.
    EXPECT_EQ(statuses, (std::vector<int>{0x90, 0xB0, 0xC0}));
    EXPECT_EQ(facade.GetCommandNames(), midi_commands::commandNames);
}

TEST_F(RemoteFixture, TimeCodeForwarders)
{
    HeadlessInterface& facade = Open();
    EXPECT_EQ(facade.GetFrameRateStrings(), vell_midi::frameRateStrings);
    // Each name goes in as text and must come back unchanged, and the rate behind it must agree
    // with the conversion function.
    for (const std::string& name : vell_midi::frameRateStrings) {
        facade.SetFrameRateFromString(name);
        EXPECT_EQ(facade.GetFrameRateAsString(), name);
        EXPECT_EQ(facade.GetFrameRate(), vell_midi::ConvertStringToFrameRate(name));
    }
    facade.SetFrameRate(vell_midi::FrameRate25);
    EXPECT_EQ(facade.GetFrameRateAsString(), "25");

    EXPECT_FALSE(facade.GetHasMidiTimeCodeOutputPortIndex());
    facade.SetMidiTimeCodeOutputPortIndex(3);
    EXPECT_TRUE(facade.GetHasMidiTimeCodeOutputPortIndex());
    EXPECT_EQ(facade.GetMidiTimeCodeOutputPortIndex(), 3u);
    facade.ActivateMidiTimeCode();
    EXPECT_TRUE(facade.GetMidiTimeCodeIsActive());
    facade.CancelMidiTimeCode();
    EXPECT_FALSE(facade.GetMidiTimeCodeIsActive());
}

} // namespace
