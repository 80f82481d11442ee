#pragma once

#include "pcm/Format.h"
#include "pcm/Result.h"
#include "pcm/Underruns.h"

#include <cstdint>

namespace pcm {

// Where a device's consumed periods go. Called on the consumer thread only,
// except Configure and Close, which run while the consumer is idle or gone.
class Backend {
public:
    virtual ~Backend() = default;

    virtual Result Configure(const Format& format) = 0;
    virtual Result Start() = 0;
    virtual Result Stop() = 0;
    virtual Result Write(const int16_t* frames, uint32_t count) = 0;
    virtual Result Close() = 0;

    virtual void ReportUnderrun() {}
    virtual Underruns GetUnderruns() const { return {}; }
    // Whether the source rests (it gives silence until something new reaches it): an
    // underrun then is counted but not reported, since nothing that sounds is lost.
    virtual void SetSourceResting(bool resting) { (void)resting; }

    // How long before it is heard a period is handed on, at most: 0 for a
    // device that takes each period when it is due.
    virtual int64_t RenderLead() const { return 0; }
};

}  // namespace pcm
