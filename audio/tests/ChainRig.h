#pragma once

#include "ScriptedPlayer.h"

#include "vell_audio/AudioSampleContent.h"
#include "vell_audio/AudioSampleOutputInterface.h"

#include "sys/VirtualClock.h"

#include <memory>
#include <string>
#include <vector>

// The whole chain that CreateAudioSampleOutput makes (the filter in front of
// the output) on a named virtual device, the default device while it is
// built, that records what it plays: as fast as it is filled, or, on a manual
// clock, as the test moves the clock.
class ChainRig {
public:
    ChainRig(const std::string& name, const vell_audio::AudioSampleContent& content, ScriptedPlayer& player,
             bool manualClock = false);
    // The default device is the environment's again.
    ~ChainRig();

    vell_audio::AudioSampleOutputInterface& Output() { return *output_; }

    // Primes, starts and waits until the output has stopped by itself and
    // handled the stop.
    void PlayToStop();
    // Deletes the chain, which closes its device, and returns what it played.
    std::vector<int16_t> Capture();

    sys::VirtualClock clock;

private:
    ScriptedPlayer& player_;
    std::string capture_;
    std::unique_ptr<vell_audio::AudioSampleOutputInterface> output_;
};
