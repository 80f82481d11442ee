/*
 * Supplies steady-clock time in nanoseconds, and parkers whose deadlines count on that same scale.
 */
#include "sys/SteadyTimeSource.h"

#include "SteadyParker.h"

#include <chrono>

namespace sys {

SteadyTimeSource& SteadyTimeSource::Instance()
{
    // Built on the first call; the language guarantees one initialisation even with several
    // threads.
    static SteadyTimeSource instance;
    return instance;
}

int64_t SteadyTimeSource::Now() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::unique_ptr<Parker> SteadyTimeSource::CreateParker()
{
    return std::make_unique<SteadyParker>();
}

}  // namespace sys
