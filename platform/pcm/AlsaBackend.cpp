/*
 * Plays 16-bit interleaved frames through a non-blocking ALSA PCM and reports its room, with the
 * time it was seen, to whoever paces the writing. Configure fixes the rate and sizes that the
 * conversions use, and Start clears the state of one run and prepares the PCM. Then WaitForRoom
 * and Write alternate: Write works out when the device will have drained, and the next WaitForRoom
 * holds the clock against that time to find a device that ran dry. Both repair a broken stream
 * through Recover_, whose restart is passed on with the next room.
 */
#include "AlsaBackend.h"

#include "RanDry.h"

#include "pcm/AlsaLog.h"

#include "sys/SteadyTimeSource.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pcm {
namespace {

// The device's buffer; its periods are a quarter of it.
constexpr unsigned kLatencyMicroseconds = 40000;
// A device that reports no room for this long is waited for again (the wait
// is also ended by Wake).
constexpr int kPollMilliseconds = 200;
constexpr int64_t kNanosecondsPerSecond = 1000000000;

}  // namespace

Result AlsaBackend::Open(const std::string& name, std::unique_ptr<AlsaBackend>& out)
{
    InstallAlsaLogHandler();
    snd_pcm_t* handle = nullptr;
    // Non-blocking also applies to the open itself: a device in use gives an error instead of
    // holding the caller.
    const int error = snd_pcm_open(&handle, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (error < 0)
        return error;
    const int count = snd_pcm_poll_descriptors_count(handle);
    // One slot more than the PCM needs, the last being for the wake-up event. With no descriptors
    // the vector stays empty, but described is then -EINVAL and fds.back() is not reached.
    std::vector<pollfd> fds(count > 0 ? static_cast<size_t>(count) + 1 : 0);
    const int described =
        count > 0 ? snd_pcm_poll_descriptors(handle, fds.data(), static_cast<unsigned>(count)) : -EINVAL;
    const int wakeFd = described >= 0 ? ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC) : -1;
    if (wakeFd < 0) {
        // errno is read before snd_pcm_close, which may overwrite it.
        const int failure = described < 0 ? described : -errno;
        snd_pcm_close(handle);
        return failure;
    }
    fds.back() = pollfd{wakeFd, POLLIN, 0};
    out.reset(new AlsaBackend(name, handle, wakeFd, std::move(fds)));
    return 0;
}

AlsaBackend::AlsaBackend(const std::string& name, snd_pcm_t* handle, int wakeFd, std::vector<pollfd> fds)
    : handle_(handle), wakeFd_(wakeFd), underruns_(name), fds_(std::move(fds))
{
}

AlsaBackend::~AlsaBackend()
{
    // The event descriptor goes only here, not in Close, so a Wake that comes after Close still
    // has a descriptor to write to.
    Close();
    ::close(wakeFd_);
}

Result AlsaBackend::Configure(const Format& format)
{
    std::lock_guard<std::mutex> lock(pcmMutex_);
    if (handle_ == nullptr)
        return -ENODEV;
    // The 1 lets ALSA resample, so a rate the hardware lacks can still be accepted.
    int result = snd_pcm_set_params(handle_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                                    format.rate, 1, kLatencyMicroseconds);
    if (result < 0)
        return result;
    snd_pcm_uframes_t buffer = 0;
    snd_pcm_uframes_t period = 0;
    result = snd_pcm_get_params(handle_, &buffer, &period);
    if (result < 0)
        return result;
    channels_ = format.channels;
    rate_ = format.rate;
    bufferFrames_ = static_cast<uint32_t>(buffer);
    // Periods are capped at 10 ms: a device with periods of 1024 frames at 48000 Hz is still
    // served 480 at a time.
    periodFrames_ = std::min(static_cast<uint32_t>(period), format.rate / 100);
    return 0;
}

int64_t AlsaBackend::RenderLead() const
{
    // With 1764 frames at 44100 Hz this gives 40000000 ns, a full buffer.
    return static_cast<int64_t>(bufferFrames_) * kNanosecondsPerSecond / rate_;
}

int64_t AlsaBackend::Now() const
{
    return sys::SteadyTimeSource::Instance().Now();
}

Result AlsaBackend::Start()
{
    if (handle_ == nullptr)
        return -ENODEV;
    // drainsAt_ may stay stale, since it is not used for silence while written_ is 0. The verdict
    // in hasClock_ is kept over starts.
    written_ = 0;
    foundEmpty_ = false;
    restarted_ = false;
    playing_ = false;
    return snd_pcm_prepare(handle_);
}

Result AlsaBackend::Stop()
{
    // Drop discards what is still queued; it does not wait for it to be heard.
    return handle_ == nullptr ? -ENODEV : snd_pcm_drop(handle_);
}

bool AlsaBackend::Recover_(int error)
{
    // Only an xrun counts as an underrun, not a suspend. It is recorded before written_ is
    // cleared, because the estimate of the silence needs it.
    if (error == -EPIPE)
        RecordUnderrun_();
    if (snd_pcm_recover(handle_, error, 1) < 0)
        return false;
    written_ = 0;
    foundEmpty_ = false;
    restarted_ = true;
    playing_ = false;
    return true;
}

void AlsaBackend::RecordUnderrun_()
{
    const int64_t now = Now();
    // At 48000 Hz, a device that drained 5 ms ago has missed 240 frames. Before the first write of
    // a run there is no drain time to measure from, so the silence is 0.
    const int64_t silence = written_ > 0 && now > drainsAt_ ? now - drainsAt_ : 0;
    underruns_.Record(now, static_cast<uint64_t>(silence * rate_ / kNanosecondsPerSecond));
}

void AlsaBackend::ReportSilencePutIn(int64_t nanoseconds)
{
    underruns_.Record(Now(), static_cast<uint64_t>(nanoseconds * rate_ / kNanosecondsPerSecond));
}

void AlsaBackend::Wake()
{
    const uint64_t one = 1;
    // A full counter already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

bool AlsaBackend::SleepUntil(int64_t time)
{
    const int64_t wait = time - Now();
    // A time already past returns without looking at the event, so a pending wake-up stays for a
    // later wait.
    if (wait <= 0)
        return true;
    const timespec timeout{static_cast<time_t>(wait / kNanosecondsPerSecond),
                           static_cast<long>(wait % kNanosecondsPerSecond)};
    pollfd wake{wakeFd_, POLLIN, 0};
    // A failed or interrupted wait counts as the time having come: the caller goes on to
    // WaitForRoom, which waits again if there is no room yet.
    if (::ppoll(&wake, 1, &timeout, nullptr) <= 0)
        return true;
    TakeWake_();
    return false;
}

void AlsaBackend::TakeWake_()
{
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &count, sizeof count);
}

bool AlsaBackend::Poll_(bool wakeable)
{
    for (pollfd& fd : fds_)
        fd.revents = 0;
    // The event is last in fds_, so passing one descriptor fewer leaves it out.
    const int ready = ::poll(fds_.data(), wakeable ? fds_.size() : fds_.size() - 1, kPollMilliseconds);
    if (ready > 0 && wakeable && (fds_.back().revents & POLLIN) != 0) {
        TakeWake_();
        return false;
    }
    if (ready > 0) {
        std::lock_guard<std::mutex> lock(pcmMutex_);
        unsigned short revents = 0;
        // The result is not needed, as WaitForRoom asks for the room itself; the call lets a PCM
        // made by a plugin handle the events on its descriptors.
        snd_pcm_poll_descriptors_revents(handle_, fds_.data(), static_cast<unsigned>(fds_.size() - 1), &revents);
    }
    return true;
}

PacedDevice::Room AlsaBackend::WaitForRoom()
{
    Room room;
    bool waited = false;
    for (;;) {
        // Taken anew on each pass, so that Close can get in between waits; the handle is therefore
        // checked again each time.
        std::unique_lock<std::mutex> lock(pcmMutex_);
        if (handle_ == nullptr) {
            room.kind = Room::Kind::Woken;
            return room;
        }
        const snd_pcm_sframes_t avail = snd_pcm_avail(handle_);
        room.time = Now();
        // A device that cannot be recovered (unplugged, say) is given up on:
        // the consumer goes on at the steady clock's pace and its writes fail.
        if (avail < 0 && !Recover_(static_cast<int>(avail)))
            hasClock_ = false;
        else if (avail < 0)
            continue;
        // DevicePacer answers this by pacing on the steady clock from then on, and does not ask
        // for room again.
        if (!hasClock_) {
            room.kind = Room::Kind::NoClock;
            return room;
        }
        const auto frames = static_cast<uint32_t>(avail);
        // Until a whole buffer has been written since the start or recovery, room only means that
        // the device is still being filled.
        const bool filled = written_ >= bufferFrames_;
        if (filled && RanDry(frames, bufferFrames_, room.time, drainsAt_, playing_) &&
            snd_pcm_state(handle_) == SND_PCM_STATE_RUNNING) {
            // One dry spell may be seen on several passes but is counted once, until a pass finds
            // the device no longer dry.
            if (!foundEmpty_)
                RecordUnderrun_();
            foundEmpty_ = true;
            restarted_ = true;
        } else {
            foundEmpty_ = false;
        }
        if (frames >= periodFrames_) {
            // Room in a filled device was made by playing: from the write that takes
            // it on, the device's delay tells when it drains.
            playing_ = playing_ || filled;
            room.frames = frames;
            room.waited = waited;
            room.restarted = restarted_;
            // Each restart is told once, so that the pacer restarts its line once for it.
            restarted_ = false;
            return room;
        }
        lock.unlock();
        waited = true;
        if (!Poll_(true)) {
            room.kind = Room::Kind::Woken;
            return room;
        }
    }
}

Result AlsaBackend::Write(const int16_t* frames, uint32_t count)
{
    if (handle_ == nullptr)
        return -ENODEV;
    while (count > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(handle_, frames, count);
        if (written >= 0) {
            // The pointer moves by samples, the count by frames: 100 of 441 stereo frames taken
            // means 200 samples on and 341 frames left.
            frames += static_cast<uint32_t>(written) * channels_;
            count -= static_cast<uint32_t>(written);
            written_ += static_cast<uint64_t>(written);
            continue;
        }
        const int error = static_cast<int>(written);
        if (error == -EAGAIN) {
            // Wake-ups stay for the next wait for room.
            Poll_(false);
            continue;
        }
        // After a recovery the loop goes on with the frames not yet taken, so the rest of this
        // call is still written.
        if ((error != -EPIPE && error != -ESTRPIPE) || !Recover_(error))
            return error;
    }
    snd_pcm_sframes_t delay = 0;
    const bool delayKnown = snd_pcm_delay(handle_, &delay) == 0;
    const snd_pcm_sframes_t avail = snd_pcm_avail(handle_);
    // If the delay cannot be read, the drain time of the previous write stands.
    if (delayKnown)
        drainsAt_ = DrainsAt(Now(), delay, avail, bufferFrames_, rate_);
    // A device that still has room for its whole buffer right after a write
    // plays nothing at a pace of its own (ALSA's null device).
    if (!clockChecked_ && written_ >= bufferFrames_) {
        clockChecked_ = true;
        // With a buffer of 1764, room for 1764 means no clock and room for 1763 means one. A
        // failed query proves nothing, so the clock is then assumed.
        hasClock_ = avail < 0 || static_cast<uint32_t>(avail) < bufferFrames_;
    }
    return 0;
}

Result AlsaBackend::Close()
{
    std::lock_guard<std::mutex> lock(pcmMutex_);
    if (handle_ == nullptr)
        return 0;
    const int result = snd_pcm_close(handle_);
    // Cleared even when closing failed. From here on Configure, Start, Stop and Write give
    // -ENODEV, WaitForRoom returns as woken, and a second Close gives 0.
    handle_ = nullptr;
    return result;
}

}  // namespace pcm
