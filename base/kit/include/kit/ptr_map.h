#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kit {

// An ordered map that owns its values on the heap, so a value keeps its address for
// as long as it is in the map. Copying the map copies the values.
// Iteration gives pairs of (const K&, V&) by value: bind them with
// `for (const auto& [key, value] : map)` or `for (auto [key, value] : map)`.
template <typename K, typename V, typename Compare = std::less<K>>
class ptr_map {
    using Map = std::map<K, std::unique_ptr<V>, Compare>;

    template <bool Const>
    class Iterator {
        using Inner = std::conditional_t<Const, typename Map::const_iterator, typename Map::iterator>;
        using Value = std::conditional_t<Const, const V, V>;

    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = std::pair<const K&, Value&>;
        using reference = value_type;
        using difference_type = std::ptrdiff_t;

        struct pointer {
            value_type pair;
            const value_type* operator->() const { return &pair; }
        };

        Iterator() = default;
        explicit Iterator(Inner inner) : inner_(inner) {}
        // A mutable iterator converts to a const one.
        template <bool OtherConst, typename = std::enable_if_t<Const && !OtherConst>>
        Iterator(const Iterator<OtherConst>& other) : inner_(other.inner_)
        {
        }

        reference operator*() const { return {inner_->first, *inner_->second}; }
        pointer operator->() const { return {**this}; }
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
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.inner_ == b.inner_; }
        friend bool operator!=(const Iterator& a, const Iterator& b) { return a.inner_ != b.inner_; }

    private:
        template <bool>
        friend class Iterator;
        Inner inner_{};
    };

public:
    using key_type = K;
    using mapped_type = V;
    using key_compare = Compare;
    using size_type = std::size_t;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    ptr_map() = default;
    ptr_map(const ptr_map& other) : map_(other.map_.key_comp())
    {
        for (const auto& [key, value] : other.map_)
            map_.emplace_hint(map_.end(), key, std::make_unique<V>(*value));
    }
    ptr_map(ptr_map&&) = default;
    ptr_map& operator=(const ptr_map& other)
    {
        if (this != &other) {
            ptr_map copy(other);
            map_.swap(copy.map_);
        }
        return *this;
    }
    ptr_map& operator=(ptr_map&&) = default;

    // Constructs a value from args under key unless the key is present already.
    template <typename... Args>
    std::pair<iterator, bool> emplace(const K& key, Args&&... args)
    {
        auto found = map_.lower_bound(key);
        if (found != map_.end() && !map_.key_comp()(key, found->first))
            return {iterator(found), false};
        auto inserted = map_.emplace_hint(found, key, std::make_unique<V>(std::forward<Args>(args)...));
        return {iterator(inserted), true};
    }

    // The value under key; std::out_of_range when there is none.
    V& at(const K& key) { return *map_.at(key); }
    const V& at(const K& key) const { return *map_.at(key); }

    iterator find(const K& key) { return iterator(map_.find(key)); }
    const_iterator find(const K& key) const { return const_iterator(map_.find(key)); }
    size_type count(const K& key) const { return map_.count(key); }
    size_type size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }

    iterator begin() { return iterator(map_.begin()); }
    iterator end() { return iterator(map_.end()); }
    const_iterator begin() const { return const_iterator(map_.begin()); }
    const_iterator end() const { return const_iterator(map_.end()); }

private:
    Map map_;
};

} // namespace kit
