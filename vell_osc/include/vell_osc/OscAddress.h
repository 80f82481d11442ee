#pragma once

#include <string>
#include <vector>

namespace vell::osc {

// An address under /vell/ taken apart: the optional show, song and target (an event id
// or a sound-effect name) and the command word, each empty unless the address sets it.
struct OscAddressParts {
    std::string show;
    std::string song;
    std::string target;
    std::string command;
    bool isEvent = false;
    bool isSfx = false;
};

// /vell/[show/<name>/][song/<number>/][event/<id>/|sfx/<name>/]<command>, the keywords
// in any order, compared with case. Throws std::runtime_error for an address that is
// too short, lacks the prefix or has another word where a keyword stands.
OscAddressParts ParseOscAddress(const std::string& address);
// The parts between slashes: a leading slash gives an empty first part, two adjacent
// slashes an empty part between them, a trailing slash no part.
std::vector<std::string> SplitOscAddress(const std::string& text);
// The name as it may stand in an address part, byte for byte: ASCII capitals to lower
// case; bytes from 0x80 and the characters OSC reserves (space # * , / ? [ ] { }) to '_'.
std::string SanitizeOscName(const std::string& name);

} // namespace vell::osc
