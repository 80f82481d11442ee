/*
 * Holds a song number, two unsigned ends and an interval type as plain values; the setters store
 * what they are given without comparing the ends.
 */
#pragma once

#include "sfx/IntervalInterface.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace vell::audio {

// A stretch of one song, both ends included, the song named by its song number.
class SongInterval : public IntervalInterface {
public:
    SongInterval() = default;
    SongInterval(std::string index, unsigned start, unsigned end);
    SongInterval(const SongInterval&) = default;
    SongInterval(SongInterval&&) = default;
    SongInterval& operator=(const SongInterval&) = default;
    SongInterval& operator=(SongInterval&&) = default;

    std::string index() const { return index_; }
    void index(const std::string& index) { index_ = index; }
    unsigned start() const { return start_; }
    void start(unsigned start) { start_ = start; }
    unsigned end() const { return end_; }
    void end(unsigned end) { end_ = end; }
    IntervalType type() const override { return type_; }
    void type(IntervalType type) override { type_ = type; }

private:
    std::string index_;
    // With both ends included, the zeros of a default interval denote the single position 0, not
    // an empty stretch.
    uint32_t start_ = 0;
    uint32_t end_ = 0;
    // Only a starting value: the setter can replace it.
    IntervalType type_ = IntervalType::SONG;
};

std::ostream& operator<<(std::ostream& out, const SongInterval& interval);

} // namespace vell::audio
