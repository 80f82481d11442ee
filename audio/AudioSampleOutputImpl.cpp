/*
 * Connects the transport of the base class to a device queue with three segments. The hooks for
 * starting, pausing, resetting, stopping and filling are passed on to the queue, which gets a
 * reference to this object. Content other than 16-bit stereo is refused before the queue is built.
 * The volume is the product of two gains kept under a mutex of their own, apart from the
 * transport's state.
 */
#include "AudioSampleOutputImpl.h"

#include "VolumeLevel.h"

#include "vell_audio/AudioSampleContent.h"
#include "vell_audio/VELLAudioError.h"

#include "endpoints/Endpoints.h"
#include "kit/Format.h"
#include "vell_core/VellLogException.h"

namespace vell_audio {
namespace {

// Silence and the filter's processing work on 4-byte frames: other content
// would make a segment's silence twice its size.
const AudioSampleContent& RequireStereo16(const AudioSampleContent& content)
{
    if (content.GetBitsPerChannel() != 16)
        throw VELLAudioError(kit::format("Output expected %d bits per channel but content has %d bits per channel.", 16,
                                         content.GetBitsPerChannel()));
    if (content.GetChannelCount() != 2)
        throw VELLAudioError(
            kit::format("Output expected %d audio channels but content has %d channels.", 2, content.GetChannelCount()));
    return content;
}

} // namespace

AudioSampleOutputImpl::AudioSampleOutputImpl(const AudioSampleContent& content, AudioPlayerOutputInterface& player,
                                             const char*)
    : AudioSampleOutput(player), queue_(RequireStereo16(content), *this)
{
}

// The stop is made here rather than in the base class, whose destructor could no longer reach the
// hooks. An exception is logged, because one leaving a destructor would end the program.
AudioSampleOutputImpl::~AudioSampleOutputImpl()
{
    try {
        if (GetOutputIsRunning())
            Stop(true);
    } catch (const std::exception& e) {
        VellLogException(e.what(), __FILE_NAME__, __LINE__);
    }
    // The threads call into this object: they end before any part of it does.
    queue_.BeginDestruction();
}

uint32_t AudioSampleOutputImpl::GetSampleRateHz() const
{
    return queue_.GetFormat().rate;
}

uint8_t AudioSampleOutputImpl::GetChannelCount() const
{
    return static_cast<uint8_t>(queue_.GetFormat().channels);
}

uint8_t AudioSampleOutputImpl::GetBitsPerChannel() const
{
    return static_cast<uint8_t>(queue_.GetFormat().bitsPerSample);
}

uint8_t AudioSampleOutputImpl::GetBytesPerSample() const
{
    return queue_.GetBytesPerFrame();
}

// Combined solves for the first gain: with a second gain of 0.5, a value of 0.25 makes the first
// 0.5.
bool AudioSampleOutputImpl::SetVolume(double value, VolumeType type)
{
    std::lock_guard<std::mutex> lock(gainMutex_);
    float first = firstGain_;
    float second = secondGain_;
    switch (type) {
    case FirstGain:
        first = static_cast<float>(value);
        break;
    case SecondGain:
        second = static_cast<float>(value);
        break;
    case Combined:
        // No first gain makes a product with a silent second gain.
        if (second == 0)
            return false;
        first = static_cast<float>(value / second);
        break;
    default:
        return false;
    }
    // The gains are stored only once the queue has accepted the level, so GetVolume does not
    // report a refused one.
    if (queue_.SetVolume(VolumeLevel(first * second)) != 0)
        return false;
    firstGain_ = first;
    secondGain_ = second;
    return true;
}

double AudioSampleOutputImpl::GetVolume(VolumeType type)
{
    std::lock_guard<std::mutex> lock(gainMutex_);
    switch (type) {
    case FirstGain:
        return firstGain_;
    case SecondGain:
        return secondGain_;
    default:
        return firstGain_ * secondGain_;
    }
}

void AudioSampleOutputImpl::SetOutputDeviceByUid(const char* uid)
{
    // A running transport over a new buffer that is not started would never stop.
    if (GetOutputIsRunning())
        Stop(true);
    // A null uid becomes an empty string, since std::string cannot be built from null.
    queue_.SetDevice(endpoints::ResolveRenderEndpoint(uid == nullptr ? std::string() : std::string(uid)));
}

int64_t AudioSampleOutputImpl::GetElapsedSampleCountImpl() const
{
    return queue_.GetElapsedSampleCount();
}

void AudioSampleOutputImpl::DoOutputEnqueueBuffer(VellAudioBuffer& segment)
{
    // Queuing only notes the segment's index here. The cast holds as long as FillOutputBuffer is
    // given nothing but VellAudioBufferImpl segments.
    queue_.SetLastQueuedSegmentIndex(static_cast<VellAudioBufferImpl&>(segment).GetSegmentIndex());
}

void AudioSampleOutputImpl::DoOutputFillBuffers()
{
    for (uint32_t index = 0; index < 3; ++index)
        queue_.WriteSegment(index, false);
}

void AudioSampleOutputImpl::DoOutputPause()
{
    if (GetOutputIsRunning())
        queue_.QueueStop(false, false);
}

void AudioSampleOutputImpl::DoOutputReset()
{
    queue_.QueueStop(true, true);
}

void AudioSampleOutputImpl::DoOutputStart()
{
    queue_.Play();
}

// A waited stop makes the same queue call as DoOutputReset and needs no reset afterwards. After
// PlayOut, OnActualPlaybackStop does the reset, guided by the asynchronous mark that Stop has set.
void AudioSampleOutputImpl::StopAudioOutputQueue(bool wait)
{
    if (wait)
        queue_.QueueStop(true, true);
    else
        queue_.PlayOut();
}

} // namespace vell_audio
