/*
 * Runs a test's work on a second thread and carries an exception back to the thread that calls
 * Join, where the test framework can report it.
 */
#pragma once

#include "kit/ThreadNames.h"

#include <exception>
#include <functional>
#include <thread>

// Runs body on a named thread and hands back what it threw.
class TestThread {
public:
    TestThread(const char* name, std::function<void()> body)
        : thread_([this, name, body = std::move(body)] {
              kit::threadNames.SetNameOfCurrentThread(name);
              try {
                  body();
              } catch (...) {
                  failure_ = std::current_exception();
              }
          })
    {
    }
    void Join()
    {
        // Joining first makes reading failure_ safe without a lock. Join must run before
        // destruction, since destroying a joinable std::thread terminates the program.
        thread_.join();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    // Declared before thread_ so that it is initialized before the new thread can write to it.
    std::exception_ptr failure_;
    std::thread thread_;
};
