/*
 * Totals underruns under a mutex and logs the first of each burst that occurs while the device is
 * sounding.
 */
#include "UnderrunCounter.h"

#include "vell_core/VellLogException.h"

namespace pcm {
namespace {

// Underruns closer together than this belong to one burst.
constexpr int64_t kBurstGap = 1000000000;

}  // namespace

void UnderrunCounter::Record(int64_t now, uint64_t frames)
{
    bool newHeardBurst = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++underruns_.count;
        underruns_.frames += frames;
        // The gap is measured from the previous underrun, not the burst's start: underruns at 0,
        // 0.9 and 1.8 seconds make one burst.
        if (!last_ || now - *last_ >= kBurstGap)
            ++underruns_.bursts;
        last_ = now;
        if (sounding_) {
            newHeardBurst = !lastHeard_ || now - *lastHeard_ >= kBurstGap;
            lastHeard_ = now;
        }
    }
    // Logged after the mutex is released, so that readers do not wait for the log.
    if (newHeardBurst)
        VellLogException("Sound output \"" + deviceId_ + "\" ran out of sound (underrun); playback goes on", __FILE__,
                         __LINE__);
}

void UnderrunCounter::SetSounding(bool sounding)
{
    std::lock_guard<std::mutex> lock(mutex_);
    sounding_ = sounding;
}

Underruns UnderrunCounter::Get() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return underruns_;
}

}  // namespace pcm
