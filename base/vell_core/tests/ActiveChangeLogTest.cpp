#include "TempFolder.h"

#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CreateChangeLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <sys/syscall.h>

namespace {

const std::string kBasic = "tests/fixtures/shows/basic/Basic-1.2.logdata";

// A one-shot signal between threads.
class Latch {
public:
    void Open()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> guard(mutex_);
        opened_.wait(guard, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Spins until the thread with that kernel id sleeps in the kernel, that is until it
// waits for a lock, or until gaveUp says that it never will.
template <typename GaveUp>
void WaitUntilBlocked(pid_t thread, GaveUp gaveUp)
{
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/stat";
    while (!gaveUp()) {
        std::ifstream stat(path);
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t name = text.rfind(')');
        if (name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'S')
            return;
        std::this_thread::yield();
    }
}

pid_t KernelThreadId()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

TEST(ActiveChangeLog, SharedAccessJoinsAStdLockWithOtherMutexes)
{
    CL::CreateChangeLog(kBasic);
    std::mutex first;
    std::mutex second;
    Latch writerHolds;
    Latch release;
    std::thread writer([&] {
        CL::ActiveChangeLogExclusive access;
        std::lock_guard<std::mutex> guard(second);
        writerHolds.Open();
        release.Wait();
    });
    writerHolds.Wait();
    std::thread reader([&] {
        CL::ActiveChangeLogShared access(std::defer_lock);
        std::lock(first, access, second);
        EXPECT_EQ(access.Get().GetShowName(), "Basic");
        access.unlock();
        first.unlock();
        second.unlock();
    });
    release.Open();
    reader.join();
    writer.join();
    CL::ActiveChangeLogShared access(std::defer_lock);
    EXPECT_TRUE(access.try_lock());
    EXPECT_THROW(access.lock(), std::logic_error);
}

TEST(ActiveChangeLog, AReaderTakesSharedAccessAgainWhileAWriterWaits)
{
    CL::CreateChangeLog(kBasic);
    Latch readerHolds;
    pid_t writerThread = 0;
    Latch writerStarting;
    std::atomic<bool> writerGotIn{false};
    std::thread writer([&] {
        readerHolds.Wait();
        writerThread = KernelThreadId();
        writerStarting.Open();
        CL::ActiveChangeLogExclusive access;
        writerGotIn = true;
    });

    {
        CL::ActiveChangeLogShared outer;
        readerHolds.Open();
        writerStarting.Wait();
        WaitUntilBlocked(writerThread, [&] { return writerGotIn.load(); });
        CL::ActiveChangeLogShared inner;
        EXPECT_EQ(&inner.Get(), &outer.Get());
        // Another reader is let in too.
        std::thread([] {
            CL::ActiveChangeLogShared other(std::defer_lock);
            EXPECT_TRUE(other.try_lock());
        }).join();
        EXPECT_FALSE(writerGotIn);
    }
    writer.join();
    EXPECT_TRUE(writerGotIn);
}

TEST(ActiveChangeLog, ExclusiveAccessNestsOnItsThread)
{
    CL::CreateChangeLog(kBasic);
    CL::ActiveChangeLogExclusive outer;
    {
        CL::ActiveChangeLogExclusive inner;
        CL::ActiveChangeLogShared shared;
        EXPECT_EQ(&inner.Get(), &outer.Get());
        EXPECT_EQ(&shared.Get(), &outer.Get());
        inner.Get().SetShowName("Renamed");
    }
    std::thread([] {
        CL::ActiveChangeLogShared other(std::defer_lock);
        EXPECT_FALSE(other.try_lock());
        CL::ActiveChangeLogExclusive otherWriter(std::defer_lock);
        EXPECT_FALSE(otherWriter.try_lock());
    }).join();
    // The active log may be replaced while this thread holds exclusive access.
    CL::CreateChangeLog(kBasic);
    EXPECT_EQ(outer.Get().GetShowName(), "Renamed");
    outer.unlock();
    CL::ActiveChangeLogShared fresh;
    EXPECT_EQ(fresh.Get().GetShowName(), "Basic");
}

TEST(ActiveChangeLog, AskingForExclusiveWhileHoldingSharedThrows)
{
    CL::CreateChangeLog(kBasic);
    {
        CL::ActiveChangeLogShared shared;
        EXPECT_THROW(CL::ActiveChangeLogExclusive(), std::logic_error);
        CL::ActiveChangeLogExclusive deferred(std::defer_lock);
        EXPECT_THROW(deferred.try_lock(), std::logic_error);
        EXPECT_THROW(CL::CreateChangeLog(kBasic), std::logic_error);
        EXPECT_EQ(shared.Get().GetShowName(), "Basic");
    }
    CL::ActiveChangeLogExclusive exclusive;
    exclusive.Get().SetShowName("Changed");
    EXPECT_THROW(CL::ActiveChangeLogShared(std::defer_lock).Get(), std::logic_error);
}

TEST(ActiveChangeLog, ASharedPointerKeepsAReplacedLogReadable)
{
    TempFolder folder;
    CL::CreateChangeLog(kBasic);
    std::string renamed = ReadWholeFile(kBasic);
    renamed.replace(renamed.find("\"Basic\""), 7, "\"Other\"");
    WriteWholeFile(folder / "Other-1.2.logdata", renamed);

    std::shared_ptr<const CL::ChangeLog> kept;
    Latch taken;
    Latch replaced;
    std::string seen;
    std::thread reader([&] {
        {
            CL::ActiveChangeLogShared access;
            kept = access.Share();
        }
        taken.Open();
        replaced.Wait();
        seen = kept->GetShowName();
        kept.reset();
    });
    taken.Wait();
    CL::CreateChangeLog(folder / "Other-1.2.logdata");
    replaced.Open();
    reader.join();
    EXPECT_EQ(seen, "Basic");
    CL::ActiveChangeLogShared access;
    EXPECT_EQ(access.Get().GetShowName(), "Other");
}

} // namespace
