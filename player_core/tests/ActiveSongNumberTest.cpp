#include "player_core/ActiveSongNumber.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <shared_mutex>
#include <thread>

namespace {

// Writes the song number as the player does, on its own thread.
class Writer {
public:
    explicit Writer(ActiveSongNumber& number)
    {
        thread_ = std::thread([this, &number] {
            starting_.set_value();
            std::lock_guard<ActiveSongNumber> lock(number);
            acquired_ = true;
        });
        starting_.get_future().wait();
    }
    ~Writer() { Join(); }
    void Join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    bool Acquired() const { return acquired_; }

private:
    std::promise<void> starting_;
    std::atomic<bool> acquired_{false};
    std::thread thread_;
};

TEST(ActiveSongNumber, AWriterWaitsForTheReadersAndNewReadersGetInFirst)
{
    ActiveSongNumber number;
    number.lock_shared(); // a reader holds it
    Writer writer(number);
    EXPECT_FALSE(number.try_lock()) << "held shared: no exclusive access";

    // A second reader, arriving while the writer waits, is admitted at once.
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
