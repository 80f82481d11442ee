/*
 * A reader-writer lock that also holds the string it guards. mutex_ is held only while readers_
 * and writing_ are checked or changed, not for the length of a lock, and the method names let
 * std::shared_lock work on the object itself, as Get does.
 */
#include "player_core/ActiveSongNumber.h"

#include <shared_mutex>

void ActiveSongNumber::lock_shared()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits only for an active writer; a writer still waiting does not hold back new readers.
    condition_.wait(lock, [this] { return !writing_; });
    ++readers_;
}

bool ActiveSongNumber::try_lock_shared()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (writing_)
        return false;
    ++readers_;
    return true;
}

void ActiveSongNumber::unlock_shared()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the last reader to leave can make a writer's condition true.
    if (--readers_ == 0)
        condition_.notify_all();
}

void ActiveSongNumber::lock()
{
    std::unique_lock<std::mutex> lock(mutex_);
    condition_.wait(lock, [this] { return readers_ == 0 && !writing_; });
    writing_ = true;
}

bool ActiveSongNumber::try_lock()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (readers_ != 0 || writing_)
        return false;
    writing_ = true;
    return true;
}

void ActiveSongNumber::unlock()
{
    std::lock_guard<std::mutex> lock(mutex_);
    writing_ = false;
    condition_.notify_all();
}

std::string ActiveSongNumber::Get()
{
    // A thread that holds the exclusive lock must not call this: it would wait for itself. The
    // string is copied before the lock is released.
    std::shared_lock<ActiveSongNumber> lock(*this);
    return songNumber_;
}
