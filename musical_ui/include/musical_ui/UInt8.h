#pragma once

#include <cstdint>

// The attacca state as signals and slots carry it; connections name it "UInt8".
using UInt8 = uint8_t;
