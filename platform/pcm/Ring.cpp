/*
 * Passes each call on a ring straight to the RingImpl it was given, which does the argument checks
 * and the locking against the device's consumer.
 */
#include "pcm/Ring.h"

#include "RingImpl.h"

namespace pcm {

Ring::Ring(std::unique_ptr<RingImpl> impl) : impl_(std::move(impl)) {}
// Defined here, where RingImpl is a complete type, because deleting it through the smart pointer
// needs its full definition.
Ring::~Ring() = default;

uint32_t Ring::Size() const
{
    return impl_->Size();
}

Result Ring::Play()
{
    return impl_->Play();
}

Result Ring::Stop()
{
    return impl_->Stop();
}

Result Ring::SetPosition(uint32_t bytes)
{
    return impl_->SetPosition(bytes);
}

Result Ring::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2)
{
    return impl_->Lock(offset, bytes, part1, bytes1, part2, bytes2);
}

Result Ring::Unlock(void* part1, uint32_t written)
{
    return impl_->Unlock(part1, written);
}

Result Ring::GetPlayCursor(uint32_t* bytes)
{
    return impl_->GetPlayCursor(bytes);
}

Result Ring::SetNotifications(const std::vector<Notification>& notifications)
{
    return impl_->SetNotifications(notifications);
}

Result Ring::SetVolume(int32_t hundredthsDb)
{
    return impl_->SetVolume(hundredthsDb);
}

}  // namespace pcm
