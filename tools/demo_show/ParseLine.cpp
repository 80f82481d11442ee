/*
 * Turns the text of a tune into notes with absolute ticks. ParseLine splits it into bars at '|'
 * and into tokens at white space, ParseToken decodes one token, and SongBars says where each bar
 * starts and must end.
 */
#include "ParseLine.h"

#include <sstream>
#include <stdexcept>

namespace demo_show {
namespace {

WrittenNote ParseToken(const std::string& token, uint32_t ticksPerQuarter)
{
    WrittenNote note;
    size_t at = 0;
    auto fail = [&token]() -> WrittenNote { throw std::logic_error("cannot read the note \"" + token + "\""); };
    if (token.empty())
        return fail();
    if (token[0] == 'r') {
        note.rest = true;
        at = 1;
    } else {
        static const std::string kLetters = "CDEFGAB";
        const size_t letter = kLetters.find(token[0]);
        if (letter == std::string::npos)
            return fail();
        at = 1;
        if (at < token.size() && token[at] == '#') {
            note.alter = 1;
            ++at;
        }
        if (at >= token.size() || token[at] < '0' || token[at] > '9')
            return fail();
        // Counts staff steps, seven to an octave, without the sharp: F#5 gives 5 * 7 + 3 = 38 with
        // alter 1.
        note.step = (token[at] - '0') * 7 + static_cast<int>(letter);
        ++at;
    }
    if (at >= token.size())
        return fail();
    static const std::string kValues = "whqe";
    const size_t value = kValues.find(token[at]);
    if (value == std::string::npos)
        return fail();
    // The position in "whqe" becomes 1, 2, 4 or 8, the fraction of a whole note. With 480 ticks to
    // a quarter, 'q' gives 1920 / 4 = 480, and a dot makes it 720.
    note.value = 1 << value;
    note.ticks = ticksPerQuarter * 4 / static_cast<uint32_t>(note.value);
    ++at;
    if (at < token.size() && token[at] == '.') {
        note.dotted = true;
        note.ticks += note.ticks / 2;
        ++at;
    }
    // Anything left over, such as a second dot, makes the token unreadable.
    if (at != token.size())
        return fail();
    return note;
}

} // namespace

std::vector<WrittenNote> ParseLine(const std::string& text, const SongBars& bars)
{
    std::vector<WrittenNote> notes;
    std::istringstream barTexts(text);
    std::string barText;
    int bar = 0;
    while (std::getline(barTexts, barText, '|')) {
        if (++bar > bars.Count())
            throw std::logic_error("the tune has more than " + std::to_string(bars.Count()) + " bars");
        uint32_t tick = bars.Start(bar);
        std::istringstream tokens(barText);
        std::string token;
        while (tokens >> token) {
            WrittenNote note = ParseToken(token, bars.TicksPerQuarter());
            note.tick = tick;
            note.bar = bar;
            tick += note.ticks;
            notes.push_back(note);
        }
        // Comparing with the start of the next bar catches both short and overfull bars.
        if (tick != bars.Start(bar + 1))
            throw std::logic_error("bar " + std::to_string(bar) + " of the tune does not fill its meter");
    }
    // Catches missing bars, and an empty text as well, which yields no bar at all.
    if (bar != bars.Count())
        throw std::logic_error("the tune has " + std::to_string(bar) + " bars, not " + std::to_string(bars.Count()));
    return notes;
}

} // namespace demo_show
