#pragma once

#include <string>
#include <vector>

namespace demo_show {

// A chord symbol such as "C", "F#m" or "G7" and the pitch classes it sounds.
class Chord {
public:
    // A symbol it cannot read throws std::logic_error.
    explicit Chord(const std::string& symbol);

    const std::string& Symbol() const { return symbol_; }
    // 0 for C to 11 for B.
    int Root() const { return pitchClasses_.front(); }
    // The root first.
    const std::vector<int>& PitchClasses() const { return pitchClasses_; }

private:
    std::string symbol_;
    std::vector<int> pitchClasses_;
};

// The chords of a bar written as "Am D": each takes an equal share of the bar.
std::vector<Chord> ChordsOfBar(const std::string& text);

} // namespace demo_show
