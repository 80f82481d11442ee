#pragma once

#include "Backend.h"
#include "VirtualState.h"
#include "WavWriter.h"

#include <memory>

namespace pcm {

// A device without hardware: counts what it consumes and records it when a
// capture file is configured.
class VirtualBackend final : public Backend {
public:
    // state is null for the bare "virtual" device, which keeps no statistics.
    explicit VirtualBackend(std::shared_ptr<VirtualState> state) : state_(std::move(state)) {}
    ~VirtualBackend() override;

    Result Configure(const Format& format) override;
    Result Start() override { return 0; }
    Result Stop() override { return 0; }
    Result Write(const int16_t* frames, uint32_t count) override;
    Result Close() override;
    void ReportUnderrun() override;

private:
    std::shared_ptr<VirtualState> state_;
    WavWriter capture_;
    bool closed_ = false;
};

}  // namespace pcm
