#include "UnderrunCounter.h"

#include "vell_core/VellLogException.h"

namespace pcm {
namespace {

// Underruns closer together than this belong to one burst.
constexpr int64_t kBurstGap = 1000000000;

}  // namespace

void UnderrunCounter::Record(int64_t now, uint64_t frames)
{
    bool newBurst = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++underruns_.count;
        underruns_.frames += frames;
        newBurst = !last_ || now - *last_ >= kBurstGap;
        if (newBurst)
            ++underruns_.bursts;
        last_ = now;
    }
    if (newBurst)
        VellLogException("Sound output \"" + deviceId_ + "\" ran out of sound (underrun); playback goes on", __FILE__,
                         __LINE__);
}

Underruns UnderrunCounter::Get() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return underruns_;
}

}  // namespace pcm
