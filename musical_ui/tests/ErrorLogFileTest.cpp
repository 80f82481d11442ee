#include "musical_ui/ErrorLogFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A later failed start replaces what the running program added; the program adds to
// what is there, and a missing log starts with its header.
TEST(ErrorLogFile, AppendAddsAnEntryAndAFailedStartReplacesTheLog)
{
    std::ostringstream sink;
    std::streambuf* const out = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* const err = std::cerr.rdbuf(sink.rdbuf());
    QTemporaryDir folder;
    const vell::ErrorLogFile log(folder.path().toStdString(), "Tessaly", "2.5.0 - ");
    EXPECT_EQ(log.Path(), folder.path().toStdString() + "/vell_pm_error_log.txt");

    log.Append("first");
    const std::string once = Read(log.Path());
    log.Append("second");
    const std::string twice = Read(log.Path());
    log.ReplaceWithException(std::runtime_error("broken"));
    const std::string replaced = Read(log.Path());
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);

    EXPECT_EQ(once.rfind("Marrow Lane Services Error Log\n", 0), 0u) << once;
    EXPECT_EQ(once.substr(once.size() - 8), ": first\n");
    EXPECT_EQ(twice.substr(0, once.size()), once);
    EXPECT_EQ(twice.substr(twice.size() - 9), ": second\n");
    EXPECT_EQ(Count(twice, "Marrow Lane Services Error Log"), 1u);
    EXPECT_EQ(Count(replaced, "first"), 0u);
    EXPECT_EQ(Count(replaced, "\tException: broken\n"), 1u);
}

} // namespace
