#pragma once

#include "VellAudioBufferImpl.h"

#include "pcm/Device.h"
#include "pcm/Format.h"
#include "pcm/Ring.h"
#include "sys/WaitSet.h"
#include "sys/WorkerThread.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vell_audio {

class AudioSampleContent;
class AudioSampleOutputImpl;

// The device side of the output: a looping ring of three 100 ms segments on a
// sound device, a notification at the end of each segment, an event thread
// that waits for them and a fill thread that refills each segment as soon as
// it has played. Every device call is a logged step that throws VELLAudioError.
class AudioSampleOutputQueue {
public:
    // Opens the default device; throws VELLAudioError when it cannot.
    AudioSampleOutputQueue(const AudioSampleContent& content, AudioSampleOutputImpl& owner);
    ~AudioSampleOutputQueue();
    AudioSampleOutputQueue(const AudioSampleOutputQueue&) = delete;
    AudioSampleOutputQueue& operator=(const AudioSampleOutputQueue&) = delete;

    const pcm::Format& GetFormat() const { return format_; }
    uint8_t GetBytesPerFrame() const { return bytesPerFrame_; }
    uint32_t GetSegmentBytes() const { return segmentBytes_; }
    // The ring offsets whose passing ends a segment.
    std::vector<uint32_t> GetNotificationOffsets() const;
    // The segment-end events of the open device (null without one).
    sys::WaitSet* GetSegmentEndEvents();

    void Play();
    // The ring plays out what is queued and is stopped at its end; a ring
    // that is not playing (a paused output) has nothing to play out and is
    // stopped at once.
    void PlayOut();
    // The count of rewinds a worker saw when it took a segment end: what it
    // does for that end is dropped once a rewind came in between, as it
    // belongs to the ring before the rewind. Empty: done in any case.
    using SeenRewinds = std::optional<uint64_t>;

    // Stops the ring, waits for segment writes in progress, optionally rewinds,
    // and tells the owner when it was running and notify is asked for.
    void QueueStop(bool rewind, bool notify, SeenRewinds seen = std::nullopt);
    int64_t GetElapsedSampleCount() const;
    // Fills segment index from the owner's player (or with silence) and copies
    // it into the ring, zeroing what the fill left empty.
    void WriteSegment(uint32_t index, bool silence, SeenRewinds seen = std::nullopt);
    void SetLastQueuedSegmentIndex(uint8_t index);
    // The device's result; -ENODEV without a device.
    pcm::Result SetVolume(int32_t hundredthsDb);
    // Gives up the current device, joining its threads first, and opens id;
    // a failure leaves the queue without a device.
    void SetDevice(const std::string& id);
    // The destructor has begun: no more playing; the threads end.
    void BeginDestruction();

    // Frames played since the last rewind from the play cursor and the count
    // of segment-end notifications, counting one that has not arrived yet.
    static uint32_t ElapsedFrames(uint32_t cursor, uint32_t playedSegmentCount, uint32_t segmentBytes,
                                  uint32_t bytesPerFrame);

private:
    void OpenDevice_(const std::string& id);
    void SetUpBufferAndThreads_();
    void EndThreads_();
    void ReleaseDevice_();
    void RunFillThread_(const sys::StopToken& stop);
    void RunEventThread_(const sys::StopToken& stop);
    void WakeEventThread_();
    // Waits for the next segment ends; false when the wait was cancelled.
    bool WaitForSegmentEnds_(sys::WaitSet& events, std::vector<uint32_t>& ended);
    // New segment-end events for the ring, which must be stopped.
    void SetNotifications_();
    void WakeFillThread_();
    void CopySegment_(VellAudioBufferImpl& segment, bool silence, SeenRewinds seen);
    bool RewoundSince_(SeenRewinds seen);
    void LockWholeBuffer_();
    // A worker whose loop failed: the ring is stopped so that it does not
    // repeat its last 300 ms, and the user hears of it.
    void HandleWorkerFailure_();

    mutable std::recursive_mutex lock_;
    AudioSampleOutputImpl& owner_;
    const uint8_t bytesPerFrame_;
    bool fillWithSilence_ = true;
    // Between a play and a stop of the ring: a paused output is running on a
    // ring that is not.
    bool ringPlaying_ = false;
    uint32_t playedSegmentCount_ = 0;
    // The segment whose end was handed on last: the first segment to end
    // after a rewind is segment 0.
    uint32_t lastEndedSegment_ = 2;
    uint32_t segmentBytes_ = 0;
    std::deque<uint32_t> playedSegments_;
    // Both under queueMutex_: a rewind empties the queue and counts itself in one step.
    uint64_t rewinds_ = 0;
    std::unique_ptr<pcm::Device> device_;
    // Replaced at every rewind; the event thread holds on to the one it waits on.
    std::shared_ptr<sys::WaitSet> segmentEndEvents_;
    int32_t lastQueuedSegmentIndex_ = 0;
    const double segmentDurationMs_ = 100.0;
    std::unique_ptr<pcm::Ring> buffer_;
    const pcm::Format format_;
    std::condition_variable queueCondition_;
    std::mutex queueMutex_;
    std::vector<VellAudioBufferImpl> segments_;
    bool destructorHasBegun_ = false;
    // Keeps the ring locks of two segment writes (and of a stop) apart.
    std::mutex segmentWriteMutex_;
    // Declared last: destroyed first, while everything they use still exists.
    std::unique_ptr<sys::WorkerThread> fillThread_;
    std::unique_ptr<sys::WorkerThread> eventThread_;
};

} // namespace vell_audio
