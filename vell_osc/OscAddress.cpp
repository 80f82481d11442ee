#include "vell_osc/OscAddress.h"

#include <cstring>
#include <stdexcept>

namespace vell::osc {

namespace {

constexpr char kPrefix[] = "/vell/";
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;

} // namespace

OscAddressParts ParseOscAddress(const std::string& address)
{
    if (address.size() < kPrefixLength)
        throw std::runtime_error("OSC command is too short for processing.");
    if (address.compare(0, kPrefixLength, kPrefix) != 0)
        throw std::runtime_error("OSC commands to VELL software must start with /vell/");

    OscAddressParts parts;
    const std::vector<std::string> words = SplitOscAddress(address);
    // words[0] is the empty text before the first slash, words[1] "vell".
    std::size_t i = 2;
    while (i < words.size()) {
        if (i + 1 == words.size()) {
            parts.command = words[i];
            break;
        }
        const std::string& keyword = words[i];
        const std::string& value = words[i + 1];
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
            throw std::runtime_error("Unknown OSC command part: " + keyword);
        }
        i += 2;
    }
    return parts;
}

std::vector<std::string> SplitOscAddress(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (text.empty() || text.back() != '/')
        parts.push_back(part);
    return parts;
}

std::string SanitizeOscName(const std::string& name)
{
    static constexpr char kReserved[] = " #*,/?[]{}";
    std::string result = name;
    for (char& c : result) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte != 0 && std::strchr(kReserved, c)))
            c = '_';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

} // namespace vell::osc
