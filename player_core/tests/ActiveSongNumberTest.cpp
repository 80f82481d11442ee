#include "player_core/ActiveSongNumber.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

namespace {

// The state letter of one of this process's threads ('R' running, 'S' sleeping, ...).
char ThreadState(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces; the state follows its closing one.
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

// Writes the song number as the player does, on its own thread. Made, it has entered the
// lock: the thread sleeps, and the only place it can sleep is the wait inside lock().
class Writer {
public:
    explicit Writer(ActiveSongNumber& number)
    {
        std::promise<pid_t> started;
        thread_ = std::thread([this, &number, &started] {
            started.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
            std::lock_guard<ActiveSongNumber> lock(number);
            acquired_ = true;
        });
        const pid_t id = started.get_future().get();
        while (ThreadState(id) != 'S' && !acquired_)
            std::this_thread::yield();
    }
    ~Writer() { Join(); }
    void Join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    bool Acquired() const { return acquired_; }

private:
    std::atomic<bool> acquired_{false};
    std::thread thread_;
};

TEST(ActiveSongNumber, AWriterWaitsForTheReadersAndNewReadersGetInFirst)
{
    ActiveSongNumber number;
    number.lock_shared(); // a reader holds it
    Writer writer(number);
    EXPECT_FALSE(number.try_lock()) << "held shared: no exclusive access";

    // A second reader, arriving while the writer waits inside lock(), is admitted at once
    // (a lock that prefers writers would turn it away).
    std::promise<bool> secondReader;
    std::thread([&] {
        const bool admitted = number.try_lock_shared();
        if (admitted)
            number.unlock_shared();
        secondReader.set_value(admitted);
    }).join();
    EXPECT_TRUE(secondReader.get_future().get());
    EXPECT_EQ(number.Get(), "") << "readers read while the writer waits";
    EXPECT_FALSE(writer.Acquired());

    number.unlock_shared(); // the last reader leaves
    writer.Join();
    EXPECT_TRUE(writer.Acquired());
    EXPECT_TRUE(number.try_lock_shared()) << "the writer has released it";
    number.unlock_shared();
}

TEST(ActiveSongNumber, ReadersWaitForAWriter)
{
    ActiveSongNumber number;
    number.lock();
    std::atomic<bool> read{false};
    std::thread reader([&] {
        std::shared_lock<ActiveSongNumber> lock(number);
        read = true;
    });
    EXPECT_FALSE(number.try_lock_shared());
    EXPECT_FALSE(read);
    number.unlock();
    reader.join();
    EXPECT_TRUE(read);
}

} // namespace
