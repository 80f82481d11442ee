#pragma once

#include <cstddef>
#include <cstdint>

namespace sys {
class WaitSet;
}

namespace pcm {

// Flag index of set is set each time the play cursor passes offset.
struct Notification {
    uint32_t offset = 0;
    sys::WaitSet* set = nullptr;
    std::size_t index = 0;
};

}  // namespace pcm
