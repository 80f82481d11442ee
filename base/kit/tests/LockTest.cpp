/*
 * Checks that the kit's lock wrappers really release and retake the mutexes behind them, and that
 * RecursiveMutex knows its holder. Whether a mutex is free is probed from another thread, since
 * its holder could simply enter it again. HeldElsewhere supplies the opposite case, a mutex kept
 * by a foreign thread until Release, so that a try_lock has to fail.
 */
#include "kit/LockCollectionImpl.h"
#include "kit/LockReference.h"
#include "kit/RecursiveMutex.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// Whether another thread could take the mutex now.
bool FreeForOtherThreads(kit::RecursiveMutex& mutex)
{
    // The probe thread writes this and the join comes before the read, so a plain bool is enough.
    bool taken = false;
    std::thread([&] {
        taken = mutex.try_lock();
        if (taken)
            mutex.unlock();
    }).join();
    return taken;
}

// What a subclass does with the lock it is handed: release it, let others in, retake it.
template <typename WhileReleased>
void ReleaseAndRetake(const kit::LockInterface& lock, WhileReleased whileReleased)
{
    lock.unlock();
    whileReleased();
    lock.lock();
}

// Holds a mutex on its own thread until Release.
class HeldElsewhere {
public:
    explicit HeldElsewhere(kit::RecursiveMutex& mutex)
    {
        holder_ = std::thread([&mutex, this] {
            std::lock_guard<kit::RecursiveMutex> lock(mutex);
            taken_.set_value();
            released_.wait();
        });
        // Waits until the holder thread has the mutex, so a try_lock after construction is sure to
        // meet a held one.
        taken_.get_future().wait();
    }
    ~HeldElsewhere()
    {
        // After a Release by hand the thread is no longer joinable; releasing again would set the
        // promise twice, which throws.
        if (holder_.joinable())
            Release();
    }
    void Release()
    {
        release_.set_value();
        holder_.join();
    }

private:
    std::promise<void> taken_;
    std::promise<void> release_;
    // Must stay declared after release_, because members are initialized in order and this takes
    // its future from that promise.
    std::future<void> released_ = release_.get_future();
    std::thread holder_;
};

TEST(KitLocks, LockCollectionReleasesAndRetakesBoth)
{
    kit::RecursiveMutex flow;
    kit::RecursiveMutex seek;
    {
        kit::LockCollectionImpl locks(kit::TwoLocks(flow, seek));
        EXPECT_FALSE(FreeForOtherThreads(flow));
        EXPECT_FALSE(FreeForOtherThreads(seek));
        // The probes inside the callback run between unlock and lock, so they see the state that
        // code called with the lock released would see.
        ReleaseAndRetake(locks, [&] {
            EXPECT_TRUE(FreeForOtherThreads(flow));
            EXPECT_TRUE(FreeForOtherThreads(seek));
        });
        EXPECT_FALSE(FreeForOtherThreads(flow));
        EXPECT_FALSE(FreeForOtherThreads(seek));
    }
    EXPECT_TRUE(FreeForOtherThreads(flow));
    EXPECT_TRUE(FreeForOtherThreads(seek));
}

TEST(KitLocks, LockCollectionTryLockTakesBothOrNone)
{
    kit::RecursiveMutex flow;
    kit::RecursiveMutex seek;
    kit::LockCollectionImpl locks(flow, seek);
    const kit::LockInterface& lock = locks;
    // The constructor has taken both mutexes; they are given back so that try_lock starts from
    // nothing held.
    lock.unlock();

    // The second mutex is the busy one, so try_lock may get the first before it fails and then has
    // to give it back.
    HeldElsewhere seekHeld(seek);
    EXPECT_FALSE(lock.try_lock());
    EXPECT_TRUE(FreeForOtherThreads(flow)) << "a failed try_lock kept the first mutex";
    seekHeld.Release();

    EXPECT_TRUE(lock.try_lock());
    EXPECT_FALSE(FreeForOtherThreads(flow));
    EXPECT_FALSE(FreeForOtherThreads(seek));
}

TEST(KitLocks, LockCollectionReleasedByHandDoesNotReleaseAgain)
{
    kit::RecursiveMutex flow;
    kit::RecursiveMutex seek;
    {
        kit::LockCollectionImpl locks(flow, seek);
        // The destructor then finds nothing to release; unlocking a mutex that is not held would
        // be undefined.
        locks.unlock();
    }
    EXPECT_TRUE(FreeForOtherThreads(flow));
    EXPECT_TRUE(FreeForOtherThreads(seek));
}

TEST(KitLocks, LockReferenceReleasesAndRetakesTheReferencedLock)
{
    kit::RecursiveMutex flow;
    std::unique_lock<kit::RecursiveMutex> flowLock(flow);
    {
        kit::LockReference reference(flowLock);
        ReleaseAndRetake(reference, [&] {
            EXPECT_FALSE(flowLock.owns_lock());
            EXPECT_TRUE(FreeForOtherThreads(flow));
        });
        EXPECT_TRUE(flowLock.owns_lock());
        EXPECT_FALSE(FreeForOtherThreads(flow));

        // Unlocking the unique lock directly also changes what the reference works on, as both
        // share one lock state.
        flowLock.unlock();
        HeldElsewhere held(flow);
        EXPECT_FALSE(reference.try_lock());
        held.Release();
        // Leaves the lock held on purpose, so that the end of the scope shows the reference's
        // destructor releasing it.
        EXPECT_TRUE(reference.try_lock());
    }
    EXPECT_FALSE(flowLock.owns_lock());
    EXPECT_TRUE(FreeForOtherThreads(flow));
}

TEST(KitLocks, RecursiveMutexKnowsWhetherTheCallingThreadHoldsIt)
{
    kit::RecursiveMutex mutex;
    EXPECT_FALSE(mutex.HeldByCurrentThread());
    mutex.lock();
    // The hold count is now 2, so the single unlock below leaves 1 and the thread still counts as
    // the holder.
    mutex.lock();
    mutex.unlock();
    EXPECT_TRUE(mutex.HeldByCurrentThread()) << "one level released, one still held";
    bool heldThere = true;
    std::thread([&] { heldThere = mutex.HeldByCurrentThread(); }).join();
    EXPECT_FALSE(heldThere);
    mutex.unlock();
    EXPECT_FALSE(mutex.HeldByCurrentThread());

    HeldElsewhere held(mutex);
    EXPECT_FALSE(mutex.HeldByCurrentThread());
    EXPECT_FALSE(mutex.try_lock());
    held.Release();
    // An ASSERT, because going on after a failure would unlock a mutex this thread does not hold.
    ASSERT_TRUE(mutex.try_lock());
    EXPECT_TRUE(mutex.HeldByCurrentThread());
    mutex.unlock();
}

} // namespace
