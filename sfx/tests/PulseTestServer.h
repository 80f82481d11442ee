#pragma once

#include "PulseNullSink.h"

namespace sfx_test {

// The program's own sound server, started in main before anything of Qt
// Multimedia runs; its null sink is the default output.
const pcm_test::PulseNullSink& TestServer();

} // namespace sfx_test
