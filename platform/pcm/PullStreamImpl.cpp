#include "PullStreamImpl.h"

#include "Engine.h"

#include "vell_core/VellLogException.h"

#include <algorithm>
#include <cerrno>
#include <exception>

namespace pcm {

PullStreamImpl::PullStreamImpl(std::shared_ptr<Engine> engine, RenderSource& source, uint32_t channels)
    : engine_(std::move(engine)), source_(source), channels_(channels)
{
}

PullStreamImpl::~PullStreamImpl()
{
    engine_->Detach(*this);
}

Result PullStreamImpl::Start()
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (engine_->Closed())
        return -ENODEV;
    if (!started_) {
        started_ = true;
        engine_->Started();
    }
    return 0;
}

Result PullStreamImpl::Stop()
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (engine_->Closed())
        return -ENODEV;
    if (started_) {
        started_ = false;
        engine_->Changed();
    }
    return 0;
}

void PullStreamImpl::Wake()
{
    std::lock_guard<std::mutex> lock(engine_->Mutex());
    if (started_ && !engine_->Closed())
        engine_->Stir();
}

void PullStreamImpl::Produce(int16_t* dst, uint32_t frames, std::optional<int64_t> startTime)
{
    // A renderer places its sounds by the time a period is heard. While nobody knows it
    // (the device fills before it plays), the period is silence and the renderer is not
    // asked: what it placed there would be heard off its time.
    if (startTime) {
        // A failing renderer costs its period, never the consumer thread.
        try {
            source_.Render(dst, frames, *startTime);
            return;
        } catch (const std::exception& e) {
            VellLogException(std::string("Sound output render: ") + e.what(), __FILE__, __LINE__);
        } catch (...) {
            VellLogException("Sound output render: Unknown exception.", __FILE__, __LINE__);
        }
    }
    std::fill(dst, dst + static_cast<size_t>(frames) * channels_, int16_t{0});
}

}  // namespace pcm
