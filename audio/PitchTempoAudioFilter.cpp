/*
 * Feeds an output from a player: it turns content frames into output frames at the tempo scale and
 * pitch shift in force and hides seeks, jumps and factor changes with crossfades.
 * GetNextReadSampleCount settles the length of the next read and notes the position for recovery;
 * ReadSamples then picks a fade mode, prepares the audio to fade from, reads with or without the
 * DSP and mixes. The DSP holds input ahead of the play position and bufferHandler_ keeps account
 * of it, so ResetDsp clears both. Transport and format calls pass through to the player or the
 * output.
 */
#include "PitchTempoAudioFilter.h"

#include "Crossfade.h"

#include "kit/CoutBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vell_audio {
namespace {

// The standard fade: 10 ms at 44.1 kHz.
constexpr int64_t kFadeFrames = 441;
// A DSP crossfade: twice the standard fade, at the old tempo scale.
constexpr int64_t kDspCrossfadeFrames = 882;
// How far before the song's start a fade-in may reach.
constexpr int64_t kMostFadeInBeforeStart = 200;

bool Differs(double a, double b)
{
    return std::fabs(a - b) >= 2.220446049250313e-16;
}

// frames output frames at scale; 0 when the content frames round to 0.
SampleCountBase<> Scaled(int64_t frames, double scale)
{
    SampleCountBase<> count(0, scale);
    count.SetScaled(frames);
    return count;
}

} // namespace

PitchTempoAudioFilter::PitchTempoAudioFilter(std::unique_ptr<DspInterface> dsp) : dspHandler_(std::move(dsp)) {}

PitchTempoAudioFilter::~PitchTempoAudioFilter()
{
    // An adopted output is destroyed first, while the handlers and buffers it can reach through
    // this filter still exist, whatever order the members are declared in.
    ownedOutput_.reset();
}

void PitchTempoAudioFilter::SetPlayer(AudioPlayerOutputInterface* player)
{
    player_ = player;
}

void PitchTempoAudioFilter::SetOutput(AudioSampleOutputInterface* output)
{
    const uint8_t oldBytesPerFrame = output_ != nullptr ? output_->GetBytesPerSample() : 0;
    output_ = output;
    dspHandler_.SetOutput(output);
    const uint8_t bytesPerFrame = output != nullptr ? output->GetBytesPerSample() : 0;
    // Without an output the buffers keep their last frame size. Going from 4 bytes to no output
    // changes nothing here, and a later output of 4 bytes sets 4 again because the old size then
    // reads as 0.
    if (bytesPerFrame != oldBytesPerFrame && bytesPerFrame != 0) {
        bytesPerFrame_ = bytesPerFrame;
        crossfadeHandler_.SetBytesPerFrame(bytesPerFrame);
        dspInputBuffer_.SetBytesPerFrame(bytesPerFrame);
        dspOutputBuffer_.SetBytesPerFrame(bytesPerFrame);
    }
}

void PitchTempoAudioFilter::AdoptOutput(std::unique_ptr<AudioSampleOutputInterface> output)
{
    // SetOutput runs first because it still asks the former output for its frame size, and the
    // assignment below destroys an output owned here.
    SetOutput(output.get());
    ownedOutput_ = std::move(output);
}

// ---- The read ----

SampleCountBase<> PitchTempoAudioFilter::GetNextReadSampleCount(SampleCountBase<> wanted)
{
    // Each pass asks for one stretch of content at the factors of the current position. Another
    // pass follows only when that stretch is too short for an output frame and the player has
    // moved on by one content frame.
    for (;;) {
        // ResetForRecovery and ResetForRecoveryAdvance go back to this index, so it is saved
        // before anything is skipped or read.
        savedSampleIndex_ = sampleIndex_;
        player_->ProcessLoopEventsAtCurrentTickIndex();
        double scale = 1.0;
        int halfSteps = 0;
        player_->GetDspFactorsAtCurrentSampleIndex(&scale, &halfSteps);
        SampleCountBase<> next;
        if (scale == 1.0) {
            next = player_->GetNextReadSampleCount(wanted);
        } else {
            // The player counts content, so the wanted output frames are converted at the current
            // scale: 1000 wanted at 2.0 become a request for 2000 content frames.
            const SampleCountBase<> request = Scaled(wanted.GetScaled(), scale);
            if (request.GetUnscaled() == 0)
                return request;
            next = player_->GetNextReadSampleCount(request);
            if (next.GetUnscaled() == 0)
                return next;
        }
        // A jump has landed where other factors hold: the count plays at those.
        if (player_->GetJump()) {
            // The count was found at the scale before the jump. If 2000 content frames at 2.0 land
            // where 1.0 holds, they would give 2000 output frames for 1000 wanted, so the count is
            // cut to 1000. A higher scale gives fewer output frames and needs no cut.
            double jumpScale = 1.0;
            int jumpHalfSteps = 0;
            player_->GetDspFactorsAtCurrentSampleIndex(&jumpScale, &jumpHalfSteps);
            if (jumpScale != scale) {
                next.SetScale(jumpScale);
                if (next.GetScaled() > wanted.GetScaled())
                    next.SetScaled(wanted.GetScaled());
            }
        }
        if (scale == 1.0)
            return next;
        if (next.GetScaled() != 0 || next.GetUnscaled() == 0)
            return next;
        // Content too short to give one output frame is skipped.
        player_->AddToSampleIndex(1);
    }
}

// The count comes in as the wanted length and may be lowered to what could be read; the result is
// the bytes written to dst. The order matters: choose the fade mode, take the audio to fade from
// while the old DSP history still exists, then read, then mix.
int64_t PitchTempoAudioFilter::ReadSamples(SampleCountBase<>* count, void* dst)
{
    auto* out = static_cast<uint8_t*>(dst);
    double scale = 1.0;
    int halfSteps = 0;
    player_->GetDspFactorsAtCurrentSampleIndex(&scale, &halfSteps);
    fadeState_.ResetFullFade();
    // ResetFullFade leaves the fade-out length alone, so each read sets it anew: 441 output
    // frames, which at a scale of 2.0 are 882 content frames.
    fadeState_.SetFadeOutSampleCount(Scaled(kFadeFrames, scale));
    const SampleCountBase<> requested = *count;

    if (player_->GetAttaccaHasOccurred())
        ResetDsp();
    else
        DetermineFadeState(scale, halfSteps);
    // DetermineFadeState looks at the jump flag, so it is cleared only now. Left set, it would
    // make the next read fade for the same jump again.
    player_->ClearJump();

    if (fadeState_.GetFadeMode() != NoFade) {
        fadeState_.ResetPartialFade();
        switch (fadeState_.GetFadeMode()) {
        case FadeInFromSilence:
            // Crossfading from a buffer of zeros is how a fade-in from silence is made.
            ResetDsp();
            crossfadeHandler_.FillFadeOutBufferWithZeros();
            break;
        case FadeInLookAheadCrossfade:
            PrepareForFadeInLookAheadCrossfade(*count);
            break;
        case FadeInWithDsp:
            PrepareForFadeInDsp(*count);
            break;
        case LookAheadCrossfade:
            PrepareForLookAheadCrossfade(*count);
            break;
        case PostJumpCrossfade:
            if (!PrepareForPostJumpCrossfade(*count))
                fadeState_.SetFadeMode(NoFade);
            break;
        case DspCrossfade:
            if (!PrepareForDspCrossfade())
                fadeState_.SetFadeMode(NoFade);
            break;
        case NoFade:
            break;
        }
    }
    // Both answers wait for the preparations, which may drop the mode to NoFade or find the read
    // too short for FadeInWithDsp. In that last case nothing is read, the output is silence and
    // the player still moves on.
    const bool fade = fadeState_.GetShouldDoFade();
    const bool doRead = fadeState_.GetFadeMode() != FadeInWithDsp || fadeState_.GetFadeInToDspUsedFadeIn();

    if (scale == 1.0 && halfSteps == 0) {
        if (fadeState_.GetIsLookAhead())
            return DoLookAheadFadeWithDefaultDsp(out);
        if (doRead) {
            const int64_t bytes = ReadSamplesWithDefaultDsp(fade, *count, out);
            if (bytes == 0)
                player_->AddToSampleIndex(requested.GetUnscaled());
            return bytes;
        }
        player_->AddToSampleIndex(count->GetUnscaled());
        return WriteZerosToBuffer(count->GetScaled(), out);
    }

    // The scale is registered at the filter's own index before that index moves, so it holds from
    // the first frame of this read. GetElapsedSampleCount uses these entries to turn played frames
    // back into content frames.
    tempoScaleChanges_.RegisterTempoScale(sampleIndex_, scale);
    int64_t consumed = count->GetUnscaled();
    if (doRead) {
        // After a reset the DSP lacks the input that covers its latency, so the read starts at the
        // player's position and loads that input too. Otherwise the DSP already holds it and the
        // read continues after it.
        consumed = dspHandler_.GetNeedsLatencySamples()
                       ? ProcessSamplesFromNotPreBuffered(*count, player_->GetSampleIndex(), scale, halfSteps, false)
                       : ProcessSamplesFromPreBuffered(*count, scale, halfSteps);
    }
    // Only consumed content moves the two positions. Input given to the DSP ahead of that is
    // counted by bufferHandler_; adding it here would skip it.
    player_->AddToSampleIndex(consumed);
    sampleIndex_ += consumed;
    if (count->GetScaled() == 0) {
        player_->AddToSampleIndex(requested.GetUnscaled());
        return 0;
    }
    if (fadeState_.GetIsLookAhead()) {
        // dspOutputBuffer_ holds just the delivered frames, so the fade lengths must shrink before
        // they serve as positions in it.
        fadeState_.AdjustForShortSampleCount(*count, requested);
        DoLookAheadFadeWithDsp(out);
    } else if (doRead) {
        OutputToBuffer(fade, *count, SampleCountBase<>(), fadeState_.GetFadeOutSampleCount(), out);
    } else {
        return WriteZerosToBuffer(count->GetScaled(), out);
    }
    return Bytes_(count->GetScaled());
}

void PitchTempoAudioFilter::ResetDsp()
{
    // The two go together: input still marked as buffered after the DSP forgot it would make a
    // later crossfade draw on audio that is gone.
    bufferHandler_.SetIsBuffered(false);
    dspHandler_.Reset();
}

// The first match wins: a seek while not playing, then a jump that comes next, then a jump just
// made, then changed factors. A jump that repeats or cuts a vamp gets neither of the last two
// fades.
void PitchTempoAudioFilter::DetermineFadeState(double tempoScale, int32_t halfSteps)
{
    const bool vampRepeatOrCut = player_->GetJumpForVampRepeatOrCut();
    if (player_->GetSeekRequestedWhileNotPlay()) {
        if (player_->GetJumpIsNext()) {
            fadeState_.SetFadeMode(FadeInLookAheadCrossfade);
        } else {
            double tickScale = 1.0;
            int tickHalfSteps = 0;
            player_->GetDspFactorsAtCurrentTickIndex(&tickScale, &tickHalfSteps);
            fadeState_.SetFadeMode(Differs(tickScale, tempoScale) || tickHalfSteps != halfSteps ? FadeInWithDsp
                                                                                                 : FadeInFromSilence);
        }
    } else if (player_->GetJumpIsNext()) {
        fadeState_.SetFadeMode(LookAheadCrossfade);
    } else if (player_->GetJump() && !vampRepeatOrCut) {
        fadeState_.SetFadeMode(PostJumpCrossfade);
    }
    if (fadeState_.GetFadeMode() == NoFade && !vampRepeatOrCut &&
        bufferHandler_.GetDspHasChanged(tempoScale, halfSteps))
        fadeState_.SetFadeMode(DspCrossfade);
}

// ---- Preparations ----

void PitchTempoAudioFilter::PrepareForLookAheadCrossfade(const SampleCountBase<>& count)
{
    // A read shorter than the fade is all fade: with 300 output frames in the read, the fade-out
    // drops from 441 to 300.
    if (count.GetUnscaled() < fadeState_.GetFadeOutSampleCount().GetUnscaled()) {
        SampleCountBase<> fadeOut = fadeState_.GetFadeOutSampleCount();
        fadeOut.SetScaled(count.GetScaled());
        fadeState_.SetFadeOutSampleCount(fadeOut);
    }
    const int64_t target = player_->GetJumpTargetSampleIndex();
    double fadeInScale = 1.0;
    int fadeInHalfSteps = 0;
    // The fade-in plays at the factors that hold at the target. They must be set before
    // UpdateFadeInSampleCount, which converts with them: 441 output frames at a target scale of
    // 2.0 need 882 content frames.
    player_->GetDspFactorsAt(target, &fadeInScale, &fadeInHalfSteps);
    fadeState_.SetFadeInTempoScale(fadeInScale);
    fadeState_.SetFadeInPitchShiftHalfSteps(fadeInHalfSteps);
    fadeState_.UpdateFadeInSampleCount();
    // The fade-in audio is what leads up to the target.
    const int64_t wanted = fadeState_.GetFadeInSampleCount().GetUnscaled();
    int64_t length = wanted;
    // With 441 frames wanted, a target of 50 is moved on by 150: the fade-in covers frames 0 to
    // 200 and the jump lands at 200. A target of 150 stays, and the fade-in is the 150 frames
    // before it.
    if (target - wanted < 0) {
        fadeState_.SetFadeInSampleIndex(0);
        const int64_t most = std::min(wanted, kMostFadeInBeforeStart);
        // A fade-in of fewer than half the frames allowed before the start is
        // too short to hide the jump: it takes them from the song's start,
        // and the jump lands after them.
        if (target < most / 2) {
            player_->SkipAheadSamplesOnNextJump(static_cast<uint32_t>(most - target));
            length = most;
        } else {
            length = target;
        }
    } else {
        fadeState_.SetFadeInSampleIndex(target - wanted);
    }
    if (length != wanted) {
        SampleCountBase<> fadeIn = fadeState_.GetFadeInSampleCount();
        fadeIn.SetUnscaled(length);
        fadeState_.SetFadeInSampleCount(fadeIn);
        fadeState_.UpdateFadeOutSampleCount();
    }
    SampleCountBase<> fadeOut = fadeState_.GetFadeOutSampleCount();
    // Both counts must be at the read's scale to be subtracted, while the fade-out keeps its
    // output frames. A read of 1024 frames with a fade of 441 leaves 583 before it.
    fadeOut.SetScalePreserveScaledSampleCount(count.GetScale());
    fadeState_.SetCountOfSamplesUntilFade(count - fadeOut);
}

void PitchTempoAudioFilter::PrepareForFadeInLookAheadCrossfade(const SampleCountBase<>& count)
{
    PrepareForLookAheadCrossfade(count);
    // Fading in from silence takes a read of at least one standard fade, 882 content frames at a
    // scale of 2.0. In a shorter read the part before the crossfade is silent, and the crossfade
    // starts from silence.
    fadeState_.SetShouldFadeIn(count.GetUnscaled() >= std::llround(kFadeFrames * count.GetScale()));
    ResetDsp();
    crossfadeHandler_.FillFadeOutBufferWithZeros();
}

void PitchTempoAudioFilter::PrepareForFadeInDsp(const SampleCountBase<>& count)
{
    // ResetFullFade does not touch this flag, so it lives on into later reads:
    // PrepareForDspCrossfade takes false as a sign to fade from silence.
    fadeState_.SetFadeInToDspUsedFadeIn(count.GetUnscaled() >= std::llround(kFadeFrames * count.GetScale()));
    ResetDsp();
    crossfadeHandler_.FillFadeOutBufferWithZeros();
}

bool PitchTempoAudioFilter::PrepareForPostJumpCrossfade(const SampleCountBase<>& count)
{
    fadeState_.SetFadeOutSampleCount(LoadPostJumpFadeOutSamples(count));
    return fadeState_.GetFadeOutSampleCount().GetScaled() > 0;
}

// Gives the audio that would have followed without the jump. If the pre-buffered input starts
// exactly at the frame the jump left from, that audio comes out of the DSP at the old factors;
// otherwise it is read from the player as plain content. Either way the DSP is reset, since its
// history belongs to the place before the jump.
SampleCountBase<> PitchTempoAudioFilter::LoadPostJumpFadeOutSamples(SampleCountBase<> count)
{
    if (count.GetScaled() > kFadeFrames)
        count.SetScaled(kFadeFrames);
    const int64_t index = player_->GetLastJumpSampleIndex();
    if (bufferHandler_.GetIsBuffered() && bufferHandler_.GetStartSampleIndex() == index) {
        const SampleCountBase<> result = LoadFadeOutSamplesFromBuffered(count);
        ResetDsp();
        return result;
    }
    ResetDsp();
    return LoadFadeOutSamplesFromUnbuffered(index, count);
}

SampleCountBase<> PitchTempoAudioFilter::LoadFadeOutSamplesFromUnbuffered(int64_t index,
                                                                          const SampleCountBase<>& count)
{
    DspBuffer& buffer = crossfadeHandler_.GetFadeOutBuffer();
    buffer.ClearAndReserve(static_cast<uint32_t>(count.GetUnscaled()));
    return SampleCountBase<>(FillBufferWithReadSamplesAt(buffer, index, count.GetUnscaled()));
}

int64_t PitchTempoAudioFilter::FillBufferWithReadSamplesAt(DspBufferInterface& buffer, int64_t index,
                                                           int64_t frames)
{
    int64_t delivered = frames;
    player_->ReadSamplesAt(index, &delivered, buffer.SetFrameCountAndReserve(static_cast<uint32_t>(frames)));
    buffer.SetFrameCount(static_cast<uint32_t>(delivered));
    return delivered;
}

// Takes the audio to fade from out of one of three places: the DSP's pre-buffered input, plain
// content at the current position when nothing is buffered, or zeros when the last fade-in with
// DSP was silent. The flag is set back to true, so that silence counts for one crossfade. Returns
// false when there is nothing to fade from.
bool PitchTempoAudioFilter::PrepareForDspCrossfade()
{
    const bool previous = fadeState_.GetFadeInToDspUsedFadeIn();
    fadeState_.SetFadeInToDspUsedFadeIn(true);
    if (bufferHandler_.GetIsBuffered()) {
        fadeState_.SetFadeOutSampleCount(LoadDspCrossfadeFadeOutSamples());
    } else if (previous) {
        crossfadeHandler_.SetFadeOutBufferToDefaultSize();
        const int64_t read =
            FillBufferWithReadSamplesAt(crossfadeHandler_.GetFadeOutBuffer(), player_->GetSampleIndex(), kFadeFrames);
        SampleCountBase<> fadeOut = fadeState_.GetFadeOutSampleCount();
        fadeOut.SetScaled(read);
        fadeState_.SetFadeOutSampleCount(fadeOut);
    } else {
        crossfadeHandler_.FillFadeOutBufferWithZeros();
    }
    // The reset waits until the old audio is out of the DSP; the read that follows starts with an
    // empty history.
    ResetDsp();
    return fadeState_.GetFadeOutSampleCount().GetScaled() > 0;
}

SampleCountBase<> PitchTempoAudioFilter::LoadDspCrossfadeFadeOutSamples()
{
    return LoadFadeOutSamplesFromBuffered(Scaled(kDspCrossfadeFrames, bufferHandler_.GetTempoScale()));
}

// Draws the old sound out of the DSP at the factors it was buffered with. It needs buffered input,
// and the DSP must be reset afterwards, as the callers do, because its history now runs past the
// play position.
SampleCountBase<> PitchTempoAudioFilter::LoadFadeOutSamplesFromBuffered(const SampleCountBase<>& count)
{
    const double scale = bufferHandler_.GetTempoScale();
    const int32_t halfSteps = bufferHandler_.GetPitchShift();
    SampleCountBase<> result = count;
    result.SetScalePreserveScaledSampleCount(scale);
    const int64_t need = dspHandler_.GetRequiredInputSampleCount(result, halfSteps);
    const int64_t buffered = bufferHandler_.GetUnscaledSampleCount();
    dspInputBuffer_.ClearAndReserve(static_cast<uint32_t>(need));
    int64_t total = need;
    // With 1000 input frames needed and 300 in the DSP, 700 are read from where the buffered input
    // ends, and 300 zeros after them push the last audio through. If the song gives only 500 of
    // the 700, the total is 800 and the output count is cut to what 800 frames can give.
    if (need > buffered) {
        // The pre-buffered input is already in the DSP; what it lacks is read now.
        int64_t got = need - buffered;
        player_->ReadSamplesAt(bufferHandler_.GetNextReadSampleIndex(), &got, dspInputBuffer_.GetBuffer(0));
        if (got < need - buffered) {
            total = buffered + got;
            const int64_t out = dspHandler_.GetNextOutputSampleCount(total, result.GetScaled(), scale, halfSteps);
            if (out < result.GetScaled())
                result.SetScaled(out);
        }
        dspInputBuffer_.SetFrameCount(static_cast<uint32_t>(total));
        dspInputBuffer_.ZeroFrom(static_cast<uint32_t>(got));
    } else {
        // Silence pushes the pre-buffered input through.
        dspInputBuffer_.SetFrameCount(static_cast<uint32_t>(need));
        dspInputBuffer_.ZeroFrom(0);
    }
    crossfadeHandler_.GetFadeOutBufferDataWithSize(static_cast<uint32_t>(result.GetScaled()));
    dspHandler_.GetProcessedSamples(scale, halfSteps, dspInputBuffer_.GetFrameCount(), result, dspInputBuffer_,
                                    crossfadeHandler_.GetFadeOutBuffer());
    bufferHandler_.ReportConsumedSampleCount(total);
    result.SetScalePreserveScaledSampleCount(count.GetScale());
    return result;
}

// ---- Reads without the DSP ----

int64_t PitchTempoAudioFilter::ReadSamplesWithDefaultDsp(bool fade, SampleCountBase<>& count, uint8_t* dst)
{
    // Content read without the DSP makes its history stale, so the history is dropped before each
    // plain read.
    ResetDsp();
    tempoScaleChanges_.RegisterTempoScale(sampleIndex_, 1.0);
    if (fade) {
        // A fade needs the new audio apart from dst, so it goes through dspOutputBuffer_; without
        // a fade the player writes to dst directly.
        player_->ReadSamples(&count, dspOutputBuffer_.SetFrameCountAndReserve(static_cast<uint32_t>(count.GetScaled())));
        sampleIndex_ += count.GetUnscaled();
        if (count.GetScaled() > 0)
            OutputToBuffer(true, count, SampleCountBase<>(), fadeState_.GetFadeOutSampleCount(), dst);
        return Bytes_(count.GetScaled());
    }
    const int64_t bytes = player_->ReadSamples(&count, dst);
    sampleIndex_ += count.GetUnscaled();
    return bytes;
}

// Mixes the start with the fade-out buffer if asked to, then copies the rest. After a crossfade
// over 441 of 1000 frames, the copy takes the other 559, from frame 441 on. The start is a
// position in dspOutputBuffer_; dst is filled from its beginning.
void PitchTempoAudioFilter::OutputToBuffer(bool doCrossfade, const SampleCountBase<>& count,
                                           const SampleCountBase<>& start, const SampleCountBase<>& fadeLength,
                                           uint8_t* dst)
{
    int64_t remaining = count.GetScaled();
    int64_t position = start.GetScaled();
    int64_t written = 0;
    if (doCrossfade)
        written = crossfadeHandler_.DoCrossfadeToBuffer(&remaining, &position, fadeLength.GetScaled(), dst,
                                                        dspOutputBuffer_);
    if (remaining > 0)
        std::memcpy(dst + Bytes_(written), dspOutputBuffer_.GetBufferAt(static_cast<uint32_t>(position)),
                    static_cast<size_t>(Bytes_(remaining)));
}

// Builds a read in two parts: the frames before the crossfade, which after a seek are faded in or
// silent, and then the crossfade into the audio before the jump's target. Here written counts
// bytes, the other lengths frames.
int64_t PitchTempoAudioFilter::DoLookAheadFadeWithDefaultDsp(uint8_t* dst)
{
    const bool fadeInFromSeek = fadeState_.GetFadeMode() == FadeInLookAheadCrossfade;
    int64_t written = 0;
    SampleCountBase<> untilFade = fadeState_.GetCountOfSamplesUntilFade();
    if (untilFade.GetScaled() >= 1) {
        if (fadeInFromSeek && fadeState_.GetShouldFadeIn()) {
            // A fade-in from silence, no longer than the frames before the crossfade.
            SampleCountBase<> fadeIn(std::min<int64_t>(kFadeFrames, untilFade.GetScaled()));
            player_->ReadSamples(&fadeIn, crossfadeHandler_.GetFadeInBufferDataWithSize(
                                              static_cast<uint32_t>(fadeIn.GetScaled())));
            const int64_t got = fadeIn.GetScaled();
            std::memset(crossfadeHandler_.GetFadeOutBufferDataWithSize(static_cast<uint32_t>(got)), 0,
                        static_cast<size_t>(Bytes_(got)));
            crossfadeHandler_.DoCrossfade(dst, got);
            sampleIndex_ += got;
            written = Bytes_(got);
            untilFade.SetScaled(untilFade.GetScaled() - got);
        } else if (fadeInFromSeek) {
            // Silence still takes up its share of content, so both positions move as if it had
            // been played. The count then becomes 0, which skips the plain read below.
            player_->AddToSampleIndex(untilFade.GetUnscaled());
            sampleIndex_ += untilFade.GetUnscaled();
            written = WriteZerosToBuffer(untilFade.GetScaled(), dst);
            untilFade = SampleCountBase<>(0, untilFade.GetScale());
        }
        if (untilFade.GetScaled() > 0)
            written += ReadSamplesWithDefaultDsp(false, untilFade, dst + written);
        fadeState_.SetCountOfSamplesUntilFade(untilFade);
    }

    SampleCountBase<> fadeOut = fadeState_.GetFadeOutSampleCount();
    int64_t read = fadeOut.GetScaled();
    if (fadeInFromSeek && !fadeState_.GetShouldFadeIn()) {
        std::memset(crossfadeHandler_.GetFadeOutBufferDataWithSize(static_cast<uint32_t>(read)), 0,
                    static_cast<size_t>(Bytes_(read)));
    } else {
        SampleCountBase<> got = fadeOut;
        ReadSamplesWithDefaultDsp(false, got, crossfadeHandler_.GetFadeOutBufferDataWithSize(static_cast<uint32_t>(read)));
        read = got.GetScaled();
    }
    ResetDsp();
    // After a short read the fade-out, its buffer and the fade-in shrink together: if 300 of 441
    // frames come, the crossfade covers 300.
    if (read < fadeOut.GetScaled()) {
        fadeOut.SetScaled(read);
        fadeState_.SetFadeOutSampleCount(fadeOut);
        crossfadeHandler_.SetFadeOutBufferFrameCount(static_cast<uint32_t>(read));
        fadeState_.UpdateFadeInSampleCount();
    }
    ProcessFadeInSamplesToFadeInBuffer(fadeState_.GetFadeOutSampleCount());
    crossfadeHandler_.DoCrossfade(dst + written, fadeState_.GetFadeOutSampleCount().GetScaled());
    return written + Bytes_(fadeState_.GetFadeOutSampleCount().GetScaled());
}

// ---- Reads through the DSP ----

void PitchTempoAudioFilter::DoLookAheadFadeWithDsp(uint8_t* dst)
{
    // The whole read, crossfade part included, is already in dspOutputBuffer_. The position
    // therefore indexes both that buffer and dst, and must advance over silent frames too, or the
    // later parts would come from the wrong place.
    const bool fadeInFromSeek = fadeState_.GetFadeMode() == FadeInLookAheadCrossfade;
    const double scale = fadeState_.GetCountOfSamplesUntilFade().GetScale();
    int64_t position = 0;
    SampleCountBase<> untilFade = fadeState_.GetCountOfSamplesUntilFade();
    if (untilFade.GetScaled() > 0) {
        if (fadeInFromSeek && fadeState_.GetShouldFadeIn()) {
            // A fade-in from silence, no longer than the frames before the crossfade.
            const int64_t frames = std::min<int64_t>(kFadeFrames, untilFade.GetScaled());
            std::memset(crossfadeHandler_.GetFadeOutBufferDataWithSize(static_cast<uint32_t>(frames)), 0,
                        static_cast<size_t>(Bytes_(frames)));
            const SampleCountBase<> fade = Scaled(frames, scale);
            OutputToBuffer(true, fade, SampleCountBase<>(), fade, dst);
            position += frames;
            untilFade.SetScaled(untilFade.GetScaled() - frames);
        } else if (fadeInFromSeek) {
            WriteZerosToBuffer(untilFade.GetScaled(), dst);
            position += untilFade.GetScaled();
            untilFade = SampleCountBase<>(0, scale);
        }
        if (untilFade.GetScaled() > 0) {
            std::memcpy(dst + Bytes_(position), dspOutputBuffer_.GetBufferAt(static_cast<uint32_t>(position)),
                        static_cast<size_t>(Bytes_(untilFade.GetScaled())));
            position += untilFade.GetScaled();
        }
        fadeState_.SetCountOfSamplesUntilFade(untilFade);
    }

    const int64_t fadeOutFrames = fadeState_.GetFadeOutSampleCount().GetScaled();
    uint8_t* fadeOut = crossfadeHandler_.GetFadeOutBufferDataWithSize(static_cast<uint32_t>(fadeOutFrames));
    // These frames are copied out now because ProcessFadeInSamplesToFadeInBuffer may run the DSP
    // again and overwrite dspOutputBuffer_.
    if (fadeInFromSeek && !fadeState_.GetShouldFadeIn())
        std::memset(fadeOut, 0, static_cast<size_t>(Bytes_(fadeOutFrames)));
    else
        std::memcpy(fadeOut, dspOutputBuffer_.GetBufferAt(static_cast<uint32_t>(position)),
                    static_cast<size_t>(Bytes_(fadeOutFrames)));
    ResetDsp();
    ProcessFadeInSamplesToFadeInBuffer(fadeState_.GetFadeOutSampleCount());
    crossfadeHandler_.DoCrossfade(dst + Bytes_(position), fadeOutFrames);
}

// Fills the fade-in buffer with zeros when the song is cut to its end, with DSP output when the
// target's factors call for it, and with plain content otherwise. The last two add silence up to
// the wanted output frames, so that the crossfade has audio for its full length.
void PitchTempoAudioFilter::ProcessFadeInSamplesToFadeInBuffer(const SampleCountBase<>& count)
{
    const int64_t frames = count.GetScaled();
    if (player_->GetCutToEndOfSongIsNext()) {
        crossfadeHandler_.FillFadeInBufferWithZeros();
    } else if (fadeState_.GetFadeInNeedsDsp()) {
        SampleCountBase<> fadeIn = fadeState_.GetFadeInSampleCount();
        ProcessSamplesFromNotPreBuffered(fadeIn, fadeState_.GetFadeInSampleIndex(), fadeState_.GetFadeInTempoScale(),
                                         fadeState_.GetFadeInPitchShiftHalfSteps(), true);
        // The DSP gives fewer frames only at the song's end: silence makes up the rest.
        const int64_t produced = std::min<int64_t>(fadeIn.GetScaled(), frames);
        uint8_t* data = crossfadeHandler_.GetFadeInBufferDataWithSize(static_cast<uint32_t>(frames));
        if (produced > 0)
            std::memcpy(data, dspOutputBuffer_.GetBuffer(0), static_cast<size_t>(Bytes_(produced)));
        crossfadeHandler_.GetFadeInBuffer().ZeroFrom(static_cast<uint32_t>(std::max<int64_t>(produced, 0)));
    } else {
        DspBuffer& buffer = crossfadeHandler_.GetFadeInBuffer();
        const int64_t wanted = fadeState_.GetFadeInSampleCount().GetUnscaled();
        // Room first: making room drops a buffer's contents.
        buffer.ClearAndReserve(static_cast<uint32_t>(std::max(wanted, frames)));
        const int64_t read = FillBufferWithReadSamplesAt(buffer, fadeState_.GetFadeInSampleIndex(), wanted);
        // A short read (the song's end) fades into silence.
        buffer.SetFrameCount(static_cast<uint32_t>(std::max(read, frames)));
        buffer.ZeroFrom(static_cast<uint32_t>(read));
    }
}

// Starts the DSP from empty. All needed input but the latency counts as consumed; the latency part
// stays in the DSP for the next read. With 1200 frames needed and a latency of 200, 1000 are read
// at startIndex and returned, and the following 200 are placed after them in the same buffer.
int64_t PitchTempoAudioFilter::ProcessSamplesFromNotPreBuffered(SampleCountBase<>& count, int64_t startIndex,
                                                                double tempoScale, int32_t halfSteps, bool isFadeIn)
{
    const int64_t latency = dspHandler_.GetInputLatencyFrameCount();
    const int64_t need = dspHandler_.GetRequiredInputSampleCount(count, halfSteps);
    const int64_t fresh = need - latency;
    if (isFadeIn) {
        // The fresh input ends where the fade-in audio ends.
        startIndex += count.GetUnscaled() - fresh;
        // The fresh input can be longer than the fade-in's content. If that puts its start at -5,
        // it starts at 0 instead and the player is told to adjust the next jump by 5, the frames
        // by which the fade-in now ends later.
        if (startIndex < 0) {
            player_->AdjustNextJumpSampleIndex(-startIndex);
            startIndex = 0;
        }
        fadeState_.SetFadeInSampleIndex(startIndex);
    }
    int64_t got = fresh;
    player_->ReadSamplesAt(startIndex, &got, dspInputBuffer_.SetFrameCountAndReserve(static_cast<uint32_t>(need)));
    if (got <= 0) {
        count = SampleCountBase<>(0, count.GetScale());
        return 0;
    }
    bufferHandler_.SetStartSampleIndex(startIndex);
    if (got < fresh) {
        // The song ends here: silence pushes what there is through the latency.
        dspInputBuffer_.SetFrameCount(static_cast<uint32_t>(latency + got));
        dspInputBuffer_.ZeroFrom(static_cast<uint32_t>(got));
        bufferHandler_.SetIsPadded(true);
    } else {
        // The fresh frames are counted first, because PreBufferSamplesToDspInputBuffer asks
        // bufferHandler_ where to read next and must go on right after them.
        bufferHandler_.AddToBufferedSampleCount(got);
        PreBufferSamplesToDspInputBuffer(latency, got, tempoScale, halfSteps);
    }
    const int64_t out =
        dspHandler_.GetNextOutputSampleCount(dspInputBuffer_.GetFrameCount(), count.GetScaled(), tempoScale, halfSteps);
    if (out < count.GetScaled())
        count.SetScaled(out);
    dspOutputBuffer_.SetFrameCountAndReserve(static_cast<uint32_t>(std::max<int64_t>(out, 0)));
    dspHandler_.GetProcessedSamples(tempoScale, halfSteps, dspInputBuffer_.GetFrameCount(), count, dspInputBuffer_,
                                    dspOutputBuffer_);
    bufferHandler_.ReportConsumedSampleCount(got);
    return got;
}

// Continues with a DSP that already holds its latency input: each read puts in as many new frames
// as it consumes, until a short read marks the input as padded. From then on silence takes the
// place of input, and the content left in the DSP limits the length. Returns the content frames
// consumed, 0 when none are left.
int64_t PitchTempoAudioFilter::ProcessSamplesFromPreBuffered(SampleCountBase<>& count, double tempoScale,
                                                             int32_t halfSteps)
{
    const int64_t need = dspHandler_.GetRequiredInputSampleCount(count, halfSteps);
    SampleCountBase<> in(need, tempoScale);
    if (bufferHandler_.GetIsPadded()) {
        // The song's end has been read: silence pushes the rest through.
        LimitSampleCountToPreBuffered(in);
        if (count > in)
            count = in;
        if (in.GetUnscaled() == 0)
            return 0;
        dspInputBuffer_.SetFrameCountAndReserve(static_cast<uint32_t>(in.GetUnscaled()));
        dspInputBuffer_.ZeroFrom(0);
    } else {
        dspInputBuffer_.SetFrameCountAndReserve(static_cast<uint32_t>(need));
        PreBufferSamplesToDspInputBuffer(need, 0, tempoScale, halfSteps);
        // The read just made may itself have met the end or a caesura, so the limit is applied
        // after its frames have joined the buffered count.
        if (bufferHandler_.GetIsPadded()) {
            LimitSampleCountToPreBuffered(in);
            if (count > in)
                count = in;
            if (in.GetUnscaled() == 0)
                return 0;
            if (in.GetUnscaled() < need)
                dspInputBuffer_.SetFrameCount(static_cast<uint32_t>(in.GetUnscaled()));
        }
    }
    if (in.GetUnscaled() < need) {
        const int64_t out =
            dspHandler_.GetNextOutputSampleCount(in.GetUnscaled(), count.GetScaled(), tempoScale, halfSteps);
        if (out < count.GetScaled())
            count.SetScaled(out);
    }
    dspOutputBuffer_.SetFrameCountAndReserve(static_cast<uint32_t>(count.GetScaled()));
    dspHandler_.GetProcessedSamples(tempoScale, halfSteps, dspInputBuffer_.GetFrameCount(), count, dspInputBuffer_,
                                    dspOutputBuffer_);
    bufferHandler_.ReportConsumedSampleCount(in.GetUnscaled());
    return in.GetUnscaled();
}

// With 150 frames still buffered and 400 asked for, in becomes 150. When nothing is left the DSP
// is reset, so that the next read loads new latency input.
void PitchTempoAudioFilter::LimitSampleCountToPreBuffered(SampleCountBase<>& in)
{
    if (bufferHandler_.GetUnscaledSampleCount() < in.GetUnscaled())
        in = SampleCountBase<>(bufferHandler_.GetUnscaledSampleCount(), in.GetScale());
    if (in.GetUnscaled() == 0)
        ResetDsp();
}

void PitchTempoAudioFilter::PreBufferSamplesToDspInputBuffer(int64_t wanted, int64_t offset, double tempoScale,
                                                             int32_t halfSteps)
{
    const int64_t next = bufferHandler_.GetNextReadSampleIndex();
    int64_t frames = wanted;
    // The input never runs past a caesura.
    const int64_t caesura = player_->GetNextCaesuraSampleIndex(next);
    // With the next read at 1000, 500 frames wanted and a caesura at 1200, 200 frames are read and
    // the other 300 are zeros. A caesura before the next frame gives 0 frames instead of a
    // negative count.
    if (caesura > 0 && caesura < next + wanted)
        frames = std::max<int64_t>(caesura - next, 0);
    if (frames > 0)
        player_->ReadSamplesAt(next, &frames, dspInputBuffer_.GetBufferAt(static_cast<uint32_t>(offset)));
    // The factors are stored with the input so that a later crossfade can still draw it out at the
    // factors it was read for.
    bufferHandler_.SetIsBuffered(true);
    bufferHandler_.SetTempoScale(tempoScale);
    bufferHandler_.SetPitchShift(halfSteps);
    bufferHandler_.AddToBufferedSampleCount(frames);
    bufferHandler_.SetIsPadded(frames < wanted);
    if (frames < wanted)
        dspInputBuffer_.ZeroFrom(static_cast<uint32_t>(offset + frames));
}

int64_t PitchTempoAudioFilter::WriteZerosToBuffer(int64_t frames, void* dst)
{
    if (frames <= 0) {
        kit::CoutBuffer line;
        line << "WARNING: Requested to write zero or negative" << " count of zeros to output buffer: " << frames
             << kit::endl;
        return 0;
    }
    // Dividing the limit avoids a multiplication that could wrap. The frame size must not be 0
    // here; SetOutput stores only sizes other than 0.
    if (static_cast<uint64_t>(frames) > std::numeric_limits<uint64_t>::max() / bytesPerFrame_) {
        kit::CoutBuffer line;
        line << "WARNING: Requested to write more than MAX_UINT64" << " count of zeros to output buffer: " << frames
             << kit::endl;
        return 0;
    }
    std::memset(dst, 0, static_cast<size_t>(Bytes_(frames)));
    return Bytes_(frames);
}

// ---- The player's side of transport and recovery ----

void PitchTempoAudioFilter::ResetFilter()
{
    // The fill thread reads and writes all of this while it fills a segment.
    std::lock_guard<std::recursive_mutex> seekLock(player_->GetSeekLock());
    // Tempo scale entries are keyed to sampleIndex_, so the two start over together. The DSP
    // history is left alone; the recovery methods call ResetDsp for that.
    sampleIndex_ = 0;
    tempoScaleChanges_.Reset();
    fadeState_.ResetFullFade();
    fadeState_.ResetPartialFade();
    fadeState_.SetFadeInToDspUsedFadeIn(true);
}

void PitchTempoAudioFilter::ResetForRecovery(int64_t sampleIndex, int64_t)
{
    // ResetFilter sets sampleIndex_ to 0, so the index saved by GetNextReadSampleCount is restored
    // after it, and the tempo scales restart from there. The player gets that index in place of
    // the unnamed second argument.
    ResetFilter();
    ResetDsp();
    sampleIndex_ = savedSampleIndex_;
    tempoScaleChanges_.RecoveryReset(static_cast<uint32_t>(savedSampleIndex_));
    player_->ResetForRecovery(sampleIndex, sampleIndex_);
}

void PitchTempoAudioFilter::ResetForRecoveryAdvance(int64_t sampleIndex, int64_t)
{
    ResetFilter();
    ResetDsp();
    sampleIndex_ = savedSampleIndex_;
    tempoScaleChanges_.RecoveryReset(static_cast<uint32_t>(savedSampleIndex_));
    player_->ResetForRecoveryAdvance(sampleIndex, sampleIndex_);
}

// ---- Passed to the player ----

bool PitchTempoAudioFilter::HasPendingCaesura() { return player_->HasPendingCaesura(); }
// These forwards use player_ without a null check, so a player must be set first.
bool PitchTempoAudioFilter::CurrentSongIsAttacca() { return player_->CurrentSongIsAttacca(); }
void PitchTempoAudioFilter::GUINotifyCaesura() { player_->GUINotifyCaesura(); }
void PitchTempoAudioFilter::ResetPlayer() { player_->ResetPlayer(); }
bool PitchTempoAudioFilter::GetJump() { return player_->GetJump(); }
void PitchTempoAudioFilter::ClearJump() { player_->ClearJump(); }
bool PitchTempoAudioFilter::GetJumpForVampRepeatOrCut() { return player_->GetJumpForVampRepeatOrCut(); }
bool PitchTempoAudioFilter::GetFermataCanceledCaesura() { return player_->GetFermataCanceledCaesura(); }
void PitchTempoAudioFilter::Play() { player_->Play(); }
void PitchTempoAudioFilter::AddToSampleIndex(int64_t frames) { player_->AddToSampleIndex(frames); }
bool PitchTempoAudioFilter::GetUserRequestedSeek() { return player_->GetUserRequestedSeek(); }
bool PitchTempoAudioFilter::GetSeekRequestedWhileNotPlay() { return player_->GetSeekRequestedWhileNotPlay(); }
int64_t PitchTempoAudioFilter::GetNextCaesuraSampleIndex(int64_t from)
{
    return player_->GetNextCaesuraSampleIndex(from);
}
bool PitchTempoAudioFilter::GetJumpIsNext() { return player_->GetJumpIsNext(); }
bool PitchTempoAudioFilter::GetCutToEndOfSongIsNext() { return player_->GetCutToEndOfSongIsNext(); }
void PitchTempoAudioFilter::ProcessLoopEventsAtCurrentTickIndex() { player_->ProcessLoopEventsAtCurrentTickIndex(); }
int64_t PitchTempoAudioFilter::GetSampleIndex() { return player_->GetSampleIndex(); }
void PitchTempoAudioFilter::PauseAndClearApproachingStop() { player_->PauseAndClearApproachingStop(); }
void PitchTempoAudioFilter::NotifyApproachingStop() { player_->NotifyApproachingStop(); }
uint32_t PitchTempoAudioFilter::GetLastJumpSampleIndex() { return player_->GetLastJumpSampleIndex(); }
int64_t PitchTempoAudioFilter::GetJumpTargetSampleIndex() { return player_->GetJumpTargetSampleIndex(); }
void PitchTempoAudioFilter::LoadNextSongAttacca() { player_->LoadNextSongAttacca(); }
bool PitchTempoAudioFilter::GetAttaccaHasOccurred() { return player_->GetAttaccaHasOccurred(); }
bool PitchTempoAudioFilter::OnCaesuraStop() { return player_->OnCaesuraStop(); }
void PitchTempoAudioFilter::NotifyOutputHasStopped() { player_->NotifyOutputHasStopped(); }
std::recursive_mutex& PitchTempoAudioFilter::GetSeekLock() { return player_->GetSeekLock(); }
int64_t PitchTempoAudioFilter::ReadSamplesAt(int64_t start, int64_t* ioFrames, void* dst)
{
    return player_->ReadSamplesAt(start, ioFrames, dst);
}
void PitchTempoAudioFilter::GetDspFactorsAtCurrentTickIndex(double* tempoScale, int* halfSteps)
{
    player_->GetDspFactorsAtCurrentTickIndex(tempoScale, halfSteps);
}
void PitchTempoAudioFilter::GetDspFactorsAtCurrentSampleIndex(double* tempoScale, int* halfSteps)
{
    player_->GetDspFactorsAtCurrentSampleIndex(tempoScale, halfSteps);
}
void PitchTempoAudioFilter::GetDspFactorsAt(int64_t sampleIndex, double* tempoScale, int* halfSteps)
{
    player_->GetDspFactorsAt(sampleIndex, tempoScale, halfSteps);
}
void PitchTempoAudioFilter::AdjustNextJumpSampleIndex(int64_t delta) { player_->AdjustNextJumpSampleIndex(delta); }
void PitchTempoAudioFilter::SkipAheadSamplesOnNextJump(uint32_t frames)
{
    player_->SkipAheadSamplesOnNextJump(frames);
}

// ---- Passed to the output ----

void PitchTempoAudioFilter::FillOutputBuffers() { output_->FillOutputBuffers(); }

int64_t PitchTempoAudioFilter::GetElapsedSampleCount() const
{
    if (output_ == nullptr)
        return 0;
    // The output counts frames as played, and the result counts content: 1000 frames played at a
    // scale of 2.0 become 2000.
    return tempoScaleChanges_.GetUnscaledSampleCount(output_->GetElapsedSampleCount());
}

uint32_t PitchTempoAudioFilter::GetSampleRateHz() const { return output_ != nullptr ? output_->GetSampleRateHz() : 0; }
// Format and volume queries have an answer without an output, but the calls that run, pause or
// stop one use output_ unchecked.
bool PitchTempoAudioFilter::GetOutputShouldRun() const { return output_->GetOutputShouldRun(); }
void PitchTempoAudioFilter::Pause() { output_->Pause(); }

void PitchTempoAudioFilter::ResetOutput()
{
    ResetFilter();
    output_->ResetOutput();
}

void PitchTempoAudioFilter::Start() { output_->Start(); }

bool PitchTempoAudioFilter::Stop(bool wait)
{
    // A stop without waiting leaves the filter's position and fades as they are. With waiting,
    // ResetFilter has released its hold on the seek lock before output_->Stop is called.
    if (wait)
        ResetFilter();
    return output_->Stop(wait);
}

kit::Flag& PitchTempoAudioFilter::SetAndRetrieveSeekFlag() { return output_->SetAndRetrieveSeekFlag(); }
void PitchTempoAudioFilter::PrepareForExit() { output_->PrepareForExit(); }

bool PitchTempoAudioFilter::SetVolume(double value, VolumeType type)
{
    return output_ != nullptr && output_->SetVolume(value, type);
}

double PitchTempoAudioFilter::GetVolume(VolumeType type)
{
    // Without an output the volume reads as 1.0, while SetVolume reports false.
    return output_ != nullptr ? output_->GetVolume(type) : 1.0;
}

void PitchTempoAudioFilter::SetOutputDeviceByUid(const char* uid)
{
    if (output_ != nullptr)
        output_->SetOutputDeviceByUid(uid);
}

bool PitchTempoAudioFilter::GetOutputIsRunning() const { return output_->GetOutputIsRunning(); }

bool PitchTempoAudioFilter::IsCompatibleWithContent(const AudioSampleContent& content, std::string& message) const
{
    return output_->IsCompatibleWithContent(content, message);
}

uint8_t PitchTempoAudioFilter::GetChannelCount() const { return output_ != nullptr ? output_->GetChannelCount() : 0; }
uint8_t PitchTempoAudioFilter::GetBitsPerChannel() const
{
    return output_ != nullptr ? output_->GetBitsPerChannel() : 0;
}
uint8_t PitchTempoAudioFilter::GetBytesPerSample() const
{
    return output_ != nullptr ? output_->GetBytesPerSample() : 0;
}

} // namespace vell_audio
