#pragma once

namespace vell::audio {

// Declares every type that sound-effect requests carry across threads to Qt's
// meta-type system, so that queued connections can copy them. Safe to call often.
void RegisterSfxMetaTypes();

} // namespace vell::audio
