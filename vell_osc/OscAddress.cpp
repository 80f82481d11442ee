/*
 * Takes OSC addresses apart and makes names fit to stand in them. ParseOscAddress reads keyword
 * and value pairs after the prefix and throws on a wrong prefix or an unknown keyword.
 * SplitOscAddress cuts text at its slashes without judging the parts.
 */
#include "vell_osc/OscAddress.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace vell::osc {

namespace {

constexpr char kPrefix[] = "/vell/";
// sizeof counts the terminating zero as well, so the length is 6.
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;

} // namespace

OscAddressParts ParseOscAddress(const std::string& address)
{
    if (address.size() < kPrefixLength)
        throw std::runtime_error("OSC command is too short for processing.");
    if (address.compare(0, kPrefixLength, kPrefix) != 0)
        throw std::runtime_error("OSC commands to VELL software must start with /vell/");

    // The parts after "/vell/" one by one, as SplitOscAddress gives them, without copies:
    // two adjacent slashes give an empty part, a trailing slash none.
    const std::string_view rest = std::string_view(address).substr(kPrefixLength);
    std::size_t start = 0;
    const auto more = [&rest, &start] { return start < rest.size(); };
    const auto take = [&rest, &start] {
        const std::size_t slash = std::min(rest.find('/', start), rest.size());
        const std::string_view part = rest.substr(start, slash - start);
        // After the last part start lies one past the end, where substr would throw, so take may
        // be called only when more() is true.
        start = slash + 1;
        return part;
    };

    OscAddressParts parts;
    // In /vell/show/A/song/3/play the pairs set show to A and song to 3, and play, with nothing
    // after it, is the command. An address ending in a value leaves the command empty, and a
    // repeated keyword keeps its last value.
    while (more()) {
        const std::string_view keyword = take();
        if (!more()) {
            parts.command = keyword;
            break;
        }
        const std::string_view value = take();
        if (keyword == "show") {
            parts.show = value;
        } else if (keyword == "song") {
            parts.song = value;
        } else if (keyword == "event") {
            parts.target = value;
            parts.isEvent = true;
        } else if (keyword == "sfx") {
            parts.target = value;
            parts.isSfx = true;
        } else {
            throw std::runtime_error("Unknown OSC command part: " + std::string(keyword));
        }
    }
    return parts;
}

std::vector<std::string> SplitOscAddress(const std::string& text)
{
    std::vector<std::string> parts;
    // There is at most one part more than there are slashes, so the vector never grows again.
    parts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '/')) + 1);
    std::size_t start = 0;
    for (std::size_t slash = text.find('/'); slash != std::string::npos; slash = text.find('/', start)) {
        parts.emplace_back(text, start, slash - start);
        start = slash + 1;
    }
    // "a/b/" gives a and b without an empty third part, while an empty text gives one empty part.
    if (start < text.size() || text.empty())
        parts.emplace_back(text, start);
    return parts;
}

std::string SanitizeOscName(const std::string& name)
{
    static constexpr char kReserved[] = " #*,/?[]{}";
    std::string result = name;
    for (char& c : result) {
        // Plain char may be signed, so the test against 0x80 needs the unsigned value. A zero byte
        // is kept out of strchr, which would match it with the terminator. "Cue #1" becomes
        // "cue__1", and a two-byte UTF-8 letter becomes two underscores.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte != 0 && std::strchr(kReserved, c)))
            c = '_';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

} // namespace vell::osc
