#pragma once

namespace pcm {

// Routes alsa-lib's own messages to our console log instead of standard error.
// One process-wide hook, installed by whichever part opens ALSA first.
void InstallAlsaLogHandler();

}  // namespace pcm
