#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kit {

// A named flag that a thread sets for itself and any thread clears, so that
// operations which must not overlap can wait for one another. The operations
// marked "locked" expect the caller to hold GetMutex(); several flags' mutexes
// can then be held together while one of them is set.
class Flag {
public:
    explicit Flag(std::string name);
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

    const std::string& GetName() const { return name_; }
    std::mutex& GetMutex() { return mutex_; }

    // Locked.
    bool IsSetByOtherThread() const;
    // Locked: returns once the flag is clear or set by the calling thread.
    void WaitWhileSetByOtherThread(std::unique_lock<std::mutex>& lock);
    // Locked: returns once the flag is clear, whoever set it.
    void WaitWhileSet(std::unique_lock<std::mutex>& lock);
    // Locked: one wait for a change, which may also end without one.
    void WaitOnce(std::unique_lock<std::mutex>& lock);
    // Locked.
    void SetForCurrentThread();

    // Wakes every waiter: one woken waiter could leave another thread that
    // waits on the same flag asleep until the next clear.
    void Clear();
    bool IsSet();

private:
    const std::string name_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
    std::thread::id owner_;
};

} // namespace kit
