#pragma once

#include "vell_core/VellEvent.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace CL {

// The events of one kind of a song log, kept in ascending order of (start, end),
// equal keys in the order they came. Each event lives on the heap, so its address
// stays valid until it is removed or the change log is replaced; the flow control
// keeps such addresses. Copying the sequence copies the events.
template <typename T>
class EventSequence {
    using Events = std::vector<std::unique_ptr<T>>;

    template <bool Const>
    class Iterator {
        using Inner = std::conditional_t<Const, typename Events::const_iterator, typename Events::iterator>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using reference = std::conditional_t<Const, const T&, T&>;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(Inner inner) : inner_(inner) {}
        template <bool OtherConst, typename = std::enable_if_t<Const && !OtherConst>>
        Iterator(const Iterator<OtherConst>& other) : inner_(other.inner_)
        {
        }

        reference operator*() const { return **inner_; }
        pointer operator->() const { return inner_->get(); }
        reference operator[](difference_type n) const { return *inner_[n]; }
        Iterator& operator++()
        {
            ++inner_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++inner_;
            return before;
        }
        Iterator& operator--()
        {
            --inner_;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator before = *this;
            --inner_;
            return before;
        }
        Iterator& operator+=(difference_type n)
        {
            inner_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n)
        {
            inner_ -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.inner_ - b.inner_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.inner_ == b.inner_; }
        friend bool operator!=(const Iterator& a, const Iterator& b) { return a.inner_ != b.inner_; }
        friend bool operator<(const Iterator& a, const Iterator& b) { return a.inner_ < b.inner_; }
        friend bool operator>(const Iterator& a, const Iterator& b) { return a.inner_ > b.inner_; }
        friend bool operator<=(const Iterator& a, const Iterator& b) { return a.inner_ <= b.inner_; }
        friend bool operator>=(const Iterator& a, const Iterator& b) { return a.inner_ >= b.inner_; }

    private:
        template <bool>
        friend class Iterator;
        Inner inner_{};
    };

public:
    using value_type = T;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    EventSequence() = default;
    EventSequence(const EventSequence& other)
    {
        events_.reserve(other.events_.size());
        for (const auto& event : other.events_)
            events_.push_back(std::make_unique<T>(*event));
    }
    EventSequence& operator=(const EventSequence& other)
    {
        if (this != &other) {
            EventSequence copy(other);
            events_.swap(copy.events_);
        }
        return *this;
    }
    EventSequence(EventSequence&&) noexcept = default;
    EventSequence& operator=(EventSequence&&) noexcept = default;

    // Changing an event's start or end through these breaks the order: take it out
    // with Remove and Insert it again instead.
    iterator begin() { return iterator(events_.begin()); }
    iterator end() { return iterator(events_.end()); }
    const_iterator begin() const { return const_iterator(events_.begin()); }
    const_iterator end() const { return const_iterator(events_.end()); }

    size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }
    T& operator[](size_t index) { return *events_[index]; }
    const T& operator[](size_t index) const { return *events_[index]; }
    T& front() { return *events_.front(); }
    const T& front() const { return *events_.front(); }
    T& back() { return *events_.back(); }
    const T& back() const { return *events_.back(); }

    // Takes the event in after every event whose (start, end) is not greater.
    T& Insert(std::unique_ptr<T> event)
    {
        auto at = std::upper_bound(events_.begin(), events_.end(), event, LessHeld);
        return **events_.insert(at, std::move(event));
    }

    // Removes the event stored at that address; false when it is not here.
    bool Remove(const cmn::VellEvent* event)
    {
        auto found = std::find_if(events_.begin(), events_.end(),
                                  [event](const std::unique_ptr<T>& held) { return held.get() == event; });
        if (found == events_.end())
            return false;
        events_.erase(found);
        return true;
    }

    // Restores the order after starts or ends were changed in place, keeping the
    // order of equal keys.
    void Sort()
    {
        std::stable_sort(events_.begin(), events_.end(), LessHeld);
    }

    static bool Less(const T& a, const T& b)
    {
        return a.start() < b.start() || (a.start() == b.start() && a.end() < b.end());
    }

private:
    static bool LessHeld(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return Less(*a, *b); }

    Events events_;
};

} // namespace CL
