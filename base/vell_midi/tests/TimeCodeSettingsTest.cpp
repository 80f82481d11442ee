/*
 * Checks the names of the frame rates and the settings that a time code controller keeps in a
 * file. The controller reads its file when it is built and writes it when a setting changes, so
 * the tests build a second controller on the same path to see what was stored. Whether time code
 * is active belongs to the running controller alone and starts out false in a new one.
 */
#include "TempFolder.h"

#include "vell_midi/FrameRate.h"
#include "vell_midi/MidiTimeCodeController.h"

#include <gtest/gtest.h>

using namespace vell_midi;

namespace {

TEST(FrameRate, NamesRoundTripAndOthersAreRefused)
{
    ASSERT_EQ(frameRateStrings, (std::vector<std::string>{"24", "25", "29.97 drop", "30"}));
    // The index doubles as the enumerator's value, so the order of the names matters; the
    // assertion above stops the test if the list differs.
    for (uint8_t value = 0; value < frameRateStrings.size(); ++value) {
        const FrameRate rate = static_cast<FrameRate>(value);
        EXPECT_EQ(ConvertStringToFrameRate(ConvertFrameRateToString(rate)), rate);
    }
    // The round trip would also pass with two names swapped in both directions; this ties one name
    // to its enumerator.
    EXPECT_EQ(ConvertStringToFrameRate("29.97 drop"), FrameRate2997Drop);
    EXPECT_THROW(ConvertStringToFrameRate("23.976"), std::invalid_argument);
    EXPECT_THROW(ConvertStringToFrameRate(""), std::invalid_argument);
    // The four names take values 0 to 3, so 4 is the first value without one.
    EXPECT_THROW(ConvertFrameRateToString(static_cast<FrameRate>(4)), std::invalid_argument);
}

TEST(MidiTimeCodeController, KeepsPortAndFrameRateAcrossARebuild)
{
    TempFolder folder;
    const std::string path = folder / "midiTimeCodeSettings";
    {
        MidiTimeCodeController controller(path);
        EXPECT_FALSE(controller.GetHasOutputPortIndex());
        // Port 0 is also what an unset port reads as, so only GetHasOutputPortIndex tells a chosen
        // port 0 from none.
        EXPECT_EQ(controller.GetOutputPortIndex(), 0u);
        EXPECT_EQ(controller.GetFrameRate(), FrameRate30);
        // Building a controller on a missing file uses the defaults and does not create the file.
        EXPECT_FALSE(std::filesystem::exists(path));

        controller.SetFrameRate(FrameRate25);
        // The port is left out of the file until one is chosen, so a reload still finds it unset.
        EXPECT_EQ(ReadWholeFile(path),
                  "{\n  \"format\": \"midiTimeCode\",\n  \"formatVersion\": 1,\n  \"frameRate\": \"25\"\n}\n");
        controller.SetOutputPortIndex(2);
        EXPECT_THROW(controller.SetFrameRate(static_cast<FrameRate>(4)), std::invalid_argument);
        controller.ActivateMidiTimeCode();
        EXPECT_TRUE(controller.GetIsActive());
    }
    // The refused frame rate left "25" in place, and activating added nothing to the file.
    EXPECT_EQ(ReadWholeFile(path), "{\n  \"format\": \"midiTimeCode\",\n  \"formatVersion\": 1,\n"
                                   "  \"frameRate\": \"25\",\n  \"outputPortIndex\": 2\n}\n");
    MidiTimeCodeController rebuilt(path);
    EXPECT_TRUE(rebuilt.GetHasOutputPortIndex());
    EXPECT_EQ(rebuilt.GetOutputPortIndex(), 2u);
    EXPECT_EQ(rebuilt.GetFrameRate(), FrameRate25);
    EXPECT_FALSE(rebuilt.GetIsActive()); // activation is not stored
}

TEST(MidiTimeCodeController, ActivationEndsWithShutdownOrExitAnyNumberOfTimes)
{
    TempFolder folder;
    MidiTimeCodeController controller(folder / "midiTimeCodeSettings");
    // No port has been chosen here, and activating must still not throw.
    controller.ActivateMidiTimeCode();
    controller.CancelMidiTimeCode();
    EXPECT_FALSE(controller.GetIsActive());
    controller.ActivateMidiTimeCode();
    controller.Shutdown();
    // Shutdown and PrepareForExit may each be called again when time code is already inactive.
    controller.Shutdown();
    EXPECT_FALSE(controller.GetIsActive());
    controller.ActivateMidiTimeCode();
    controller.PrepareForExit();
    controller.PrepareForExit();
    EXPECT_FALSE(controller.GetIsActive());
}

TEST(MidiTimeCodeController, CorruptSettingsMeanDefaultsUntilTheNextChange)
{
    TempFolder folder;
    const std::string path = folder / "midiTimeCodeSettings";
    // Only the frame rate is unusable; the port would be valid by itself.
    const std::string corrupt = "{\"format\": \"midiTimeCode\", \"formatVersion\": 1, \"frameRate\": \"23.976\", "
                                "\"outputPortIndex\": 2}";
    WriteWholeFile(path, corrupt);
    ::testing::internal::CaptureStderr();
    // The file is read in the constructor, so stderr has to be captured before this line.
    MidiTimeCodeController controller(path);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, so this requires the
    // message to begin with the path and the offending key.
    EXPECT_EQ(errors.rfind(path + ": frameRate: ", 0), 0u) << errors;
    // One bad value discards the whole file: port 2 is not taken over either.
    EXPECT_FALSE(controller.GetHasOutputPortIndex());
    EXPECT_EQ(controller.GetFrameRate(), FrameRate30);
    // Loading leaves the corrupt file as it was; the next setter replaces it with the current
    // settings, here port 1 and the default frame rate.
    EXPECT_EQ(ReadWholeFile(path), corrupt);

    controller.SetOutputPortIndex(1);
    MidiTimeCodeController rebuilt(path);
    EXPECT_EQ(rebuilt.GetOutputPortIndex(), 1u);
    EXPECT_EQ(rebuilt.GetFrameRate(), FrameRate30);
}

} // namespace
