/*
 * Drives the process-wide active change log from several threads and checks who is let in, who is
 * refused and which instance each party reads. CreateChangeLog installs a log, access objects lock
 * it as shared or exclusive, and Share hands out a pointer that outlives the lock. Latches and a
 * look at the kernel's thread state force the interleavings, so a case does not depend on sleeps.
 * The last two tests edit through CL::Editor and check that readers meet neither a changed old
 * instance nor a half-made edit.
 */
#include "TempFolder.h"
#include "TestThread.h"

#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/Editor.h"
#include "vell_core/ShowData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <sys/syscall.h>

namespace {

// Both paths are relative, so the tests must run from the folder that holds tests/fixtures.
const std::string kBasic = "tests/fixtures/shows/basic/Basic-1.2.logdata";
const std::string kBasicShow = "tests/fixtures/shows/basic/Basic.showdata";

// A one-shot signal between threads.
class Latch {
public:
    void Open()
    {
        // The flag changes under the mutex; otherwise a waiter could test it, miss the
        // notification and sleep for good.
        std::lock_guard<std::mutex> guard(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> guard(mutex_);
        // The predicate makes Wait return at once when Open came first and ignores spurious
        // wakeups. The latch never closes again.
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
    // Linux only: procfs lists each thread of the process under its kernel id.
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/stat";
    while (!gaveUp()) {
        std::ifstream stat(path);
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The state letter stands two characters after the parenthesis that closes the thread
        // name. The name may itself contain ")", so the last one counts: in "812 (a) b) S" it is
        // at index 9 and the state at 11.
        const size_t name = text.rfind(')');
        // A thread waiting for a lock shows as S, interruptible sleep. If the thread has ended,
        // the file yields no text and the loop runs on until gaveUp returns true.
        if (name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'S')
            return;
        std::this_thread::yield();
    }
}

pid_t KernelThreadId()
{
    // The id procfs uses is not what std::thread::id gives, hence the direct system call.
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
        // With the writer holding both the log and second, the reader cannot get its three locks
        // in one pass.
        std::lock_guard<std::mutex> guard(second);
        writerHolds.Open();
        release.Wait();
    });
    writerHolds.Wait();
    std::thread reader([&] {
        CL::ActiveChangeLogShared access(std::defer_lock);
        // std::lock needs lock, try_lock and unlock from the access object, and backs off from
        // what it already holds when one of the three is busy. It leaves all three held with no
        // guard, so they are released by hand below.
        std::lock(first, access, second);
        EXPECT_EQ(access.Get().GetShowName(), "Basic");
        access.unlock();
        first.unlock();
        second.unlock();
    });
    // The reader is not waited for: it may arrive before or after the writer leaves, and must
    // succeed either way.
    release.Open();
    reader.join();
    writer.join();
    CL::ActiveChangeLogShared access(std::defer_lock);
    EXPECT_TRUE(access.try_lock());
    // This object already holds its access from try_lock, so locking it again must throw rather
    // than hang.
    EXPECT_THROW(access.lock(), std::logic_error);
}

TEST(ActiveChangeLog, AReaderTakesSharedAccessAgainWhileAWriterWaits)
{
    CL::CreateChangeLog(kBasic);
    Latch readerHolds;
    // A plain variable is enough: it is written before writerStarting opens and read after the
    // wait for it, and the latch's mutex orders the two.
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
        // Watching writerGotIn as well keeps the test from spinning forever should the writer be
        // admitted while outer is held.
        WaitUntilBlocked(writerThread, [&] { return writerGotIn.load(); });
        // A lock that queues new readers behind a waiting writer would deadlock here: inner would
        // wait for the writer, and the writer for outer.
        CL::ActiveChangeLogShared inner;
        EXPECT_EQ(&inner.Get(), &outer.Get());
        // Another reader is let in too.
        std::thread([] {
            CL::ActiveChangeLogShared other(std::defer_lock);
            EXPECT_TRUE(other.try_lock());
        }).join();
        EXPECT_FALSE(writerGotIn);
    }
    // The join stands outside the block because the writer gets in only after both inner and outer
    // are released.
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
    // Refusal has to be checked on another thread, since this one may nest its own accesses
    // freely.
    std::thread([] {
        CL::ActiveChangeLogShared other(std::defer_lock);
        EXPECT_FALSE(other.try_lock());
        CL::ActiveChangeLogExclusive otherWriter(std::defer_lock);
        EXPECT_FALSE(otherWriter.try_lock());
    }).join();
    // The active log may be replaced while this thread holds exclusive access.
    CL::CreateChangeLog(kBasic);
    // An access stays with the instance it locked, so outer still reads the renamed log, while
    // fresh, taken after the unlock, gets the replacement.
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
        // Waiting for exclusive access here would mean waiting for this thread's own shared
        // access, so the request throws.
        EXPECT_THROW(CL::ActiveChangeLogExclusive(), std::logic_error);
        CL::ActiveChangeLogExclusive deferred(std::defer_lock);
        // Even try_lock throws instead of returning false: the request can never succeed while
        // this thread holds shared access.
        EXPECT_THROW(deferred.try_lock(), std::logic_error);
        EXPECT_THROW(CL::CreateChangeLog(kBasic), std::logic_error);
        EXPECT_EQ(shared.Get().GetShowName(), "Basic");
    }
    // Taking exclusive access now also shows that the refused attempts left nothing locked.
    CL::ActiveChangeLogExclusive exclusive;
    exclusive.Get().SetShowName("Changed");
    // Get depends on the object's own lock: a deferred one throws even though the thread holds
    // exclusive access through another.
    EXPECT_THROW(CL::ActiveChangeLogShared(std::defer_lock).Get(), std::logic_error);
}

TEST(ActiveChangeLog, ASharedPointerKeepsAReplacedLogReadable)
{
    TempFolder folder;
    CL::CreateChangeLog(kBasic);
    std::string renamed = ReadWholeFile(kBasic);
    // The 7 characters are the five letters and both quotes, so only the quoted name is replaced.
    renamed.replace(renamed.find("\"Basic\""), 7, "\"Other\"");
    WriteWholeFile(folder / "Other-1.2.logdata", renamed);

    std::shared_ptr<const CL::ChangeLog> kept;
    Latch taken;
    Latch replaced;
    std::string seen;
    std::thread reader([&] {
        {
            // The access ends with this block, before taken opens, so the pointer alone keeps the
            // old log alive during the replacement.
            CL::ActiveChangeLogShared access;
            kept = access.Share();
        }
        taken.Open();
        replaced.Wait();
        seen = kept->GetShowName();
        // Drops this reference on the reader thread, after the log was replaced.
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

size_t EventCount(const CL::SongLog& song)
{
    return song.GetVamps().size() + song.GetRepeats().size() + song.GetCuts().size() +
        song.GetTranspositions().size() + song.GetTempoScales().size() + song.GetMarkers().size() +
        song.GetClicks().size() + song.GetFermatas().size() + song.GetCaesuras().size() + song.GetOscs().size() +
        song.GetSfxs().size();
}

// What a reader kept of the log before the edits, event by event, as text.
std::vector<std::string> Texts(const CL::SongLog& song)
{
    // Only markers and vamps are compared: a marker "A" at tick 480 gives "480 A", a vamp from 0
    // to 960 with value 2 gives "0-960 2".
    std::vector<std::string> texts;
    for (const CL::Marker& marker : song.GetMarkers())
        texts.push_back(std::to_string(marker.abs_time()) + " " + marker.value());
    for (const CL::Vamp& vamp : song.GetVamps())
        texts.push_back(std::to_string(vamp.start()) + "-" + std::to_string(vamp.end()) + " " + vamp.value());
    return texts;
}

TEST(ActiveChangeLog, AnInstanceSharedBeforeEditsStillReadsItsOwnEvents)
{
    CL::CreateChangeLog(kBasic);
    const vell_midi::ShowData show(kBasicShow);
    CL::Editor editor(show);

    std::shared_ptr<const CL::ChangeLog> kept;
    const cmn::VellEvent* firstMarker = nullptr;
    std::vector<std::string> before;
    {
        // Shared access must end before the edits, because a thread holding it cannot obtain
        // exclusive access.
        CL::ActiveChangeLogShared access;
        kept = access.Share();
        const CL::SongLog& song = kept->GetSongLog("1");
        ASSERT_FALSE(song.GetMarkers().empty());
        firstMarker = &song.GetMarkers().front();
        before = Texts(song);
    }
    // The copy stays independent of the log, so the edit does not work from a reference into the
    // list it changes.
    const std::unique_ptr<cmn::VellEvent> deleted = CL::CopyVellEvent(*firstMarker);
    editor.DeleteEvent(*deleted);
    for (uint32_t i = 1; i < 200; ++i)
        editor.AddEvent(CL::Marker(10 * i, "added " + std::to_string(i)));

    CL::ActiveChangeLogShared access;
    EXPECT_NE(&access.Get(), kept.get());
    EXPECT_EQ(Texts(kept->GetSongLog("1")), before);
    // The raw pointer leads into the instance that kept owns, so it must still be valid after 200
    // edits.
    EXPECT_EQ(*firstMarker, *deleted);
    // One event deleted and 199 added: from 3 markers the active log reaches 201, and 201 + 1
    // equals 3 + 199.
    EXPECT_EQ(access.Get().GetSongLog("1").GetMarkers().size() + 1, kept->GetSongLog("1").GetMarkers().size() + 199);
}

TEST(ActiveChangeLog, AReaderSeesOnlyWholeEdits)
{
    CL::CreateChangeLog(kBasic);
    const vell_midi::ShowData show(kBasicShow);
    CL::Editor editor(show);
    size_t count = 0;
    {
        CL::ActiveChangeLogShared access;
        count = EventCount(access.Get().GetSongLog("1"));
    }
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::vector<size_t> seen;
    TestThread reader("reader", [&] {
        while (!done) {
            CL::ActiveChangeLogShared access;
            const size_t now = EventCount(access.Get().GetSongLog("1"));
            // Each edit adds one marker and the undo takes it away, so only count and count + 1
            // are whole states. Others are collected and examined after the join.
            if (now != count && now != count + 1)
                seen.push_back(now);
            ++reads;
            std::this_thread::yield();
        }
    });
    for (uint32_t i = 0; i < 500; ++i) {
        editor.AddEvent(CL::Marker(i, "step"));
        editor.Undo();
    }
    // The reader read at least once while the edits ran.
    while (reads == 0)
        std::this_thread::yield();
    done = true;
    reader.Join();
    EXPECT_TRUE(seen.empty());
    CL::ActiveChangeLogShared access;
    EXPECT_EQ(EventCount(access.Get().GetSongLog("1")), count);
}

} // namespace
