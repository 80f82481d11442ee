/*
 * Forwards each call to the implementation, whose full type the defaulted destructor needs here.
 */
#include "pcm/PullStream.h"

#include "PullStreamImpl.h"

namespace pcm {

PullStream::PullStream(std::unique_ptr<PullStreamImpl> impl) : impl_(std::move(impl)) {}
PullStream::~PullStream() = default;

Result PullStream::Start()
{
    return impl_->Start();
}

Result PullStream::Stop()
{
    return impl_->Stop();
}

void PullStream::Wake()
{
    impl_->Wake();
}

}  // namespace pcm
