#pragma once

#include "sfx/SfxPlayerControllerImpl.h"

#include "WaitFor.h"

#include <cstdint>
#include <stdexcept>

namespace sfx_test {

// No run may outlive a test: the sound server goes first at exit. The stop is asked
// again until every player handed out so far is done.
inline void StopEveryRun(vell::audio::SfxPlayerControllerImpl& controller)
{
    const uint64_t last = vell::audio::SfxPlayerControllerImpl::NewPlayerId();
    WaitFor([&] {
        controller.stop(true);
        for (uint64_t id = 1; id < last; ++id) {
            try {
                if (!controller.Done(id))
                    return false;
            } catch (const std::out_of_range&) {
            }
        }
        return true;
    });
}

} // namespace sfx_test
