/*
 * Connects a renderer to an engine: Start and Stop flip a flag under the engine's lock, and the
 * consumer thread reads it there before calling Produce.
 */
#pragma once

#include "Source.h"

#include "pcm/RenderSource.h"
#include "pcm/Result.h"

#include <memory>

namespace pcm {

class Engine;

// A source that asks its RenderSource for every period while started.
class PullStreamImpl final : public Source {
public:
    PullStreamImpl(std::shared_ptr<Engine> engine, RenderSource& source, uint32_t channels);
    ~PullStreamImpl() override;

    Result Start();
    Result Stop();
    void Wake();

    bool Running() const override { return started_; }
    bool Resting() override { return started_ && source_.Resting(); }
    void Produce(int16_t* dst, uint32_t frames, std::optional<int64_t> startTime) override;

private:
    std::shared_ptr<Engine> engine_;
    // Not owned, so the renderer must outlive this stream.
    RenderSource& source_;
    uint32_t channels_;
    bool started_ = false;
};

}  // namespace pcm
