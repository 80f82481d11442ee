#pragma once

#include <cstdint>

// A tick as signals and slots carry it; connections name it "UInt32".
using UInt32 = uint32_t;
