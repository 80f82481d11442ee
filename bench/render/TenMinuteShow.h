#pragma once

#include <string>

namespace bench {

// Writes into folder a show of one song, "1", ten minutes of an eight-track arrangement at
// 120 quarter notes a minute (piano, strings, bass, guitar, lead, brass, choir and drums,
// each on the channel of its track id), with its change log; returns the path of the
// song's Standard MIDI File, whose conductor track carries the same tempo.
std::string WriteTenMinuteShow(const std::string& folder);

} // namespace bench
