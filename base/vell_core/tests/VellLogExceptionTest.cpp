/*
 * Checks where VellLogException puts its line: in the file named by
 * kit::SetThreadExceptionLogPath, or on standard error when no path is set. The path outlives a
 * test, so each test clears it before it ends. One test reads the log back and compares whole
 * lines; the other swaps standard error for a file while the call runs and searches what was
 * caught.
 */
#include "TempFolder.h"

#include "kit/Split.h"
#include "kit/ThreadExceptionLog.h"
#include "kit/ThreadNames.h"
#include "vell_core/VellLogException.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// Standard error goes to a file until Stop, which gives what was written.
class CapturedStderr {
public:
    explicit CapturedStderr(std::string path) : path_(std::move(path))
    {
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The copy is taken before dup2 replaces standard error, else Stop would have nothing to
        // put back.
        saved_ = dup(STDERR_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    std::string Stop()
    {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        return ReadWholeFile(path_);
    }

private:
    std::string path_;
    int saved_ = -1;
};

// "YYYY-MM-DD HH:MM:SS " followed by rest.
bool IsStampedLine(const std::string& line, const std::string& rest)
{
    const std::string shape = "dddd-dd-dd dd:dd:dd ";
    // The size test comes first: compare throws when its start lies past the end of a short line.
    // The stamp is 20 characters, so rest must begin at index 20.
    if (line.size() != shape.size() + rest.size() || line.compare(shape.size(), rest.size(), rest) != 0)
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        // Checks the shape only: 9999-99-99 would pass, and the test needs no clock.
        if (shape[i] == 'd' ? !digit : line[i] != shape[i])
            return false;
    }
    return true;
}

TEST(VellLogException, AppendsOneLineNamingTheThreadFileAndLine)
{
    TempFolder folder;
    const std::string log = folder / "vell.threaderr";
    WriteWholeFile(log, "earlier entry\n");
    kit::SetThreadExceptionLogPath(log);

    std::thread([] {
        kit::threadNames.SetNameOfCurrentThread("GuiUpdate");
        VellLogException("boom", "gui_update", 631);
    }).join();
    std::thread([] { VellLogException("unnamed failure", "fill_thread", 12); }).join();

    const std::vector<std::string> lines = kit::Split(ReadWholeFile(log), "\n");
    // The old line, one from each thread, and the empty piece after the last newline.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "earlier entry");
    EXPECT_TRUE(IsStampedLine(lines[1], "[GuiUpdate] gui_update:631: boom")) << lines[1];
    EXPECT_TRUE(IsStampedLine(lines[2], "[unnamed] fill_thread:12: unnamed failure")) << lines[2];
    EXPECT_EQ(lines[3], "");
    kit::SetThreadExceptionLogPath("");
}

TEST(VellLogException, WithoutALogFileWritesStandardErrorOnly)
{
    TempFolder folder;
    kit::SetThreadExceptionLogPath("");
    CapturedStderr captured(folder / "stderr");
    EXPECT_NO_THROW(VellLogException("boom", "gui_update", 638));
    const std::string text = captured.Stop();
    EXPECT_NE(text.find("gui_update:638: boom\n"), std::string::npos) << text;

    // A log file that cannot be opened is no reason to throw either.
    kit::SetThreadExceptionLogPath(folder / "missing/vell.threaderr");
    EXPECT_NO_THROW(VellLogException("still fine", "gui_update", 638));
    kit::SetThreadExceptionLogPath("");
}

} // namespace
