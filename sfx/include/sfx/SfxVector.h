#pragma once

#include <cstddef>
#include <mutex>

namespace vell::audio::sfx {

// A list of effect ids, each with an optional file path, kept as two parallel
// arrays of owned C strings. Every operation holds the list's lock, so one list may
// be used from several threads. Bad indexes and unknown ids throw and leave the
// list as it was.
class SfxVector {
public:
    SfxVector();
    SfxVector(const SfxVector& other);
    SfxVector(SfxVector&& other) noexcept;
    SfxVector& operator=(SfxVector other) noexcept;
    ~SfxVector();

    // Equal counts and ids; paths take no part.
    bool operator==(const SfxVector& other) const;
    // No bounds check: the index must be below the count.
    const char* operator[](size_t index) const;
    const char* Get(size_t index) const;
    // Null while the entry has no path.
    char* GetPath(size_t index) const;
    void SetPath(size_t index, const char* path);
    // Doubles the capacity when full (to at least one slot), then appends the id
    // without a path.
    void Add(const char* id);
    // The index of the first entry with the id; size_t(-1) when none has it.
    size_t Find(const char* id) const;
    void Remove(size_t index);
    void Remove(const char* id);
    // Keeps every entry: fewer slots than entries throws std::invalid_argument.
    void Resize(size_t slots);
    void ShrinkToFit();
    void Clear();
    size_t Count() const;
    size_t Capacity() const;

    // Over the ids; invalid once the list grows.
    char* const* begin() const { return ids_; }
    char* const* cbegin() const { return ids_; }
    char* const* end() const { return ids_ + sfxCount_; }
    char* const* cend() const { return ids_ + sfxCount_; }

private:
    void swap_(SfxVector& other) noexcept;

    size_t sfxCount_ = 0;
    size_t capacity_ = 0;
    mutable std::recursive_mutex mutex_;
    char** ids_ = nullptr;
    char** paths_ = nullptr;
};

} // namespace vell::audio::sfx
