/*
 * Builds the output chain on a virtual device, lets it play a scripted song and hands back the
 * recorded samples. The device is configured and made the default before the chain is created,
 * since the chain opens the default device. A test calls PlayToStop first and Capture last.
 */
#include "ChainRig.h"

#include "AudioTestFiles.h"
#include "OutputRig.h"

#include "vell_audio/CreateAudioSampleOutput.h"

#include "endpoints/Endpoints.h"
#include "pcm/VirtualDevices.h"

ChainRig::ChainRig(const std::string& name, const vell_audio::AudioSampleContent& content, ScriptedPlayer& player,
                   bool manualClock)
    : player_(player)
{
    if (manualClock) {
        pcm::VirtualOptions options = pcm::VirtualOptions::Manual(clock);
        options.capturePath = audio_test::MakeTempFolder() + "/" + name + ".wav";
        pcm::VirtualDevices::Configure(name, options);
        capture_ = options.capturePath;
    } else {
        capture_ = ConfigureCapturedDevice(name, clock);
    }
    endpoints::SetDefaultRenderEndpointId("virtual:" + name);
    output_.reset(vell_audio::CreateAudioSampleOutput(content, player, nullptr));
}

ChainRig::~ChainRig()
{
    // The chain goes first, while the default device it was built on is still set.
    output_.reset();
    endpoints::SetDefaultRenderEndpointId("");
}

void ChainRig::PlayToStop()
{
    output_->FillOutputBuffers();
    output_->Start();
    player_.WaitUntil([&] { return player_.Count("PauseAndClearApproachingStop") >= 1; });
    output_->Stop(true);
}

std::vector<int16_t> ChainRig::Capture()
{
    // The recording is read after the device has closed; Output() must not be used from here on.
    output_.reset();
    return audio_test::ReadWavSamples(capture_);
}
