/*
 * Holds whether MIDI time code is active, with its output port and frame rate, and keeps the
 * latter two in a settings file. The constructor loads them, and each setter writes the file
 * before changing its field, so a write that throws leaves the old value in force. The active flag
 * is not saved; shutdown and exit both just clear it.
 */
#include "vell_midi/MidiTimeCodeController.h"

#include "SettingsFile.h"

#include <cstdint>

namespace vell_midi {

MidiTimeCodeController::MidiTimeCodeController(const std::string& settingsPath)
    : file_(std::make_unique<SettingsFile>(settingsPath, "midiTimeCode"))
{
    // Read into locals first; the fields change only if Read reports success.
    std::optional<uint32_t> port;
    FrameRate frameRate = FrameRate30;
    const bool read = file_->Read([&](const vell::JsonValue& root) {
        const vell::JsonValue rate = root.Member("frameRate");
        try {
            frameRate = ConvertStringToFrameRate(rate.String());
        } catch (const std::invalid_argument& e) {
            rate.Fail(e.what());
        }
        if (root.Has("outputPortIndex"))
            port = static_cast<uint32_t>(root.Member("outputPortIndex").Integer(0, UINT32_MAX));
    });
    if (read) {
        outputPortIndex_ = port;
        frameRate_ = frameRate;
    }
}

// Defined here, where SettingsFile is a complete type, as the unique_ptr needs to delete it.
MidiTimeCodeController::~MidiTimeCodeController() = default;

void MidiTimeCodeController::ActivateMidiTimeCode()
{
    std::lock_guard<std::mutex> lock(mutex_);
    active_ = true;
}

void MidiTimeCodeController::CancelMidiTimeCode()
{
    std::lock_guard<std::mutex> lock(mutex_);
    active_ = false;
}

bool MidiTimeCodeController::GetIsActive() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return active_;
}

uint32_t MidiTimeCodeController::GetOutputPortIndex() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // 0 can mean port 0 or no port at all; GetHasOutputPortIndex tells them apart.
    return outputPortIndex_.value_or(0);
}

bool MidiTimeCodeController::GetHasOutputPortIndex() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return outputPortIndex_.has_value();
}

void MidiTimeCodeController::SetOutputPortIndex(uint32_t index)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Save_(index, frameRate_);
    outputPortIndex_ = index;
}

FrameRate MidiTimeCodeController::GetFrameRate() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return frameRate_;
}

void MidiTimeCodeController::SetFrameRate(FrameRate frameRate)
{
    ConvertFrameRateToString(frameRate); // refuses a value outside the table
    std::lock_guard<std::mutex> lock(mutex_);
    Save_(outputPortIndex_, frameRate);
    frameRate_ = frameRate;
}

void MidiTimeCodeController::Shutdown()
{
    CancelMidiTimeCode();
}

void MidiTimeCodeController::PrepareForExit()
{
    CancelMidiTimeCode();
}

// Writes both settings each time, so callers pass the new value together with the current other
// one, holding the mutex. An unset port is left out, which the constructor reads as no port.
void MidiTimeCodeController::Save_(std::optional<uint32_t> outputPortIndex, FrameRate frameRate) const
{
    std::string members = "  \"frameRate\": \"" + ConvertFrameRateToString(frameRate) + "\"";
    if (outputPortIndex)
        members += ",\n  \"outputPortIndex\": " + std::to_string(*outputPortIndex);
    file_->Write(members + "\n");
}

} // namespace vell_midi
