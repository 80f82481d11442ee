/*
 * Runs the transport of an audio output and turns the player's samples into filled segments.
 * Start, Pause, Stop and seeks keep out of each other's way through three flags taken in
 * AcquireFlag_, while a recursive state lock guards the booleans for running, stopping, resetting
 * and filling. A fill goes from FillOutputBuffer into a loop of incremental reads, which retry
 * through Recover_ when they fail, and ends by handing the segment to the device hook. The device
 * reports back through OnActualPlaybackStart and OnActualPlaybackStop, which clear the flags that
 * Start and Stop have set. FillOutputBuffers must run before segments can be filled, since it
 * alone sets the permission that Stop and PrepareForExit take away.
 */
#include "AudioSampleOutput.h"

#include "vell_audio/AudioSampleContent.h"
#include "vell_audio/IncrementalCannotRun.h"
#include "vell_audio/RecoveryReachedEndOfSong.h"

#include "kit/CoutBuffer.h"
#include "kit/Format.h"
#include "kit/KitAssertionError.h"
#include "kit/LogException.h"
#include "vell_core/GuiDispatcher.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace vell_audio {
namespace {

// The processing's frame: two 16-bit channels.
constexpr uint32_t kFrameBytes = 4;

// Reads that fail are tried again after this many recoveries at most.
constexpr int32_t kMostRecoveries = 6;

const char* const kUnrecoverableError = "Unrecoverable error in audio.";

void AssertionLog(int line, const char* text)
{
    kit::CoutBuffer out;
    out << "ASSERTION_LOG (line:" << line << ") " << text << kit::endl;
}

// The detail goes to the console, while the GUI gets the same fixed text whatever has failed.
void ReportUnrecoverable(const std::string& line)
{
    {
        kit::CoutBuffer out;
        out << line << kit::endl;
    }
    notify::guiDispatcher.SendUnrecoverablePlaybackError(kUnrecoverableError);
}

} // namespace

AudioSampleOutput::AudioSampleOutput(AudioPlayerOutputInterface& player) : player_(player) {}

// Blocks on the first mutex alone and merely tries the other two, giving up what it holds when a
// try fails. Callers pass the same flags in different orders (Start begins with the seek flag, a
// seek with the starting flag), so blocking on a second mutex while holding one could deadlock
// them.
void AudioSampleOutput::AcquireFlag_(kit::Flag& first, kit::Flag& second, kit::Flag& third)
{
    for (;;) {
        std::unique_lock<std::mutex> firstLock(first.GetMutex());
        first.WaitWhileSetByOtherThread(firstLock);
        std::unique_lock<std::mutex> secondLock(second.GetMutex(), std::try_to_lock);
        if (!secondLock.owns_lock()) {
            firstLock.unlock();
            std::this_thread::yield();
            continue;
        }
        if (second.IsSetByOtherThread()) {
            // The first mutex is let go before the wait, so that its users can go on. After one
            // wake-up everything is checked anew, because the first flag may have been set
            // meanwhile.
            firstLock.unlock();
            second.WaitOnce(secondLock);
            continue;
        }
        std::unique_lock<std::mutex> thirdLock(third.GetMutex(), std::try_to_lock);
        if (!thirdLock.owns_lock()) {
            secondLock.unlock();
            firstLock.unlock();
            std::this_thread::yield();
            continue;
        }
        // With the three mutexes held, no other thread can be between its check and its set: of a
        // Start and a Stop that race, the later one sees the earlier one's flag.
        third.SetForCurrentThread();
        return;
    }
}

void AudioSampleOutput::Start()
{
    AcquireFlag_(seekFlag_, stoppingFlag_, startingFlag_);
    {
        std::lock_guard<std::recursive_mutex> lock(stateLock_);
        // An output that already runs keeps its buffered state; otherwise the mark is dropped, and
        // the next FillOutputBuffers fills without a reset first.
        if (!outputIsRunning_) {
            outputShouldRun_ = true;
            isBuffered_ = false;
        }
    }
    // A running (or paused) output is started too, and the device's start
    // clears the flag in either case: cleared before it, a stop could slip in
    // and find the device playing again behind its back.
    try {
        DoOutputStart();
    } catch (...) {
        // A device that never started never clears the flag; every later
        // start, stop and seek would wait for it.
        startingFlag_.Clear();
        throw;
    }
}

// Borrows the starting flag to keep stops and seeks of other threads out. Unlike Start it clears
// the flag itself on success too, as it waits for no notice from the device.
void AudioSampleOutput::Pause()
{
    AcquireFlag_(seekFlag_, stoppingFlag_, startingFlag_);
    try {
        DoOutputPause();
    } catch (...) {
        startingFlag_.Clear();
        throw;
    }
    startingFlag_.Clear();
}

// The flag is returned still set, and the caller has to clear it: until then a Start or Pause on
// another thread waits in AcquireFlag_.
kit::Flag& AudioSampleOutput::SetAndRetrieveSeekFlag()
{
    AcquireFlag_(startingFlag_, stoppingFlag_, seekFlag_);
    return seekFlag_;
}

// Returns whether the output is at rest on return. The stopping flag set here outlives the call
// when the device runs, and OnActualPlaybackStop or ClearFlagsForErrorHandling clears it. A call
// that finds a stop under way does not start another; it goes straight to the optional wait.
bool AudioSampleOutput::Stop(bool wait)
{
    if (!stoppingFlag_.IsSet()) {
        AcquireFlag_(seekFlag_, startingFlag_, stoppingFlag_);
        bool running = false;
        {
            // Checked and marked in one step: a stop reported in between would
            // leave the mark behind and keep every later fill out.
            std::lock_guard<std::recursive_mutex> lock(stateLock_);
            outputShouldRun_ = false;
            fillAllowed_ = false;
            running = outputIsRunning_;
            if (running) {
                isStopping_ = true;
                stopIsAsynchronous_ = !wait;
            }
        }
        if (!running) {
            // No device is running, so no stop notice will come to clear the flag.
            stoppingFlag_.Clear();
            return true;
        }
        try {
            // Called after the state lock is released, so that a stop notice on another thread can
            // take it.
            StopAudioOutputQueue(wait);
        } catch (...) {
            // The device did not stop: a later stop must be able to try again.
            SetIsStopping(false);
            stoppingFlag_.Clear();
            throw;
        }
    }
    if (wait) {
        // Until the stop has really happened: a wake-up without a change must
        // not let the caller free what the stop still uses.
        std::unique_lock<std::mutex> lock(stoppingFlag_.GetMutex());
        stoppingFlag_.WaitWhileSet(lock);
    }
    return !GetOutputIsRunning();
}

// Withdraws the permission to fill without stopping the device: later fills return at once and
// queue nothing, until FillOutputBuffers grants it again.
void AudioSampleOutput::PrepareForExit()
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    outputShouldRun_ = false;
    fillAllowed_ = false;
}

// While the resetting mark is up, fills on other threads return early. It is taken down on failure
// as well, or no later fill would run.
void AudioSampleOutput::ResetOutput()
{
    SetIsResetting(true);
    SetIsBuffered(false);
    try {
        DoOutputReset();
    } catch (...) {
        SetIsResetting(false);
        throw;
    }
    SetIsResetting(false);
}

// Audio buffered earlier is dropped together with the player's filter state, so that the new fill
// does not continue from old samples.
void AudioSampleOutput::FillOutputBuffers()
{
    if (GetIsBuffered()) {
        player_.ResetFilter();
        ResetOutput();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(stateLock_);
        // Has to come before the hook, whose calls to FillOutputBuffer would otherwise leave the
        // segments as they are.
        fillAllowed_ = true;
    }
    DoOutputFillBuffers();
    SetIsBuffered(true);
}

int64_t AudioSampleOutput::GetElapsedSampleCount() const
{
    return std::max<int64_t>(GetElapsedSampleCountImpl(), 0);
}

bool AudioSampleOutput::GetOutputShouldRun() const
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    return outputShouldRun_;
}

bool AudioSampleOutput::GetOutputIsRunning() const
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    return outputIsRunning_;
}

// The first mismatch, in the order rate, bits, channels, decides the message; a match leaves
// message untouched. A rate of 44100 is shown as 44.1 kHz.
bool AudioSampleOutput::IsCompatibleWithContent(const AudioSampleContent& content, std::string& message) const
{
    if (GetSampleRateHz() != content.GetSampleRateHz()) {
        message = kit::format("Output expected sample rate %0.1f kHz but content is %0.1f kHz.",
                              GetSampleRateHz() / 1000.0, content.GetSampleRateHz() / 1000.0);
        return false;
    }
    if (GetBitsPerChannel() != content.GetBitsPerChannel()) {
        message = kit::format("Output expected %d bits per channel but content has %d bits per channel.",
                              GetBitsPerChannel(), content.GetBitsPerChannel());
        return false;
    }
    if (GetChannelCount() != content.GetChannelCount()) {
        message = kit::format("Output expected %d audio channels but content has %d channels.", GetChannelCount(),
                              content.GetChannelCount());
        return false;
    }
    return true;
}

void AudioSampleOutput::OnActualPlaybackStart()
{
    // Marked running before the flag is cleared: a Stop waiting for that flag would otherwise find
    // nothing running and return while the device plays.
    SetOutputIsRunning(true);
    startingFlag_.Clear();
}

void AudioSampleOutput::OnActualPlaybackStop()
{
    {
        std::lock_guard<std::mutex> lock(stoppingFlag_.GetMutex());
        // Set here too, for a stop that did not come through Stop, and now held by this thread, so
        // that a Start reached from the player below does not wait for its own notice.
        stoppingFlag_.SetForCurrentThread();
    }
    // Clears the flag on every way out, exceptions included. Threads waiting in Stop(true)
    // therefore go on only after the player has been told and any new Play call has returned.
    struct ClearAtEnd {
        ~ClearAtEnd() { flag.Clear(); }
        kit::Flag& flag;
    } clearAtEnd{stoppingFlag_};

    {
        std::lock_guard<std::recursive_mutex> lock(stateLock_);
        isBuffered_ = false;
        isStopping_ = false;
    }
    player_.PauseAndClearApproachingStop();
    // A stop made without waiting has not reset the device, so the reset is made up for here,
    // before the player can start again.
    if (GetStopIsAsynchronous()) {
        SetStopIsAsynchronous(false);
        player_.ResetFilter();
        ResetOutput();
    }
    bool playAgain = false;
    if (player_.HasPendingCaesura() || player_.GetFermataCanceledCaesura()) {
        playAgain = player_.OnCaesuraStop();
        // The player has heard of this stop; the next ordinary stop notice is skipped.
        SetNotifyOnStop(false);
    } else if (GetNotifyOnStop()) {
        player_.NotifyOutputHasStopped();
    } else {
        // The suppression lasts for one ordinary stop: that one passes silently and arms the
        // notice for the one after it.
        SetNotifyOnStop(true);
    }
    if (playAgain)
        player_.Play();
}

// Does not wait for the stop, because the fill that calls this holds the player's seek lock.
void AudioSampleOutput::OnCaesura(VellAudioBuffer& segment, uint32_t frames)
{
    segment.SetFilledBytes(WriteSilence_(segment, 0, frames));
    Stop(false);
}

// The state is put right before the flag is cleared, so that a thread woken in Stop(true) finds
// the output not running and returns true.
void AudioSampleOutput::ClearFlagsForErrorHandling()
{
    {
        std::lock_guard<std::recursive_mutex> lock(stateLock_);
        outputIsRunning_ = false;
        isBuffered_ = false;
        isStopping_ = false;
    }
    stoppingFlag_.Clear();
}

void AudioSampleOutput::FillOutputBuffer(VellAudioBuffer& segment)
{
    try {
        FillOutputBufferRecoverOnError_(segment);
    } catch (const kit::KitAssertionError& e) {
        ReportUnrecoverable(std::string("Unrecoverable KitAssertionError: ") + e.what());
    } catch (const std::exception& e) {
        ReportUnrecoverable(std::string("Unrecoverable std::exception: ") + e.what());
    } catch (...) {
        ReportUnrecoverable("Unrecoverable non-standard exception");
    }
}

// Reads the three conditions under one lock. A fill asks before it begins, before each read and
// before queuing, since another thread may begin a stop or reset in between.
bool AudioSampleOutput::GetFillOutputBufferCannotRun_() const
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    return isStopping_ || isResetting_ || !fillAllowed_;
}

// Fills the segment under the player's seek lock: 16384 bytes of 4-byte frames make wanted 4096.
// Reads repeat until that many frames are done or the song ends.
void AudioSampleOutput::FillOutputBufferRecoverOnError_(VellAudioBuffer& segment)
{
    if (GetFillOutputBufferCannotRun_())
        return;
    std::lock_guard<std::recursive_mutex> seekLock(player_.GetSeekLock());
    const uint32_t wanted = segment.GetCapacityBytes() / GetBytesPerSample();
    uint32_t framesDone = 0;
    uint32_t bytesDone = 0;
    if (player_.HasPendingCaesura()) {
        OnCaesura(segment, wanted);
        return;
    }
    bool endReached = false;
    try {
        // The end pads the segment; a short pad (a rounding at another scale)
        // must not make the loop read past the end again.
        while (framesDone < wanted && !endReached) {
            // Each pass gets a fresh allowance of recoveries; the count adds up only over the
            // retries of one read.
            recoveryAttempts_ = 0;
            endReached = IncrementalReadSamplesRecoverOnError_(segment, wanted, framesDone, bytesDone);
        }
    } catch (const IncrementalCannotRun&) {
        // A stop or reset came in between, so the partly filled segment is left unqueued.
        return;
    }
    segment.SetFilledBytes(std::min(bytesDone, segment.GetCapacityBytes()));
    if (bytesDone > 0) {
        if (GetFillOutputBufferCannotRun_())
            return;
        DoOutputEnqueueBuffer(segment);
    }
    // An ordinary segment ends here. The rest is for the end of the song or a caesura that became
    // pending during the reads.
    if (!endReached && !player_.HasPendingCaesura())
        return;
    // The player hears of the approaching stop first, because the stop notice, which calls
    // PauseAndClearApproachingStop, may come from another thread as soon as Stop is called.
    player_.NotifyApproachingStop();
    Stop(false);
    if (player_.HasPendingCaesura())
        player_.GUINotifyCaesura();
}

// Recover_ calls back into this method, and the recursion ends because each recovery raises the
// count that ReportFailedRead_ checks.
bool AudioSampleOutput::IncrementalReadSamplesRecoverOnError_(VellAudioBuffer& segment, uint32_t wanted,
                                                              uint32_t& framesDone, uint32_t& bytesDone)
{
    if (GetFillOutputBufferCannotRun_())
        throw IncrementalCannotRun();
    // A read can fail after moving these counts. Restoring them makes the retry write over the
    // same part of the segment, and the index is noted first because a failed read may have moved
    // the player.
    const uint32_t savedFrames = framesDone;
    const uint32_t savedBytes = bytesDone;
    const int64_t index = player_.GetSampleIndex();
    try {
        return IncrementalReadSamples_(segment, wanted, framesDone, bytesDone);
    } catch (const kit::KitAssertionError& e) {
        if (!ReportFailedRead_(std::string("KitAssertionError: ") + e.what(), index, __LINE__))
            throw;
    } catch (const RecoveryReachedEndOfSong& e) {
        // The end of the song met during a recovery is not a read to try again, so it is passed on
        // without a further attempt.
        kit::CoutBuffer out;
        out << e.what() << kit::endl;
        throw;
    } catch (const std::exception& e) {
        if (!ReportFailedRead_(std::string("std::exception: ") + e.what(), index, __LINE__))
            throw;
    } catch (...) {
        if (!ReportFailedRead_("Non standard exception:", index, __LINE__))
            throw;
    }
    framesDone = savedFrames;
    bytesDone = savedBytes;
    // Stands outside the try block, so a retry that finally gives up is not caught and logged
    // again by each outer level.
    return Recover_(segment, wanted, framesDone, bytesDone, index);
}

bool AudioSampleOutput::ReportFailedRead_(const std::string& failure, int64_t index, int line)
{
    // Counts 0 to 5 allow a recovery; with 6 made, the seventh failed read in a row gives up, and
    // the caller rethrows.
    const bool recover = recoveryAttempts_ < kMostRecoveries;
    const char* outcome = recover ? "\nAttempting recovery at sample index " : "\nRecovery failed at sample index ";
    kit::LogException(failure + outcome + std::to_string(index) + "\n", __FILE_NAME__, line);
    return recover;
}

bool AudioSampleOutput::Recover_(VellAudioBuffer& segment, uint32_t wanted, uint32_t& framesDone,
                                 uint32_t& bytesDone, int64_t index)
{
    {
        kit::CoutBuffer out;
        out << "Attempting recovery at " << index << kit::endl;
    }
    ++recoveryAttempts_;
    // The two resets take turns across reads and segments.
    if (recoveryAlternate_) {
        // Switched before the reset, so that if the reset throws, the next recovery still uses the
        // other kind.
        recoveryAlternate_ = false;
        player_.ResetForRecoveryAdvance(index, framesDone);
    } else {
        recoveryAlternate_ = true;
        player_.ResetForRecovery(index, framesDone);
    }
    return IncrementalReadSamplesRecoverOnError_(segment, wanted, framesDone, bytesDone);
}

// Does one step of a fill and returns true only when the song has ended and the rest is padded.
// False means the caller checks its loop again, which covers a read, a caesura and a change to the
// next song.
bool AudioSampleOutput::IncrementalReadSamples_(VellAudioBuffer& segment, uint32_t wanted, uint32_t& framesDone,
                                                uint32_t& bytesDone)
{
    const uint32_t remaining = wanted - framesDone;
    SampleCountBase<> next = player_.GetNextReadSampleCount(SampleCountBase<>(remaining));
    if (next.GetScaled() > remaining) {
        AssertionLog(__LINE__, "remainingToReadSampleCount > toReadSampleCount");
        // More than the segment holds would be written past its end.
        next.SetScaled(remaining);
    }
    if (player_.HasPendingCaesura()) {
        if (next.GetScaled() != 0)
            AssertionLog(__LINE__, "remainingToReadSampleCount != 0, but HasPendingCaesura() is true");
        bytesDone += WriteSilence_(segment, framesDone, remaining);
        // Ends the caller's loop; false is still returned, as the caller recognises the caesura by
        // asking the player.
        framesDone = wanted;
        return false;
    }
    if (next.GetScaled() > 0) {
        // The target is a byte offset, so frame 1000 starts at byte 4000. The count goes in by
        // address, and framesDone moves by what the read leaves in it, at most to wanted.
        const int64_t bytes = player_.ReadSamples(&next, segment.GetData() + framesDone * kFrameBytes);
        framesDone = static_cast<uint32_t>(std::min<int64_t>(framesDone + next.GetScaled(), wanted));
        bytesDone += static_cast<uint32_t>(bytes);
        if (bytes != 0)
            return false;
    }
    // The song's audio has run out.
    bool endReached = true;
    if (player_.CurrentSongIsAttacca()) {
        try {
            // On success the segment stays unfinished and the caller's loop fills the rest from
            // the next song. An out_of_range is taken as the ordinary end.
            player_.LoadNextSongAttacca();
            endReached = false;
        } catch (const std::out_of_range&) {
        }
    }
    if (!endReached)
        return false;
    // With 4000 of 4096 frames done, the pad is 96 frames or 384 bytes, unless rounding at the
    // scale of next changes it.
    SampleCountBase<> pad(0, next.GetScale());
    pad.SetScaled(wanted - framesDone);
    const uint32_t padFrames = static_cast<uint32_t>(pad.GetScaled());
    bytesDone += WriteSilence_(segment, framesDone, padFrames);
    framesDone += padFrames;
    return true;
}

// Clips to the segment: with room for 4096 frames, offset 4000 and 200 frames give 96 frames, 384
// bytes. The early return also keeps the unsigned subtraction from wrapping.
uint32_t AudioSampleOutput::WriteSilence_(VellAudioBuffer& segment, uint32_t offset, uint32_t frames)
{
    const uint32_t capacity = segment.GetCapacityBytes() / kFrameBytes;
    if (offset >= capacity)
        return 0;
    const uint32_t bytes = std::min(frames, capacity - offset) * kFrameBytes;
    std::memset(segment.GetData() + offset * kFrameBytes, 0, bytes);
    return bytes;
}

// These accessors lock for one access each, so two calls in a row are not one step. Code that must
// check and mark together, such as Stop, holds the lock itself.
bool AudioSampleOutput::GetIsBuffered() const
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    return isBuffered_;
}

void AudioSampleOutput::SetIsBuffered(bool value)
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    isBuffered_ = value;
}

bool AudioSampleOutput::GetIsStopping() const
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    return isStopping_;
}

void AudioSampleOutput::SetIsStopping(bool value)
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    isStopping_ = value;
}

bool AudioSampleOutput::GetNotifyOnStop() const
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    return notifyOnStop_;
}

void AudioSampleOutput::SetNotifyOnStop(bool value)
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    notifyOnStop_ = value;
}

bool AudioSampleOutput::GetStopIsAsynchronous() const
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    return stopIsAsynchronous_;
}

void AudioSampleOutput::SetStopIsAsynchronous(bool value)
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    stopIsAsynchronous_ = value;
}

bool AudioSampleOutput::IsResetting() const
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    return isResetting_;
}

void AudioSampleOutput::SetIsResetting(bool value)
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    isResetting_ = value;
}

// Stop relies on this value both to decide whether there is a device to stop and for its result,
// so it must follow the device's real state.
void AudioSampleOutput::SetOutputIsRunning(bool value)
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    outputIsRunning_ = value;
}

void AudioSampleOutput::SetOutputShouldRun(bool value)
{
    std::lock_guard<std::recursive_mutex> lock(stateLock_);
    outputShouldRun_ = value;
}

} // namespace vell_audio
