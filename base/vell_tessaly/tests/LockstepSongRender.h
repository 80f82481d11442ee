#pragma once

// A song played in this process through the built-in synthesizer into a lockstep WAV
// file: time moves as fast as the synthesizer renders, and no operator is needed.
#include "vell_tessaly/TessalyInterface.h"

#include "vell_midi/TimeSource.h"

#include "endpoints/Endpoints.h"
#include "pcm/VirtualDevices.h"
#include "sys/VirtualClock.h"
#include "vell_core/CallbackDispatcher.h"
#include "vell_core/NotifyNames.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class LockstepSongRender {
public:
    // Made before the player that plays into it, which takes the clock and opens the
    // synthesizer when it is made; the player goes first.
    explicit LockstepSongRender(std::string wav) : wav_(std::move(wav)), previous_(vell_midi::GetTimeSource())
    {
        vell_midi::SetTimeSource(clock_);
        pcm::VirtualOptions options = pcm::VirtualOptions::Lockstep(clock_);
        options.capturePath = wav_;
        pcm::VirtualDevices::Configure(kDevice, options);
        endpoints::SetDefaultRenderEndpointId(std::string("virtual:") + kDevice);
        vell::TessalyInterface::SetMidiDestinationIndex(0);
    }
    ~LockstepSongRender() { vell_midi::SetTimeSource(previous_); }
    LockstepSongRender(const LockstepSongRender&) = delete;
    LockstepSongRender& operator=(const LockstepSongRender&) = delete;

    // Plays the loaded song from where it stands to its end and half a second on, then
    // shuts the player down, which closes the file; the stereo samples.
    std::vector<int16_t> Play(vell::TessalyInterface& show)
    {
        notify::callbackDispatcher.AddCallback(this, notify::names::stopped_at_end_of_song, [this](void*) {
            pcm::VirtualDevices::StopAt(kDevice, clock_.Now() + kTail);
        });
        show.Play();
        pcm::VirtualDevices::Release(kDevice);
        pcm::VirtualDevices::WaitStopped(kDevice);
        notify::callbackDispatcher.RemoveCallbacksForTarget(this);
        show.Shutdown();
        std::ifstream in(wav_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() > kHeader ? (bytes.size() - kHeader) / 2 : 0);
        std::memcpy(samples.data(), bytes.data() + kHeader, samples.size() * 2);
        return samples;
    }

private:
    static constexpr const char* kDevice = "lockstep-song";
    static constexpr int64_t kTail = 500000000;
    static constexpr size_t kHeader = 44;

    const std::string wav_;
    sys::TimeSource& previous_;
    sys::VirtualClock clock_;
};
