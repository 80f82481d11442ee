/*
 * Parks at most once per call; woken before the period's end, it returns nothing.
 */
#include "ManualPacer.h"

namespace pcm {

std::optional<int64_t> ManualPacer::AwaitPeriod(int64_t, int64_t end)
{
    if (clock_.Now() < end)
        parker_->Park(end);
    if (clock_.Now() < end)
        return std::nullopt;
    return end;
}

}  // namespace pcm
