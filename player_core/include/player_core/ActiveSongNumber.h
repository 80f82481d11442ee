#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

class Player;

// The song number of the loaded song behind a reader/writer lock of its own that
// meets the shared-mutex requirements, so std::shared_lock and std::unique_lock work on
// it (also inside std::lock). Readers are admitted while a writer waits; a writer waits
// until every reader is gone. A thread that holds it shared must never take it
// exclusively: it would wait for itself.
class ActiveSongNumber {
public:
    ActiveSongNumber() = default;
    ActiveSongNumber(const ActiveSongNumber&) = delete;
    ActiveSongNumber& operator=(const ActiveSongNumber&) = delete;

    void lock_shared();
    bool try_lock_shared();
    void unlock_shared();
    void lock();
    bool try_lock();
    void unlock();

    // A copy of the song number, read under a shared lock.
    std::string Get();

private:
    // Only the player writes the song number, holding the lock exclusively.
    friend class Player;

    std::mutex mutex_;
    std::condition_variable condition_;
    uint64_t readers_ = 0;
    bool writing_ = false;
    std::string songNumber_;
};
