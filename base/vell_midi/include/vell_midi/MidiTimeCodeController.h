#pragma once

#include "vell_midi/FrameRate.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vell_midi {

class SettingsFile;

// The MIDI time-code settings (the output port and the frame rate, kept in a settings
// file and written through at every change) and whether time code is wanted.
// Sending it belongs to the MIDI output; until that exists, activation only records
// the request.
class MidiTimeCodeController {
public:
    explicit MidiTimeCodeController(const std::string& settingsPath);
    ~MidiTimeCodeController();
    MidiTimeCodeController(const MidiTimeCodeController&) = delete;
    MidiTimeCodeController& operator=(const MidiTimeCodeController&) = delete;

    void ActivateMidiTimeCode();
    void CancelMidiTimeCode();
    // Not stored: every run starts inactive.
    bool GetIsActive() const;

    // 0 when none is set.
    uint32_t GetOutputPortIndex() const;
    bool GetHasOutputPortIndex() const;
    // The setters write the file and throw std::runtime_error, changing nothing, when
    // that fails; SetFrameRate refuses a value outside the table with
    // std::invalid_argument.
    void SetOutputPortIndex(uint32_t index);
    FrameRate GetFrameRate() const;
    void SetFrameRate(FrameRate frameRate);

    // Both end the activation; calling them again is harmless.
    void Shutdown();
    void PrepareForExit();

private:
    void Save_(std::optional<uint32_t> outputPortIndex, FrameRate frameRate) const;

    std::unique_ptr<SettingsFile> file_;
    mutable std::mutex mutex_;
    bool active_ = false;
    std::optional<uint32_t> outputPortIndex_;
    FrameRate frameRate_ = FrameRate30;
};

} // namespace vell_midi
