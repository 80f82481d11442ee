/*
 * Holds an index text with a start and an end, and prints them in single quotes without escaping,
 * so the output is for reading, not for a JSON parser.
 */
#include "sfx/SongInterval.h"

#include <utility>

namespace vell::audio {

SongInterval::SongInterval(std::string index, unsigned start, unsigned end)
    : index_(std::move(index)), start_(start), end_(end)
{
}

std::ostream& operator<<(std::ostream& out, const SongInterval& interval)
{
    return out << "{ 'index': '" << interval.index() << "', 'start': " << interval.start()
               << ", 'end': " << interval.end() << " }";
}

} // namespace vell::audio
