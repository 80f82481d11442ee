#include "DevicePacer.h"

#include "sys/SteadyTimeSource.h"

#include <algorithm>

namespace pcm {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

int64_t FramesToNanoseconds(int64_t frames, uint32_t rate)
{
    return frames * kNanosecondsPerSecond / rate;
}

}  // namespace

DevicePacer::DevicePacer(PacedDevice& device)
    : device_(device), idle_(sys::SteadyTimeSource::Instance().CreateParker())
{
}

void DevicePacer::Started()
{
    timeline_.reset();
}

void DevicePacer::Wake()
{
    idle_->Unpark();
    device_.Wake();
    if (steady_)
        steady_->Wake();
}

std::optional<int64_t> DevicePacer::AwaitPeriod(int64_t start, int64_t end)
{
    if (steady_)
        return steady_->AwaitPeriod(start, end);
    const PacedDevice::Room room = device_.WaitForRoom();
    switch (room.kind) {
    case PacedDevice::Room::Kind::Woken:
        return std::nullopt;
    case PacedDevice::Room::Kind::NoClock:
        steady_ = std::make_unique<SteadyPacer>(FramesToNanoseconds(device_.BufferFrames() / 2, device_.Rate()));
        return steady_->AwaitPeriod(start, end);
    case PacedDevice::Room::Kind::Ready:
        break;
    }
    if (!timeline_ || room.restarted)
        filling_ = device_.BufferFrames();
    if (!timeline_)
        timeline_.emplace(device_.Rate(), device_.PeriodFrames());
    else if (room.restarted)
        timeline_->Restart();
    // Room for more than a period appeared that much earlier: a late wake-up
    // does not move the line.
    const int64_t extra = static_cast<int64_t>(room.frames) - device_.PeriodFrames();
    const int64_t roomTime = room.time - FramesToNanoseconds(extra, device_.Rate());
    // The periods that fill the device at its start are taken at once; the
    // line starts with the first room the device made by playing, whether
    // this thread waited for it or found it there.
    if (timeline_->Started() || filling_ == 0)
        timeline_->Observe(roomTime);
    else
        unpaced_ = roomTime;
    filling_ -= std::min(filling_, device_.PeriodFrames());
    return end;
}

int64_t DevicePacer::PeriodStart(int64_t start) const
{
    if (steady_ || !timeline_)
        return start;
    // When the room for a period appears, the rest of the buffer is still to be heard before it.
    const int64_t ahead = static_cast<int64_t>(device_.BufferFrames()) - device_.PeriodFrames();
    return (timeline_->Started() ? timeline_->Current() : unpaced_) + FramesToNanoseconds(ahead, device_.Rate());
}

}  // namespace pcm
