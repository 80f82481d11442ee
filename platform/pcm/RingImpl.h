#pragma once

#include "Source.h"

#include "pcm/Format.h"
#include "pcm/Notification.h"
#include "pcm/Result.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pcm {

class Engine;

// The state of a ring: its bytes in our memory, the play cursor, the
// notifications, the volume and the ranges handed out by Lock. A locked range
// is a copy that reaches the ring at Unlock, so the consumer never reads
// memory that a producer is writing.
class RingImpl final : public Source {
public:
    RingImpl(std::shared_ptr<Engine> engine, uint32_t bytes, const Format& format);
    ~RingImpl() override;

    uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }

    Result Play();
    Result Stop();
    Result SetPosition(uint32_t bytes);
    Result Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2);
    Result Unlock(void* part1, uint32_t written);
    Result GetPlayCursor(uint32_t* bytes);
    Result SetNotifications(const std::vector<Notification>& notifications);
    Result SetVolume(int32_t hundredthsDb);

    bool Running() const override { return playing_; }
    bool HasStale(uint32_t frames) const override;
    void Produce(int16_t* dst, uint32_t frames, std::optional<int64_t> startTime) override;

private:
    struct LockedRange {
        uint32_t offset;
        uint32_t bytes;
        std::vector<uint8_t> copy;
    };

    bool Overlaps_(uint32_t offset, uint32_t bytes) const;
    uint32_t Distance_(uint32_t from, uint32_t to) const;

    std::shared_ptr<Engine> engine_;
    Format format_;
    std::vector<uint8_t> data_;
    std::vector<bool> stale_;
    uint32_t cursor_ = 0;
    bool playing_ = false;
    int32_t level_ = 0;
    std::vector<Notification> notifications_;
    std::vector<LockedRange> locked_;
    std::vector<std::vector<uint8_t>> spareCopies_;
};

}  // namespace pcm
