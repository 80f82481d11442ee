#pragma once

#include "SongBars.h"
#include "WrittenNote.h"

#include <string>
#include <vector>

namespace demo_show {

// Reads a tune written as in DemoSong::melody and places it in the song's bars.
// A token it cannot read, or bars that do not fill their meter exactly, throw
// std::logic_error: the songs are fixed, so that is a slip in writing them down.
std::vector<WrittenNote> ParseLine(const std::string& text, const SongBars& bars);

} // namespace demo_show
