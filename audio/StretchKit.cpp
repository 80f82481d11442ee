/*
 * Gives each call an output count fixed by arithmetic alone, although the stretcher beneath
 * delivers in hops. Process converts samples to planar floats and feeds them in blocks; each
 * block's output is drained into an interleaved queue, from which the computed count is taken. On
 * the first call after a reset the factors are set first, then the queue is primed with silence
 * and the stretcher with its start pad. Nothing here locks, so calls on one object must not
 * overlap.
 */
#include "StretchKit.h"

#include "kit/CoutBuffer.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

namespace vell_audio {
namespace {

// Frames handed to the stretcher in one call.
constexpr size_t kBlockFrames = 1024;
// Frames taken from the stretcher in one call.
constexpr size_t kRetrieveFrames = 4096;
// The latency at rates up to 48 kHz: above the worst lag measured (about
// 10,300 input frames at tempo 2.0 and an octave down).
constexpr int64_t kLatencyFrames48k = 12288;

// The stretcher's own messages (errors and warnings only) on our console.
class ConsoleLogger : public RubberBand::RubberBandStretcher::Logger {
public:
    void log(const char* message) override
    {
        kit::CoutBuffer line;
        line << "RubberBand: " << message << kit::endl;
    }
    void log(const char* message, double a) override
    {
        kit::CoutBuffer line;
        line << "RubberBand: " << message << " " << a << kit::endl;
    }
    void log(const char* message, double a, double b) override
    {
        kit::CoutBuffer line;
        line << "RubberBand: " << message << " " << a << " " << b << kit::endl;
    }
};

// An input of 1.0 scales to 32768 and is clamped to 32767, while -1.0 fits exactly; louder
// stretcher output saturates instead of wrapping.
int16_t ToSample(float value)
{
    const float scaled = std::round(value * 32768.0f);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

} // namespace

StretchKit::StretchKit(uint32_t sampleRateHz, uint32_t channelCount)
    : stretcher_(std::make_unique<RubberBand::RubberBandStretcher>(
          sampleRateHz, channelCount, std::make_shared<ConsoleLogger>(),
          RubberBand::RubberBandStretcher::OptionProcessRealTime | RubberBand::RubberBandStretcher::OptionEngineFiner |
              RubberBand::RubberBandStretcher::OptionThreadingNever |
              RubberBand::RubberBandStretcher::OptionChannelsTogether,
          1.0, 1.0)),
      channelCount_(channelCount),
      latencyFrameCount_(GetLatencyFrameCount(sampleRateHz)),
      inScratch_(channelCount, std::vector<float>(kBlockFrames)),
      outScratch_(channelCount, std::vector<float>(kRetrieveFrames))
{
    stretcher_->setDebugLevel(0);
    stretcher_->setMaxProcessSize(kBlockFrames);
    // The pointers stay valid because the scratch vectors are never resized after this.
    for (auto& channel : inScratch_)
        inPointers_.push_back(channel.data());
    for (auto& channel : outScratch_)
        outPointers_.push_back(channel.data());
    Reset();
}

StretchKit::~StretchKit() = default;

// At 96000 Hz, 99999 / 4000 gives 24, and 24 x 1024 is 24576 frames; 12288 / 48000 equals 1024 /
// 4000, hence the constants.
int64_t StretchKit::GetLatencyFrameCount(uint32_t sampleRateHz)
{
    if (sampleRateHz <= 48000)
        return kLatencyFrames48k;
    // rate x 12288 / 48000, rounded up to a multiple of 1024.
    return (static_cast<int64_t>(sampleRateHz) + 3999) / 4000 * 1024;
}

// The phase is below 1, so one extra frame bounds it: 1000 frames at 1.5 give at most 1501.
int64_t StretchKit::GetMaximumOutputFrameCount(double timeFactor, double, int64_t inputFrames)
{
    return static_cast<int64_t>(static_cast<double>(inputFrames) * timeFactor + 1);
}

double StretchKit::GetPhase_() const
{
    const double position = phaseBase_ + static_cast<double>(framesSincePhaseBase_) * timeFactor_;
    return position - std::floor(position);
}

int64_t StretchKit::GetOutputFrameCount(double timeFactor, double, int64_t inputFrames) const
{
    if (inputFrames <= 0)
        return 0;
    // Subtracting two running totals carries the fraction from call to call: at 0.5, single-frame
    // calls give 0, 1, 0, 1.
    if (timeFactor == timeFactor_) {
        const auto done = static_cast<double>(framesSincePhaseBase_);
        return static_cast<int64_t>(std::floor(phaseBase_ + (done + static_cast<double>(inputFrames)) * timeFactor) -
                                    std::floor(phaseBase_ + done * timeFactor));
    }
    // A new factor starts from the phase reached so far, just as SetFactors_ will rebase it, so
    // the query agrees with the Process that follows.
    return static_cast<int64_t>(std::floor(GetPhase_() + static_cast<double>(inputFrames) * timeFactor));
}

// Leaves the stretcher and the underrun count alone; the flag makes the next Process run
// SetFactors_ and Start_.
void StretchKit::Reset()
{
    queue_.clear();
    queueHead_ = 0;
    phaseBase_ = 0;
    framesSincePhaseBase_ = 0;
    firstAfterReset_ = true;
}

void StretchKit::SetFactors_(double timeFactor, double pitchFactor)
{
    // Must come before timeFactor_ is overwritten: the frames so far count at the old factor, and
    // their fraction carries over.
    phaseBase_ = GetPhase_();
    framesSincePhaseBase_ = 0;
    // The stretcher's own reset waits for the first use after ours: a
    // caller may reset many times without processing in between.
    if (firstAfterReset_ && stretcherIsUsed_) {
        stretcher_->reset();
        stretcherIsUsed_ = false;
    }
    stretcher_->setTimeRatio(timeFactor);
    stretcher_->setPitchScale(pitchFactor);
    timeFactor_ = timeFactor;
    pitchFactor_ = pitchFactor;
}

// Runs after SetFactors_, since the silence and the start delay depend on the factors just set; at
// time 0.5, 12288 frames of latency become 6144 of silence.
void StretchKit::Start_()
{
    firstAfterReset_ = false;
    stretcherIsUsed_ = true;
    AppendSilence_(static_cast<int64_t>(std::floor(static_cast<double>(latencyFrameCount_) * timeFactor_)));
    // The stretcher's own start pad and delay keep its output in time with its input.
    startDelayToDrop_ = static_cast<int64_t>(stretcher_->getStartDelay());
    // The scratch may still hold earlier input, which would otherwise be fed as padding.
    for (auto& channel : inScratch_)
        std::fill(channel.begin(), channel.end(), 0.0f);
    // Split to respect the maximum process size: a pad of 2500 goes in as 1024, 1024 and 452.
    for (size_t pad = stretcher_->getPreferredStartPad(); pad > 0;) {
        const size_t block = std::min(pad, kBlockFrames);
        Feed_(block);
        pad -= block;
    }
}

void StretchKit::AppendSilence_(int64_t frames)
{
    queue_.resize(queue_.size() + static_cast<size_t>(frames) * channelCount_, 0.0f);
}

void StretchKit::Feed_(size_t frames)
{
    stretcher_->process(inPointers_.data(), frames, false);
    QueueAvailable_();
}

void StretchKit::QueueAvailable_()
{
    for (int available = stretcher_->available(); available > 0; available = stretcher_->available()) {
        const size_t got =
            stretcher_->retrieve(outPointers_.data(), std::min(static_cast<size_t>(available), kRetrieveFrames));
        // The delay may span several retrievals: with 3000 to drop, two of 2048 lose 2048 and then
        // 952 frames, and the last 1096 are queued.
        const size_t dropped = std::min(got, static_cast<size_t>(startDelayToDrop_));
        startDelayToDrop_ -= static_cast<int64_t>(dropped);
        const size_t start = queue_.size();
        queue_.resize(start + (got - dropped) * channelCount_);
        float* out = queue_.data() + start;
        for (size_t frame = dropped; frame < got; ++frame)
            for (uint32_t channel = 0; channel < channelCount_; ++channel)
                *out++ = outScratch_[channel][frame];
        // Without this, a retrieval that yields nothing while frames are still reported available
        // would loop forever.
        if (got == 0)
            break;
    }
}

int64_t StretchKit::Process(double timeFactor, double pitchFactor, const int16_t* in, int16_t* out,
                            int64_t inputFrames)
{
    if (static_cast<const void*>(in) == static_cast<const void*>(out)) {
        kit::CoutBuffer line;
        line << "[ERROR] StretchKit::Process: input and output must be different buffers" << kit::endl;
        return 0;
    }
    if (inputFrames <= 0)
        return 0;
    // The flag forces this even for unchanged factors, because the stretcher's postponed reset
    // happens in there.
    if (firstAfterReset_ || timeFactor != timeFactor_ || pitchFactor != pitchFactor_)
        SetFactors_(timeFactor, pitchFactor);
    if (firstAfterReset_)
        Start_();
    // Taken after the factors are set and before the frame counter moves, as the count is measured
    // from the frames already done.
    const int64_t count = GetOutputFrameCount(timeFactor, pitchFactor, inputFrames);
    framesSincePhaseBase_ += inputFrames;

    for (int64_t done = 0; done < inputFrames;) {
        const size_t block = static_cast<size_t>(std::min<int64_t>(inputFrames - done, kBlockFrames));
        const int16_t* source = in + done * channelCount_;
        for (size_t frame = 0; frame < block; ++frame)
            for (uint32_t channel = 0; channel < channelCount_; ++channel)
                inScratch_[channel][frame] = static_cast<float>(*source++) / 32768.0f;
        Feed_(block);
        done += static_cast<int64_t>(block);
    }

    const int64_t queued = static_cast<int64_t>((queue_.size() - queueHead_) / channelCount_);
    const int64_t taken = std::min(count, queued);
    const float* from = queue_.data() + queueHead_;
    const size_t takenSamples = static_cast<size_t>(taken) * channelCount_;
    for (size_t i = 0; i < takenSamples; ++i)
        out[i] = ToSample(from[i]);
    // The caller gets count frames even when the queue runs short, so out needs room for all of
    // them.
    std::fill(out + takenSamples, out + static_cast<size_t>(count) * channelCount_, int16_t{0});
    underrunFrameCount_ += static_cast<uint64_t>(count - taken);
    queueHead_ += takenSamples;
    // Moved down once the consumed part is the larger: amortised, and the
    // queue's memory stays at about twice what it holds.
    if (queueHead_ > queue_.size() / 2) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_));
        queueHead_ = 0;
    }
    return count;
}

} // namespace vell_audio
