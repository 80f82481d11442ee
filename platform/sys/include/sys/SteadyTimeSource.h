#pragma once

#include "sys/TimeSource.h"

namespace sys {

// Real time: std::chrono::steady_clock in nanoseconds since its epoch.
class SteadyTimeSource final : public TimeSource {
public:
    static SteadyTimeSource& Instance();

    int64_t Now() const override;
    std::unique_ptr<Parker> CreateParker() override;
};

}  // namespace sys
