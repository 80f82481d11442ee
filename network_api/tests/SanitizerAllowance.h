#pragma once

// The sanitizer builds run several times slower (the thread sanitizer's transfers up to
// thirty times on a busy machine), and the address sanitizer keeps freed blocks in a
// quarantine of 256 MB: a limit on this program's own time or memory is widened by these
// there, and holds as it stands in the plain build, which checks it.
namespace sanitizer_allowance {

// kWaitFactor is for a time a test waits out in full (a stall, pieces trickled a set time
// apart, a guard against a transfer that never ends), where kTimeFactor would make it
// minutes long: enough for a loaded machine's pauses to stay apart from the waits themselves.
#if defined(__SANITIZE_THREAD__)
constexpr double kTimeFactor = 30.0;
constexpr int kWaitFactor = 4;
#elif defined(__SANITIZE_ADDRESS__)
constexpr double kTimeFactor = 3.0;
constexpr int kWaitFactor = 2;
#else
constexpr double kTimeFactor = 1.0;
constexpr int kWaitFactor = 1;
#endif

#if defined(__SANITIZE_ADDRESS__)
constexpr long kQuarantineKiB = 256 * 1024;
#else
constexpr long kQuarantineKiB = 0;
#endif

} // namespace sanitizer_allowance
