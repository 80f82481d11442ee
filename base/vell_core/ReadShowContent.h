#pragma once

#include "vell_core/ShowData.h"

#include <string>

namespace vell_core_detail {

// What a show-data file holds: the show's name and its songs.
struct ShowContent {
    std::string showName;
    vell_midi::ShowData::Songs songs;
};

// Reads a show-data file, checked whole, with the MIDI files it names relative to its
// folder. With setAside, the written bars and beats are taken as the parser goes (see
// ShowDataDocument), any text of another shape is refused with a std::runtime_error
// that names no fault, and too many of them with a ShowDataRefusal that does; without
// it, the whole text is read as a tree. A refusal that names its fault reads
// "<file name>: <member>: <problem>".
ShowContent ReadShowContent(const std::string& path, bool setAside);

// Whether two song numbers are the same ignoring ASCII case, as song numbers are told apart.
bool SameSongNumber(const std::string& a, const std::string& b);

} // namespace vell_core_detail
