/*
 * Builds outputs on named virtual devices that record what they play to a WAV file, and generates
 * numbered sample ramps. The constructor configures the device and makes it the default before it
 * creates the output, PlayToStop runs playback to its end, and Capture destroys the output before
 * it reads the recording.
 */
#include "OutputRig.h"

#include "AudioTestFiles.h"

#include "endpoints/Endpoints.h"
#include "pcm/VirtualDevices.h"

std::vector<int16_t> Ramp(uint32_t frames, uint32_t first)
{
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        // Values run from 1 to 30000, so both they and their negatives fit 16 bits: with first =
        // 29999, frame 0 holds 30000 and frame 1 wraps to 1.
        const auto value = static_cast<int16_t>(1 + (first + i) % 30000);
        samples.push_back(value);
        samples.push_back(static_cast<int16_t>(-value));
    }
    return samples;
}

vell_audio::AudioSampleContent Format(uint32_t rate, uint16_t channels, uint8_t bits)
{
    return vell_audio::AudioSampleContent("format", {}, bits, channels, rate, 0);
}

std::string ConfigureCapturedDevice(const std::string& name, sys::VirtualClock& clock)
{
    pcm::VirtualOptions options = pcm::VirtualOptions::Lockstep(clock);
    options.capturePath = audio_test::MakeTempFolder() + "/" + name + ".wav";
    pcm::VirtualDevices::Configure(name, options);
    pcm::VirtualDevices::Release(name);
    return options.capturePath;
}

OutputRig::OutputRig(const std::string& name, const vell_audio::AudioSampleContent& content, ScriptedPlayer& player,
                     Clock mode, std::vector<pcm::VirtualOptions::Fault> faults)
    : player_(player)
{
    pcm::VirtualOptions options = mode == Clock::Lockstep ? pcm::VirtualOptions::Lockstep(clock)
                                  : mode == Clock::Manual ? pcm::VirtualOptions::Manual(clock)
                                                          : pcm::VirtualOptions::Real();
    options.capturePath = audio_test::MakeTempFolder() + "/" + name + ".wav";
    options.faults = std::move(faults);
    capture_ = options.capturePath;
    pcm::VirtualDevices::Configure(name, options);
    endpoints::SetDefaultRenderEndpointId("virtual:" + name);
    output_ = std::make_unique<vell_audio::AudioSampleOutputImpl>(content, player, nullptr);
    if (mode == Clock::Lockstep)
        pcm::VirtualDevices::Release(name);
}

OutputRig::~OutputRig()
{
    // Members would otherwise be destroyed only after this body, with the default device already
    // changed under a living output.
    output_.reset();
    endpoints::SetDefaultRenderEndpointId("");
}

void OutputRig::PlayToStop()
{
    output_->FillOutputBuffers();
    output_->Start();
    // The count covers the player's whole life: with a player that has already stopped once, this
    // wait ends at once.
    player_.WaitUntil([&] { return player_.Count("PauseAndClearApproachingStop") >= 1; });
    // Returns once the stop's handling has ended.
    output_->Stop(true);
}

std::vector<int16_t> OutputRig::Capture()
{
    // Leaves output_ empty, so Output() must not be used afterwards.
    output_.reset();
    return audio_test::ReadWavSamples(capture_);
}
