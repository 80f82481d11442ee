/*
 * Reads chord symbols into pitch classes from 0 to 11, and splits a bar's text at white space into
 * such chords. Text that cannot be read, or a bar without chords, throws std::logic_error.
 */
#include "Chord.h"

#include <sstream>
#include <stdexcept>

namespace demo_show {

Chord::Chord(const std::string& symbol) : symbol_(symbol)
{
    static const std::string kLetters = "CDEFGAB";
    static constexpr int kSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
    const size_t letter = symbol.empty() ? std::string::npos : kLetters.find(symbol[0]);
    if (letter == std::string::npos)
        throw std::logic_error("cannot read the chord \"" + symbol + "\"");
    int root = kSemitones[letter];
    std::string quality = symbol.substr(1);
    // Only a sharp is accepted after the letter; a flat is left in the quality and rejected below.
    if (!quality.empty() && quality[0] == '#') {
        root = (root + 1) % 12;
        quality.erase(0, 1);
    }
    std::vector<int> intervals;
    if (quality.empty())
        intervals = {0, 4, 7};
    else if (quality == "m")
        intervals = {0, 3, 7};
    else if (quality == "7")
        intervals = {0, 4, 7, 10};
    else
        throw std::logic_error("cannot read the chord \"" + symbol + "\"");
    // The interval 0 comes first, which Root() relies on. F#m has root 6 and gives 6, 9, 1.
    for (int interval : intervals)
        pitchClasses_.push_back((root + interval) % 12);
}

std::vector<Chord> ChordsOfBar(const std::string& text)
{
    std::vector<Chord> chords;
    std::istringstream symbols(text);
    std::string symbol;
    while (symbols >> symbol)
        chords.emplace_back(symbol);
    if (chords.empty())
        throw std::logic_error("a bar without a chord");
    return chords;
}

} // namespace demo_show
