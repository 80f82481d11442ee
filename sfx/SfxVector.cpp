/*
 * Keeps a growing list of owned C strings in two parallel arrays, ids and optional paths, which
 * share one capacity. Slots from sfxCount_ on are null. Public methods lock the recursive mutex,
 * so they can call one another, while swap_ relies on its caller's lock. Ids must not be null,
 * because searching and comparing hand them to strcmp.
 */
#include "sfx/SfxVector.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace vell::audio::sfx {
namespace {

constexpr size_t kInitialCapacity = 5;

// Allocates with new[], so the result must go to delete[]. Null stays null, which is how an entry
// without a path is copied.
char* Copy(const char* text)
{
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// size slots, all empty.
char** Slots(size_t size)
{
    // The trailing parentheses set the new pointers to null. Zero slots need no array, and
    // delete[] accepts the null pointer.
    return size == 0 ? nullptr : new char*[size]();
}

} // namespace

SfxVector::SfxVector() : capacity_(kInitialCapacity), ids_(Slots(kInitialCapacity)), paths_(Slots(kInitialCapacity))
{
}

SfxVector::SfxVector(const SfxVector& other)
{
    std::lock_guard<std::recursive_mutex> guard(other.mutex_);
    ids_ = Slots(other.capacity_);
    paths_ = Slots(other.capacity_);
    capacity_ = other.capacity_;
    for (size_t i = 0; i < other.sfxCount_; ++i) {
        ids_[i] = Copy(other.ids_[i]);
        paths_[i] = Copy(other.paths_[i]);
        sfxCount_ = i + 1;
    }
}

// Swaps the array pointers, so no string is copied and nothing is allocated.
SfxVector::SfxVector(SfxVector&& other) noexcept
{
    std::lock_guard<std::recursive_mutex> guard(other.mutex_);
    swap_(other);
}

// The argument is already a separate list, made before the lock is taken, so a failed copy leaves
// this one untouched. After the swap it holds the old arrays and frees them when it is destroyed.
SfxVector& SfxVector::operator=(SfxVector other) noexcept
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    swap_(other);
    return *this;
}

SfxVector::~SfxVector()
{
    Clear();
    delete[] ids_;
    delete[] paths_;
}

void SfxVector::swap_(SfxVector& other) noexcept
{
    std::swap(sfxCount_, other.sfxCount_);
    std::swap(capacity_, other.capacity_);
    std::swap(ids_, other.ids_);
    std::swap(paths_, other.paths_);
}

// Compares the ids in order; paths and capacity do not count.
bool SfxVector::operator==(const SfxVector& other) const
{
    if (this == &other)
        return true;
    // Takes both locks without deadlock, even if another thread compares the same two lists the
    // other way round.
    std::scoped_lock guard(mutex_, other.mutex_);
    if (sfxCount_ != other.sfxCount_)
        return false;
    for (size_t i = 0; i < sfxCount_; ++i) {
        if (std::strcmp(ids_[i], other.ids_[i]) != 0)
            return false;
    }
    return true;
}

// Does no range check, unlike Get, so the index must be below Count(). The list keeps ownership of
// the text: the pointer survives Resize, which moves only pointers, but not the entry's removal.
const char* SfxVector::operator[](size_t index) const
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return ids_[index];
}

const char* SfxVector::Get(size_t index) const
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (index >= sfxCount_)
        throw std::out_of_range("Index out of range from SfxVector::Get(const size_t) const");
    return ids_[index];
}

// Gives the list's own buffer, or null when no path was set. SetPath frees that buffer.
char* SfxVector::GetPath(size_t index) const
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (index >= sfxCount_)
        throw std::out_of_range("Index out of range from SfxVector::GetPath(" + std::to_string(index) +
                                ") const with an sfxCount_ of " + std::to_string(sfxCount_));
    return paths_[index];
}

void SfxVector::SetPath(size_t index, const char* path)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (index >= sfxCount_)
        throw std::out_of_range("Index out of range from SfxVector::SetPath(const size_t, char*)");
    // Copied before the old path is freed, so a failed allocation keeps the old one and path may
    // even point into it.
    char* copy = Copy(path);
    delete[] paths_[index];
    paths_[index] = copy;
}

// Accepts duplicate ids; Find then reports the first. The capacity grows from 5 to 10 to 20, and
// the new entry starts without a path.
void SfxVector::Add(const char* id)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // Doubling alone never leaves an empty list.
    if (sfxCount_ == capacity_)
        Resize(capacity_ == 0 ? 1 : 2 * capacity_);
    ids_[sfxCount_] = Copy(id);
    paths_[sfxCount_] = nullptr;
    ++sfxCount_;
}

size_t SfxVector::Find(const char* id) const
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    for (size_t i = 0; i < sfxCount_; ++i) {
        if (std::strcmp(ids_[i], id) == 0)
            return i;
    }
    // Stands for "not found". It can't be a real index, as Resize refuses that many slots.
    return std::numeric_limits<size_t>::max();
}

void SfxVector::Remove(size_t index)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (index >= sfxCount_)
        throw std::out_of_range("Index out of range from SfxVector::Remove(const size_t)");
    delete[] ids_[index];
    delete[] paths_[index];
    // Only pointers move: removing index 0 of a, b, c gives b, c, c, and the last slot is then set
    // to null so that c has a single owner.
    for (size_t i = index; i + 1 < sfxCount_; ++i) {
        ids_[i] = ids_[i + 1];
        paths_[i] = paths_[i + 1];
    }
    --sfxCount_;
    ids_[sfxCount_] = nullptr;
    paths_[sfxCount_] = nullptr;
}

void SfxVector::Remove(const char* id)
{
    // Held across both calls, so the index found cannot shift before the removal.
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    const size_t index = Find(id);
    if (index == std::numeric_limits<size_t>::max())
        throw std::invalid_argument("Sfx not found");
    Remove(index);
}

void SfxVector::Resize(size_t slots)
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (slots == std::numeric_limits<size_t>::max())
        throw std::invalid_argument("Size is too large");
    // The entries beyond the new size would be lost.
    if (slots < sfxCount_)
        throw std::invalid_argument("Size is smaller than the number of entries");
    // Both arrays are allocated before a member changes, so a failure leaves the list as it was.
    char** ids = Slots(slots);
    char** paths;
    try {
        paths = Slots(slots);
    } catch (...) {
        delete[] ids;
        throw;
    }
    for (size_t i = 0; i < sfxCount_; ++i) {
        ids[i] = ids_[i];
        paths[i] = paths_[i];
    }
    delete[] ids_;
    delete[] paths_;
    ids_ = ids;
    paths_ = paths;
    capacity_ = slots;
}

void SfxVector::ShrinkToFit()
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // An empty list ends with capacity 0 and null arrays, which Add can grow again.
    Resize(sfxCount_);
}

// Frees the strings but keeps the arrays, so the capacity stays.
void SfxVector::Clear()
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    for (size_t i = 0; i < sfxCount_; ++i) {
        delete[] ids_[i];
        delete[] paths_[i];
        ids_[i] = nullptr;
        paths_[i] = nullptr;
    }
    sfxCount_ = 0;
}

size_t SfxVector::Count() const
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return sfxCount_;
}

size_t SfxVector::Capacity() const
{
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return capacity_;
}

} // namespace vell::audio::sfx
