/*
 * Checks that text streamed into a kit::CoutBuffer reaches standard output in whole lines, even
 * with many threads writing at once. Descriptor 1 is swapped for a pipe that a reader thread
 * drains while the writers run. Stop puts the old descriptor back, joins the reader and returns
 * the collected text. Call it once per capture, after the writers are done: destroying a capture
 * whose reader is still joinable would end the process.
 */
#include "kit/CoutBuffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Sends standard output into a pipe that a reader thread drains until Stop.
class CapturedStdout {
public:
    CapturedStdout()
    {
        // Text already waiting in stdio goes to the real output first, or it would land in the
        // pipe.
        std::fflush(stdout);
        EXPECT_EQ(pipe(fds_), 0);
        saved_ = dup(STDOUT_FILENO);
        dup2(fds_[1], STDOUT_FILENO);
        // Leaves descriptor 1 as the sole write end in this process; a second one left open would
        // keep the reader from seeing the end.
        close(fds_[1]);
        // A pipe holds a limited amount, so without a reader running alongside, the writers would
        // block once it is full.
        reader_ = std::thread([this] {
            char chunk[4096];
            ssize_t n;
            while ((n = read(fds_[0], chunk, sizeof chunk)) > 0)
                text_.append(chunk, static_cast<size_t>(n));
        });
    }

    std::string Stop()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO); // closes the last write end: the reader sees the end
        close(saved_);
        // The reader appends to text_ without a lock, so text_ may be read only after this join.
        reader_.join();
        close(fds_[0]);
        return text_;
    }

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
    std::thread reader_;
    std::string text_;
};

std::string ExpectedLine(int thread, int line)
{
    std::ostringstream text;
    text << "thread " << thread << " line " << line << " 1 0 -7 2.5 " << std::string(40, 'a' + thread);
    return text.str();
}

TEST(KitCoutBuffer, LinesOfManyThreadsNeverMix)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 1000;
    CapturedStdout captured;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            kit::CoutBuffer buffer;
            const std::string filler(40, static_cast<char>('a' + t));
            for (int n = 0; n < kLines; ++n) {
                // Many small pieces per line, so a buffer that wrote piecewise would mix.
                buffer << "thread " << t << " line " << n << ' ' << true << ' ' << false << ' ' << -7L << ' '
                       << 2.5 << ' ';
                for (char c : filler)
                    buffer << c;
                buffer << kit::endl;
            }
        });
    }
    for (auto& writer : writers)
        writer.join();
    const std::string text = captured.Stop();

    std::set<std::string> expected;
    for (int t = 0; t < kThreads; ++t)
        for (int n = 0; n < kLines; ++n)
            expected.insert(ExpectedLine(t, n));
    std::istringstream lines(text);
    std::string line;
    std::set<std::string> seen;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(expected.count(line), 1u) << "mixed line: " << line;
        seen.insert(line);
    }
    // The count of 8000 catches a line written twice, which the set of seen lines would hide.
    EXPECT_EQ(count, kThreads * kLines);
    EXPECT_EQ(seen.size(), expected.size());
    EXPECT_EQ(text.back(), '\n');
}

TEST(KitCoutBuffer, DestructorWritesTheRest)
{
    CapturedStdout captured;
    {
        kit::CoutBuffer buffer;
        buffer << "first" << kit::endl;
        // An unsigned char must come out as the number 200, not as a raw byte.
        buffer << "rest " << static_cast<unsigned char>(200);
    }
    {
        kit::CoutBuffer empty;
    }
    EXPECT_EQ(captured.Stop(), "first\nrest 200");
}

} // namespace
