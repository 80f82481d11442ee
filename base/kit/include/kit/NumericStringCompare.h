#pragma once

#include <string>

namespace kit {

// Orders texts with embedded numbers by value: "2" before "10", "1a" before "2A".
// Runs of ASCII digits compare by numeric value at any length; other bytes compare
// as unsigned char; a text that runs out first sorts first. Texts that this finds
// equal ("01" and "1") are ordered by plain byte order, so two distinct keys never
// merge into one map entry.
struct NumericStringCompare {
    bool operator()(const std::string& a, const std::string& b) const;
};

} // namespace kit
