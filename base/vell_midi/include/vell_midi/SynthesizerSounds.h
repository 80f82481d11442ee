#pragma once

#include <chrono>

namespace vell_midi {

// Waits until every built-in synthesizer open now has its sound font, or knows it has
// none, and its sound device sounds what it renders: a device that sets its own pace has
// played a tenth of a second of it (a sound server plays a new stream, or one on a sink
// it resumes, only some time after the stream starts, and until then nobody knows when a
// note is heard). For a tool that plays live as soon as it has opened a show, as a play
// in the program starts from a device long since sounding. False when atMost passed first.
bool WaitUntilSynthesizersSound(std::chrono::milliseconds atMost);

}  // namespace vell_midi
