/*
 * Paces periods by the steady clock, parking the consumer until lead nanoseconds before a period's
 * end.
 */
#include "SteadyPacer.h"

#include "sys/SteadyTimeSource.h"

namespace pcm {

SteadyPacer::SteadyPacer(int64_t lead) : lead_(lead), parker_(sys::SteadyTimeSource::Instance().CreateParker()) {}

int64_t SteadyPacer::Now() const
{
    return sys::SteadyTimeSource::Instance().Now();
}

std::optional<int64_t> SteadyPacer::AwaitPeriod(int64_t, int64_t end)
{
    const int64_t due = end - lead_;
    if (Now() < due)
        parker_->Park(due);
    // Still early means that the park was cut short, as Wake does, so no period is handed out.
    if (Now() < due)
        return std::nullopt;
    return end;
}

void SteadyPacer::Idle()
{
    parker_->Park();
}

void SteadyPacer::Wake()
{
    parker_->Unpark();
}

}  // namespace pcm
