#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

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
    void clear() { elements_.clear(); }
    T& operator[](size_t index) { return elements_[index]; }
    const T& operator[](size_t index) const { return elements_[index]; }
    T& front() { return elements_.front(); }
    const T& front() const { return elements_.front(); }
    T& back() { return elements_.back(); }
    const T& back() const { return elements_.back(); }

    friend bool operator==(const TimelineSequence& a, const TimelineSequence& b) { return a.elements_ == b.elements_; }
    friend bool operator!=(const TimelineSequence& a, const TimelineSequence& b) { return !(a == b); }

private:
    std::vector<T> elements_;
};

} // namespace TL
