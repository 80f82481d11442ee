#pragma once

#include "vell_core/BarsBeats.h"

#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <utility>
#include <vector>

namespace kit {
class CoutBuffer;
}

namespace TL {

// The elements of one kind of a timeline, in ascending order of tick.
template <typename T>
class TimelineSequence {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    TimelineSequence() = default;
    TimelineSequence(std::initializer_list<T> elements) : elements_(elements) {}

    iterator begin() { return elements_.begin(); }
    iterator end() { return elements_.end(); }
    const_iterator begin() const { return elements_.begin(); }
    const_iterator end() const { return elements_.end(); }

    size_t size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }
    void push_back(const T& element) { elements_.push_back(element); }
    void push_back(T&& element) { elements_.push_back(std::move(element)); }
    void clear() { elements_.clear(); }
    T& operator[](size_t index) { return elements_[index]; }
    const T& operator[](size_t index) const { return elements_[index]; }
    T& front() { return elements_.front(); }
    const T& front() const { return elements_.front(); }
    T& back() { return elements_.back(); }
    const T& back() const { return elements_.back(); }

    // Debug writers, for the kinds that define them (the bar grid, below): the
    // elements' code, the binary form (the code, the element count as little-endian
    // 32 bits, the elements), a one-line header and an indented dump.
    unsigned char GetCode() const;
    size_t Size() const { return size(); }
    void Write(std::ostream& out) const;
    void WriteHeader(std::ostream& out) const;
    void WriteHeader(kit::CoutBuffer& out) const;
    void WriteString(std::ostream& out, unsigned indent) const;
    void WriteString(kit::CoutBuffer& out, unsigned indent) const;

    friend bool operator==(const TimelineSequence& a, const TimelineSequence& b) { return a.elements_ == b.elements_; }
    friend bool operator!=(const TimelineSequence& a, const TimelineSequence& b) { return !(a == b); }

private:
    std::vector<T> elements_;
};

// The bar grid's writers. Each element is 16 bytes: the tick and the beat as
// little-endian 32 bits, then the bar text's first 8 bytes, padded with zeros.
template <>
unsigned char TimelineSequence<BarsBeats>::GetCode() const;
template <>
void TimelineSequence<BarsBeats>::Write(std::ostream& out) const;
template <>
void TimelineSequence<BarsBeats>::WriteHeader(std::ostream& out) const;
template <>
void TimelineSequence<BarsBeats>::WriteHeader(kit::CoutBuffer& out) const;
template <>
void TimelineSequence<BarsBeats>::WriteString(std::ostream& out, unsigned indent) const;
template <>
void TimelineSequence<BarsBeats>::WriteString(kit::CoutBuffer& out, unsigned indent) const;

} // namespace TL
