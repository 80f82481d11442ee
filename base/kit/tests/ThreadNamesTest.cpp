/*
 * Checks that a name set through kit::threadNames belongs to the thread that set it, kept whole
 * there while the system's copy is cut to fit.
 */
#include "kit/ThreadNames.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <thread>

namespace {

TEST(KitThreadNames, NamesTheCallingThreadOnly)
{
    const std::string longName = "update_generator_of_the_feed";
    std::string ownName;
    std::string systemName;
    std::string otherThreadName = "unset";
    // Runs on a thread of its own, which leaves the test's thread unnamed for the later check.
    std::thread([&] {
        kit::threadNames.SetNameOfCurrentThread(longName);
        ownName = kit::threadNames.GetNameOfCurrentThread();
        // Room for 15 characters and the terminator: the 28-character name reads back as
        // "update_generato".
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        systemName = name;
        std::thread([&] { otherThreadName = kit::threadNames.GetNameOfCurrentThread(); }).join();
    }).join();

    EXPECT_EQ(ownName, longName);
    EXPECT_EQ(systemName, longName.substr(0, 15));
    EXPECT_EQ(otherThreadName, "");
    EXPECT_EQ(kit::threadNames.GetNameOfCurrentThread(), "");

    kit::threadNames.SetNameOfCurrentThread("Parent");
    EXPECT_EQ(kit::threadNames.GetNameOfCurrentThread(), "Parent");
}

} // namespace
