/*
 * Holds one process-wide byte in an atomic, so threads share it without a lock.
 */
#include "sfx/SfxScrambleKey.h"

#include <atomic>

namespace vell::audio {
namespace {

std::atomic<uint8_t> key{0x5C};

} // namespace

void SetSfxScrambleKey(uint8_t value)
{
    key.store(value);
}

uint8_t GetSfxScrambleKey()
{
    return key.load();
}

} // namespace vell::audio
