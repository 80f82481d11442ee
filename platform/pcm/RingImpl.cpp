/*
 * Keeps a circular byte buffer that producers fill through Lock and Unlock and the device's
 * consumer drains through Produce. The public calls that touch shared state take the engine's
 * mutex and refuse with -ENODEV once the engine is closed. HasStale and Produce take no lock,
 * because their caller already holds that mutex. It is not recursive, so the engine methods called
 * from here while it is held must not take it again.
 */
#include "RingImpl.h"

#include "Engine.h"
#include "Gain.h"

#include "sys/WaitSet.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pcm {

using Operation = VirtualOptions::Operation;

// A new ring holds zeros, and no byte counts as stale until Produce has passed over it.
RingImpl::RingImpl(std::shared_ptr<Engine> engine, uint32_t bytes, const Format& format)
    : engine_(std::move(engine)), format_(format), data_(bytes, 0), stale_(bytes, false)
{
}

RingImpl::~RingImpl()
{
    // The shared pointer keeps the engine alive for this call, and the ring's members are still
    // whole while it runs.
    engine_->Detach(*this);
}

// Bytes forward from one offset to another, round the end if needed: with a size of 100, from 90
// to 10 is 20. Equal offsets give 0, not a full turn.
uint32_t RingImpl::Distance_(uint32_t from, uint32_t to) const
{
    return to >= from ? to - from : Size() - from + to;
}

Result RingImpl::Play()
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (engine_->Closed())
        return -ENODEV;
    if (const Result fault = engine_->Check(Operation::Play))
        return fault;
    // Playing an already running ring succeeds without telling the engine again.
    if (!playing_) {
        playing_ = true;
        engine_->Started();
    }
    return 0;
}

Result RingImpl::Stop()
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (engine_->Closed())
        return -ENODEV;
    if (const Result fault = engine_->Check(Operation::Stop))
        return fault;
    // The cursor stays where it is, so a later Play goes on from there.
    if (playing_) {
        playing_ = false;
        engine_->Changed();
    }
    return 0;
}

Result RingImpl::SetPosition(uint32_t bytes)
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (engine_->Closed())
        return -ENODEV;
    if (const Result fault = engine_->Check(Operation::SetPosition))
        return fault;
    if (bytes >= Size())
        return -EINVAL;
    // Rounded down to a whole frame, so that channels do not swap: with 4-byte frames, 10 becomes
    // 8.
    cursor_ = bytes - bytes % format_.BytesPerFrame();
    return 0;
}

// Two circular ranges overlap when either one starts inside the other. With a size of 100 and 20
// bytes locked at 90, offset 5 lies 15 bytes in and is refused.
bool RingImpl::Overlaps_(uint32_t offset, uint32_t bytes) const
{
    return std::any_of(locked_.begin(), locked_.end(), [&](const LockedRange& range) {
        return Distance_(range.offset, offset) < range.bytes || Distance_(offset, range.offset) < bytes;
    });
}

Result RingImpl::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                      uint32_t* bytes2)
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (engine_->Closed())
        return -ENODEV;
    if (const Result fault = engine_->Check(Operation::Lock))
        return fault;
    if (part1 == nullptr || bytes1 == nullptr || part2 == nullptr || bytes2 == nullptr || offset >= Size() ||
        bytes == 0 || bytes > Size())
        return -EINVAL;
    if (Overlaps_(offset, bytes))
        return -EBUSY;
    // Buffers given back by Unlock are used again, which spares allocations while the consumer may
    // be waiting for the mutex.
    std::vector<uint8_t> copy;
    if (!spareCopies_.empty()) {
        copy = std::move(spareCopies_.back());
        spareCopies_.pop_back();
    }
    copy.resize(bytes);
    // A range past the end comes in two parts: 30 bytes at 90 in a ring of 100 give 10 and 20. The
    // copy starts with the ring's present bytes because Unlock writes all of it back, including
    // what the producer left alone.
    const uint32_t first = std::min(bytes, Size() - offset);
    std::memcpy(copy.data(), data_.data() + offset, first);
    std::memcpy(copy.data() + first, data_.data(), bytes - first);
    *part1 = copy.data();
    *bytes1 = first;
    *part2 = bytes > first ? copy.data() + first : nullptr;
    *bytes2 = bytes - first;
    // Moving a vector hands over its storage, so the pointers just given out stay valid, also when
    // locked_ later grows or shrinks.
    locked_.push_back(LockedRange{offset, bytes, std::move(copy)});
    return 0;
}

Result RingImpl::Unlock(void* part1, uint32_t written)
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (engine_->Closed())
        return -ENODEV;
    if (const Result fault = engine_->Check(Operation::Unlock))
        return fault;
    // The pointer identifies the lock, so it must be the part1 that Lock returned; null matches
    // nothing, as no locked range is empty.
    const auto range = std::find_if(locked_.begin(), locked_.end(),
                                    [&](const LockedRange& r) { return r.copy.data() == part1; });
    if (range == locked_.end() || written > range->bytes)
        return -EINVAL;
    // Everything in the locked range arrives, as with memory written in place;
    // the count written only has to fit.
    const uint32_t first = std::min(range->bytes, Size() - range->offset);
    std::memcpy(data_.data() + range->offset, range->copy.data(), first);
    std::memcpy(data_.data(), range->copy.data() + first, range->bytes - first);
    for (uint32_t i = 0; i < range->bytes; ++i)
        stale_[(range->offset + i) % Size()] = false;
    // The buffer has to be moved out before erase destroys its range.
    spareCopies_.push_back(std::move(range->copy));
    locked_.erase(range);
    engine_->ProducerWrote();
    return 0;
}

Result RingImpl::GetPlayCursor(uint32_t* bytes)
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (engine_->Closed())
        return -ENODEV;
    if (const Result fault = engine_->Check(Operation::GetPlayCursor))
        return fault;
    if (bytes == nullptr)
        return -EINVAL;
    *bytes = cursor_;
    return 0;
}

Result RingImpl::SetNotifications(const std::vector<Notification>& notifications)
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (engine_->Closed())
        return -ENODEV;
    if (const Result fault = engine_->Check(Operation::SetNotifications))
        return fault;
    if (playing_)
        return -EBUSY;
    // All entries are checked before the old list is replaced, so a bad one changes nothing. An
    // empty list removes all notifications.
    for (const Notification& n : notifications) {
        if (n.offset >= Size() || n.set == nullptr || n.index >= n.set->Size())
            return -EINVAL;
    }
    notifications_ = notifications;
    return 0;
}

Result RingImpl::SetVolume(int32_t hundredthsDb)
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (engine_->Closed())
        return -ENODEV;
    if (hundredthsDb < kMinimumLevel || hundredthsDb > kMaximumLevel)
        return -EINVAL;
    // Produce applies the level to what it copies out, so a change takes effect with the next
    // frames produced.
    level_ = hundredthsDb;
    return 0;
}

bool RingImpl::HasStale(uint32_t frames) const
{
    const uint32_t bytes = frames * format_.BytesPerFrame();
    for (uint32_t i = 0; i < bytes; ++i) {
        if (stale_[(cursor_ + i) % Size()])
            return true;
    }
    return false;
}

void RingImpl::Produce(int16_t* dst, uint32_t frames, std::optional<int64_t>)
{
    const uint32_t bytes = frames * format_.BytesPerFrame();
    auto* out = reinterpret_cast<uint8_t*>(dst);
    // Each pass copies up to the end of the ring at most; a request longer than the ring goes
    // round again.
    for (uint32_t done = 0; done < bytes;) {
        const uint32_t position = (cursor_ + done) % Size();
        const uint32_t chunk = std::min(bytes - done, Size() - position);
        std::memcpy(out + done, data_.data() + position, chunk);
        // The played bytes stay in the ring and are heard again next time round unless Unlock
        // replaces them; the marks let HasStale tell.
        std::fill(stale_.begin() + position, stale_.begin() + position + chunk, true);
        done += chunk;
    }
    ApplyLevel(dst, static_cast<size_t>(frames) * format_.channels, level_);
    // Must run before the cursor moves. With a size of 100, the cursor at 90 and 20 bytes, offsets
    // 90 to 99 and 0 to 9 are signalled, while 10 waits for the next call.
    for (const Notification& n : notifications_) {
        if (Distance_(cursor_, n.offset) < bytes)
            n.set->Set(n.index);
    }
    cursor_ = (cursor_ + bytes) % Size();
}

}  // namespace pcm
