#pragma once

namespace pcm {

// Routes alsa-lib's own messages through our own handler, which writes each distinct
// one once, as one line on standard error (a diagnostic, never mixed with results).
// One process-wide hook, installed by whichever part opens ALSA first.
void InstallAlsaLogHandler();

}  // namespace pcm
