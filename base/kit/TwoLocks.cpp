#include "kit/TwoLocks.h"

namespace kit {

TwoLocks::TwoLocks(std::recursive_mutex& first, std::recursive_mutex& second)
    : first_(first, std::defer_lock), second_(second, std::defer_lock)
{
    std::lock(first_, second_);
}

} // namespace kit
