#include "AudioSampleOutputQueue.h"

#include "AudioSampleOutputImpl.h"
#include "LoggedStep.h"

#include "vell_audio/AudioSampleContent.h"

#include "endpoints/Endpoints.h"
#include "kit/CoutBuffer.h"
#include "vell_core/GuiDispatcher.h"
#include "vell_core/VellLogException.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace vell_audio {
namespace {

constexpr uint32_t kSegmentCount = 3;

// A stop waits this often, a millisecond apart, for a segment write to let go
// of the ring before it gives up.
constexpr int kWholeBufferLockTries = 1000;

} // namespace

AudioSampleOutputQueue::AudioSampleOutputQueue(const AudioSampleContent& content, AudioSampleOutputImpl& owner)
    : owner_(owner),
      bytesPerFrame_(content.GetBytesPerSample()),
      format_{content.GetSampleRateHz(), content.GetChannelCount(), content.GetBitsPerChannel()}
{
    OpenDevice_(endpoints::DefaultRenderEndpointId());
    SetUpBufferAndThreads_();
}

AudioSampleOutputQueue::~AudioSampleOutputQueue()
{
    EndThreads_();
    ReleaseDevice_();
}

void AudioSampleOutputQueue::OpenDevice_(const std::string& id)
{
    LoggedStep open(__FILE_NAME__, __LINE__, "creating DirectSound 8 instance");
    open.Check(pcm::Device::Open(id, device_));
    // A cooperative level has no meaning here: the device belongs to this
    // process alone and needs no window.
}

void AudioSampleOutputQueue::SetUpBufferAndThreads_()
{
    // rate / 10 frames: the remainder of a rate that is not a multiple of 10 is dropped.
    segmentBytes_ = format_.rate / static_cast<uint32_t>(1000 / segmentDurationMs_) * bytesPerFrame_;
    LoggedStep create(__FILE_NAME__, __LINE__, "creating DirectSound buffer");
    std::unique_ptr<pcm::Ring> ring;
    create.Check(device_->CreateRing(kSegmentCount * segmentBytes_, format_, ring));
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        buffer_ = std::move(ring);
    }

    segments_.clear();
    for (uint32_t i = 0; i < kSegmentCount; ++i)
        segments_.emplace_back(segmentBytes_, static_cast<uint8_t>(i));

    SetNotifications_();

    fillThread_ = std::make_unique<sys::WorkerThread>(
        "audio_fill", sys::WorkerThread::Priority::High, [this](const sys::StopToken& stop) { RunFillThread_(stop); },
        [this] { WakeFillThread_(); });
    eventThread_ = std::make_unique<sys::WorkerThread>(
        "audio_event", sys::WorkerThread::Priority::High,
        [this](const sys::StopToken& stop) { RunEventThread_(stop); }, [this] { WakeEventThread_(); });
}

void AudioSampleOutputQueue::SetNotifications_()
{
    auto events = std::make_shared<sys::WaitSet>(kSegmentCount);
    std::vector<pcm::Notification> notifications;
    for (uint32_t offset : GetNotificationOffsets())
        notifications.push_back({offset, events.get(), notifications.size()});
    LoggedStep notify(__FILE_NAME__, __LINE__, "setting buffer play point notifications");
    notify.Check(buffer_->SetNotifications(notifications));
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (segmentEndEvents_)
        segmentEndEvents_->Cancel();
    segmentEndEvents_ = std::move(events);
    lastEndedSegment_ = kSegmentCount - 1;
}

sys::WaitSet* AudioSampleOutputQueue::GetSegmentEndEvents()
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return segmentEndEvents_.get();
}

void AudioSampleOutputQueue::WakeEventThread_()
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (segmentEndEvents_)
        segmentEndEvents_->Cancel();
}

std::vector<uint32_t> AudioSampleOutputQueue::GetNotificationOffsets() const
{
    std::vector<uint32_t> offsets;
    for (uint32_t i = 0; i < kSegmentCount; ++i)
        offsets.push_back((i + 1) * segmentBytes_ - 1);
    return offsets;
}

void AudioSampleOutputQueue::EndThreads_()
{
    eventThread_.reset();
    fillThread_.reset();
}

void AudioSampleOutputQueue::ReleaseDevice_()
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // The ring first: its notifications point at the events.
    buffer_.reset();
    ringPlaying_ = false;
    segmentEndEvents_.reset();
    device_.reset();
}

void AudioSampleOutputQueue::BeginDestruction()
{
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        destructorHasBegun_ = true;
    }
    // Not under the lock: the threads take it on their way out.
    EndThreads_();
}

void AudioSampleOutputQueue::SetDevice(const std::string& id)
{
    // The old device's threads never run beside the new ones.
    EndThreads_();
    ReleaseDevice_();
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        fillWithSilence_ = true;
        playedSegmentCount_ = 0;
    }
    {
        std::lock_guard<std::mutex> queueLock(queueMutex_);
        playedSegments_.clear();
    }
    try {
        OpenDevice_(id);
        SetUpBufferAndThreads_();
    } catch (...) {
        EndThreads_();
        ReleaseDevice_();
        throw;
    }
}

void AudioSampleOutputQueue::WakeFillThread_()
{
    {
        std::lock_guard<std::mutex> queueLock(queueMutex_);
    }
    queueCondition_.notify_all();
}

void AudioSampleOutputQueue::RunFillThread_(const sys::StopToken& stop)
{
    for (;;) {
        uint32_t played = 0;
        uint64_t rewinds = 0;
        {
            std::unique_lock<std::mutex> queueLock(queueMutex_);
            queueCondition_.wait(queueLock, [&] { return stop.StopRequested() || !playedSegments_.empty(); });
            if (stop.StopRequested())
                return;
            played = playedSegments_.front();
            playedSegments_.pop_front();
            rewinds = rewinds_;
        }
        try {
            bool lastQueuedHasPlayed = false;
            bool silence = false;
            {
                std::lock_guard<std::recursive_mutex> lock(lock_);
                lastQueuedHasPlayed = static_cast<int32_t>(played) == lastQueuedSegmentIndex_;
                silence = fillWithSilence_;
            }
            // A stop, a refill and a start may come between taking the segment
            // end and acting on it: the new playing must not be stopped or
            // overwritten for it.
            if (lastQueuedHasPlayed)
                QueueStop(false, true, rewinds); // nothing newer is queued: the play-out is over
            else
                WriteSegment(played, silence, rewinds);
        } catch (const std::exception& e) {
            VellLogException(e.what(), __FILE_NAME__, __LINE__);
            HandleWorkerFailure_();
        } catch (...) {
            VellLogException("Unknown exception.", __FILE_NAME__, __LINE__);
            HandleWorkerFailure_();
        }
    }
}

void AudioSampleOutputQueue::RunEventThread_(const sys::StopToken& stop)
{
    while (!stop.StopRequested()) {
        try {
            std::shared_ptr<sys::WaitSet> events;
            {
                std::lock_guard<std::recursive_mutex> lock(lock_);
                events = segmentEndEvents_;
            }
            std::vector<uint32_t> ended;
            if (!WaitForSegmentEnds_(*events, ended) || ended.empty())
                continue; // cancelled: the thread ends, or the ring was rewound
            std::unique_lock<std::recursive_mutex> lock(lock_);
            // Segment ends from before a rewind would refill segments that are
            // about to play.
            if (events != segmentEndEvents_)
                continue;
            playedSegmentCount_ += static_cast<uint32_t>(ended.size());
            // In the order the segments played, which is not the order of their
            // indices when the ring wrapped meanwhile.
            const uint32_t last = lastEndedSegment_;
            std::sort(ended.begin(), ended.end(), [last](uint32_t a, uint32_t b) {
                return (a + kSegmentCount - last - 1) % kSegmentCount < (b + kSegmentCount - last - 1) % kSegmentCount;
            });
            lastEndedSegment_ = ended.back();
            // The end of a stop's play-out is seen here, not by the fill
            // thread: that one may wait for the player's seek lock, held by a
            // seek that waits for this very stop to end.
            if (fillWithSilence_ && std::find(ended.begin(), ended.end(), static_cast<uint32_t>(
                                                  lastQueuedSegmentIndex_)) != ended.end()) {
                uint64_t rewinds = 0;
                {
                    std::lock_guard<std::mutex> queueLock(queueMutex_);
                    rewinds = rewinds_;
                }
                lock.unlock();
                QueueStop(false, true, rewinds);
                continue;
            }
            {
                std::lock_guard<std::mutex> queueLock(queueMutex_);
                playedSegments_.insert(playedSegments_.end(), ended.begin(), ended.end());
            }
            queueCondition_.notify_one();
        } catch (const std::exception& e) {
            VellLogException(e.what(), __FILE_NAME__, __LINE__);
            HandleWorkerFailure_();
        } catch (...) {
            VellLogException("Unknown exception.", __FILE_NAME__, __LINE__);
            HandleWorkerFailure_();
        }
    }
}

bool AudioSampleOutputQueue::WaitForSegmentEnds_(sys::WaitSet& events, std::vector<uint32_t>& ended)
{
    LoggedStep wait(__FILE_NAME__, __LINE__, "wait for buffer segment to finish playing");
    const int first = events.WaitAny();
    if (first == sys::WaitSet::kCancelled)
        return false;
    wait.Check(first == sys::WaitSet::kFailed ? 1 : 0);
    if (first < 0 || first >= static_cast<int>(kSegmentCount)) {
        kit::CoutBuffer out;
        out << "The wait terminated due to a timeout or something else" << kit::endl;
        out << "  non-fatal that is uninteresting to us." << kit::endl;
        out << "  These are not the droids we're looking for. Move along." << kit::endl;
        out << "  mostRecentlyPlayedBufferSegmentOffset = " << first << kit::endl;
        return true;
    }
    ended.push_back(static_cast<uint32_t>(first));
    // A thread that was held up may find several segments ended: the wait
    // hands out the lowest index first, so all are taken now and ordered.
    for (;;) {
        const int more = events.WaitAny(std::chrono::milliseconds(0));
        if (more == sys::WaitSet::kTimeout)
            return true;
        if (more == sys::WaitSet::kCancelled)
            return false;
        wait.Check(more == sys::WaitSet::kFailed ? 1 : 0);
        if (more < static_cast<int>(kSegmentCount))
            ended.push_back(static_cast<uint32_t>(more));
    }
}

void AudioSampleOutputQueue::HandleWorkerFailure_()
{
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        // Its own failure is not reported again: the one being handled is.
        if (buffer_)
            buffer_->Stop();
        ringPlaying_ = false;
        fillWithSilence_ = true;
        // With the ring's stop, as every stop does.
        owner_.ClearFlagsForErrorHandling();
    }
    notify::guiDispatcher.SendUnrecoverablePlaybackError("Unrecoverable error in audio.");
}

bool AudioSampleOutputQueue::RewoundSince_(SeenRewinds seen)
{
    std::lock_guard<std::mutex> queueLock(queueMutex_);
    return seen && *seen != rewinds_;
}

void AudioSampleOutputQueue::WriteSegment(uint32_t index, bool silence, SeenRewinds seen)
{
    VellAudioBufferImpl& segment = segments_.at(index);
    if (silence) {
        CopySegment_(segment, true, seen);
        return;
    }
    // The player's seek lock also keeps a second writer of this segment's
    // memory out until the copy is done.
    std::lock_guard<std::recursive_mutex> seekLock(owner_.GetPlayerSeekLock());
    // Checked under the seek lock, which a refill after a rewind waits for:
    // the player's audio is not read for a segment that is filled anew.
    if (RewoundSince_(seen))
        return;
    // A fill that fails or is abandoned leaves nothing behind to be played again.
    segment.SetFilledBytes(0);
    owner_.FillOutputBuffer(segment);
    CopySegment_(segment, false, seen);
}

void AudioSampleOutputQueue::CopySegment_(VellAudioBufferImpl& segment, bool silence, SeenRewinds seen)
{
    std::lock_guard<std::mutex> writeLock(segmentWriteMutex_);
    // A rewind counts itself after it has waited for this lock: a copy that
    // finds no rewind since lands before the ring is filled anew.
    if (RewoundSince_(seen))
        return;
    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t bytes1 = 0;
    uint32_t bytes2 = 0;
    LoggedStep lockSegment(__FILE_NAME__, __LINE__, "locking DirectSound buffer segment");
    lockSegment.Check(buffer_ ? buffer_->Lock(segment.GetSegmentIndex() * segmentBytes_, segmentBytes_, &part1,
                                              &bytes1, &part2, &bytes2)
                              : -ENODEV);
    if (bytes2 != 0) {
        buffer_->Unlock(part1, 0);
        LoggedStep noWrap(__FILE_NAME__, __LINE__, "locking non-wrapping buffer segment");
        noWrap.Check(bytes2);
    }
    const uint32_t written = silence ? 0 : std::min(segment.GetFilledBytes(), bytes1);
    std::memcpy(part1, segment.GetData(), written);
    // What the fill left empty would otherwise play the audio of 300 ms ago.
    std::memset(static_cast<uint8_t*>(part1) + written, 0, bytes1 - written);
    LoggedStep unlock(__FILE_NAME__, __LINE__, "unlocking DirectSound buffer");
    unlock.Check(buffer_->Unlock(part1, written));
}

void AudioSampleOutputQueue::Play()
{
    // The ring and the owner's running state change together, as in a stop: a
    // stop between the two would leave a running output on a silent ring, and
    // an asynchronous stop waiting for a play-out that never comes.
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (destructorHasBegun_) {
        kit::CoutBuffer out;
        out << "Warning: " << "vell_audio::AudioSampleOutputQueue::Play" << " after destructor has begun. "
            << __FILE_NAME__ << " " << __LINE__ << kit::endl;
        return;
    }
    fillWithSilence_ = false;
    LoggedStep play(__FILE_NAME__, __LINE__, "playing DirectSound buffer");
    const pcm::Result result = buffer_ ? buffer_->Play() : -ENODEV;
    if (result == 0) {
        ringPlaying_ = true;
        owner_.OnActualPlaybackStart();
    }
    play.Check(result);
}

void AudioSampleOutputQueue::PlayOut()
{
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        if (ringPlaying_) {
            fillWithSilence_ = true; // the event thread sees the end of the play-out
            return;
        }
    }
    // Waiting for segment ends of a stopped ring would keep every later start,
    // seek and waiting stop out for good. No start comes in between: the
    // caller holds the output's stopping flag.
    QueueStop(false, true);
}

void AudioSampleOutputQueue::QueueStop(bool rewind, bool notify, SeenRewinds seen)
{
    bool endedRunningOutput = false;
    {
        // One step under the lock, so that no start slips in: a ring started
        // again before its rewind refuses new events, and one started between
        // the stop and the check of the running state would be left stopped
        // while the owner believes it runs.
        std::lock_guard<std::recursive_mutex> lock(lock_);
        // Every rewind takes this lock, so none comes between the check and the stop.
        if (RewoundSince_(seen))
            return;
        if (buffer_) {
            LoggedStep stop(__FILE_NAME__, __LINE__, "stopping DirectSound buffer");
            stop.Check(buffer_->Stop());
        }
        ringPlaying_ = false;
        fillWithSilence_ = true;
        if (buffer_) {
            LockWholeBuffer_();
            if (rewind) {
                playedSegmentCount_ = 0;
                {
                    std::lock_guard<std::mutex> queueLock(queueMutex_);
                    playedSegments_.clear();
                    ++rewinds_;
                }
                // Segment ends still on their way belong to before the rewind:
                // new events leave them behind.
                SetNotifications_();
                LoggedStep position(__FILE_NAME__, __LINE__, "resetting current buffer position");
                position.Check(buffer_->SetPosition(0));
            }
        }
        // Only the stop that ends a running output reports it, once.
        if (notify && owner_.GetOutputIsRunning()) {
            owner_.SetOutputIsRunning(false);
            endedRunningOutput = true;
        }
    }
    if (endedRunningOutput)
        owner_.OnActualPlaybackStop();
}

void AudioSampleOutputQueue::LockWholeBuffer_()
{
    // Succeeds once no segment write holds a part of the ring.
    LoggedStep lockAll(__FILE_NAME__, __LINE__, "locking DirectSound buffer segment");
    pcm::Result result = 0;
    for (int attempt = 0; attempt < kWholeBufferLockTries; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard<std::mutex> writeLock(segmentWriteMutex_);
        void* part1 = nullptr;
        void* part2 = nullptr;
        uint32_t bytes1 = 0;
        uint32_t bytes2 = 0;
        result = buffer_->Lock(0, kSegmentCount * segmentBytes_, &part1, &bytes1, &part2, &bytes2);
        if (result == 0) {
            lockAll.Check(result);
            LoggedStep unlock(__FILE_NAME__, __LINE__, "unlocking DirectSound buffer");
            unlock.Check(buffer_->Unlock(part1, 0));
            return;
        }
    }
    lockAll.Check(result);
}

int64_t AudioSampleOutputQueue::GetElapsedSampleCount() const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (!buffer_)
        LoggedStep::Fail(__FILE_NAME__, __LINE__, -ENODEV, "");
    uint32_t cursor = 0;
    if (buffer_->GetPlayCursor(&cursor) != 0) {
        kit::CoutBuffer out;
        out << "AudioSampleOutputQueue::" << "vell_audio::AudioSampleOutputQueue::GetElapsedSampleCount"
            << "We failed to get the position." << kit::endl;
        out << "This probably indicates a severe bug." << kit::endl;
        out << "Pretend that we're in middle of the buffer segment." << kit::endl;
        cursor = segmentBytes_ / 2;
    }
    return ElapsedFrames(cursor, playedSegmentCount_, segmentBytes_, bytesPerFrame_);
}

uint32_t AudioSampleOutputQueue::ElapsedFrames(uint32_t cursor, uint32_t playedSegmentCount, uint32_t segmentBytes,
                                               uint32_t bytesPerFrame)
{
    const uint32_t playing = cursor / segmentBytes % kSegmentCount;
    if (playedSegmentCount == 0)
        return cursor / bytesPerFrame;
    uint32_t played = playedSegmentCount;
    while (played % kSegmentCount != playing)
        ++played;
    return cursor % segmentBytes / bytesPerFrame + played * (segmentBytes / bytesPerFrame);
}

void AudioSampleOutputQueue::SetLastQueuedSegmentIndex(uint8_t index)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    lastQueuedSegmentIndex_ = index;
}

pcm::Result AudioSampleOutputQueue::SetVolume(int32_t hundredthsDb)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return buffer_ ? buffer_->SetVolume(hundredthsDb) : -ENODEV;
}

} // namespace vell_audio
