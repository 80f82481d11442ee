/*
 * Keeps one process-wide version target and answers which of the targets 1 and 2 is to be ignored:
 * the opposite one.
 */
#include "vell_core/CaesuraVersionTarget.h"

#include <atomic>

namespace CL {
namespace {

std::atomic<uint32_t> versionTarget{0};

} // namespace

void SetCaesuraVersionTarget(uint32_t target)
{
    versionTarget.store(target);
}

uint32_t GetCaesuraIgnoredVersionTarget()
{
    switch (versionTarget.load()) {
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        // Any other setting, the initial 0 included, ignores neither 1 nor 2.
        return 0xFFFFFFFF;
    }
}

} // namespace CL
