#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace vell_core_detail {

// A reader/writer lock that prefers readers (a reader enters while a writer waits)
// and counts per thread: a thread holding shared or exclusive access may take shared
// access again, a thread holding exclusive access may take it again, and a thread
// holding only shared access that asks for exclusive access gets std::logic_error
// instead of waiting for itself forever.
class ReentrantSharedMutex {
public:
    void lock();
    bool try_lock();
    void unlock();
    void lock_shared();
    bool try_lock_shared();
    void unlock_shared();

private:
    struct Holds {
        unsigned shared = 0;
        unsigned exclusive = 0;
    };

    // The calling thread's holds, made when missing.
    Holds& Mine_();
    void ForgetIfFree_(std::thread::id thread);
    // Takes exclusive access when that needs no waiting; throws for a shared holder.
    bool TryExclusive_(Holds& holds);
    bool TryShared_(Holds& holds);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<std::thread::id, Holds> holds_;
    std::thread::id writer_;
    size_t readerThreads_ = 0;
};

} // namespace vell_core_detail
