#pragma once

#include "AudioSampleOutputImpl.h"
#include "ScriptedPlayer.h"

#include "vell_audio/AudioSampleContent.h"

#include "pcm/VirtualOptions.h"
#include "sys/VirtualClock.h"

#include <memory>
#include <string>
#include <vector>

// A song of distinct, never silent stereo frames: frame i holds 1 + (first + i)
// mod 30000 on the left and its negative on the right.
std::vector<int16_t> Ramp(uint32_t frames, uint32_t first = 0);

// A content of the given format; the output takes only its format.
vell_audio::AudioSampleContent Format(uint32_t rate, uint16_t channels = 2, uint8_t bits = 16);

// An output on a named virtual device, the default device while it is built,
// that records what it plays. A lockstep device plays as fast as the output
// fills it.
class OutputRig {
public:
    enum class Clock { Lockstep, Manual, Real };

    OutputRig(const std::string& name, const vell_audio::AudioSampleContent& content, ScriptedPlayer& player,
              Clock clock = Clock::Lockstep, std::vector<pcm::VirtualOptions::Fault> faults = {});
    // The default device is the environment's again.
    ~OutputRig();

    vell_audio::AudioSampleOutputImpl& Output() { return *output_; }

    // Primes, starts and waits until the device has stopped by itself and
    // the output has handled the stop.
    void PlayToStop();
    // Destroys the output, which closes its device, and returns what it played.
    std::vector<int16_t> Capture();

    sys::VirtualClock clock;

private:
    ScriptedPlayer& player_;
    std::string capture_;
    std::unique_ptr<vell_audio::AudioSampleOutputImpl> output_;
};

// Configures a lockstep virtual device that records into a new file; returns the file's path.
std::string ConfigureCapturedDevice(const std::string& name, sys::VirtualClock& clock);
