#include "musical_ui/ErrorLogFile.h"

#include "vell_core/IgnoreFileSizeSignal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>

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

ino_t Inode(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// An entry is added at the end of the log as it stands, in the same file, whatever the log
// holds (a running program's log may be large); a log that the entry would take past
// 4 MiB starts afresh with its header instead of growing on.
TEST(ErrorLogFile, AnEntryIsAppendedAndALogPastItsBoundStartsAfresh)
{
    constexpr qint64 kMiB = 1024 * 1024;
    const struct Row {
        const char* name;
        qint64 size;
        bool kept;
    } rows[] = {{"1 MiB", kMiB, true},
                {"4 KiB short of 4 MiB", 4 * kMiB - 4096, true},
                {"4 MiB", 4 * kMiB, false},
                {"400 MiB", 400 * kMiB, false}};
    std::ostringstream sink;
    std::streambuf* const out = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* const err = std::cerr.rdbuf(sink.rdbuf());
    QTemporaryDir folder;
    const vell::ErrorLogFile log(folder.path().toStdString(), "Tessaly", "2.5.0 - ");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            QFile old(QString::fromStdString(log.Path()));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old log\n");
            // Sparse: the size without the disk space.
            ASSERT_TRUE(old.resize(row.size));
        }
        const ino_t before = Inode(log.Path());
        EXPECT_EQ(log.Append("the end line"), "");
        EXPECT_EQ(Inode(log.Path()) == before, row.kept);
        std::ifstream in(log.Path(), std::ios::binary);
        std::string head(30, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        const std::string end = ": the end line\n";
        in.seekg(-static_cast<std::streamoff>(end.size()), std::ios::end);
        std::string tail(end.size(), '\0');
        in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
        EXPECT_EQ(tail, end);
        const qint64 size = QFile(QString::fromStdString(log.Path())).size();
        if (row.kept) {
            EXPECT_EQ(head.substr(0, 8), "old log\n");
            EXPECT_GT(size, row.size);
            EXPECT_LT(size, row.size + 64);
        } else {
            EXPECT_EQ(head, "Marrow Lane Services Error Log");
            EXPECT_LT(size, 64 * 1024);
        }
    }
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
}

// Cut short part-way (here by the file size limit, as a full disk would), the entry is
// taken back: the log stays as it was and the reason is returned and said.
TEST(ErrorLogFile, AnEntryThatCannotBeWrittenWholeLeavesTheLogAsItWas)
{
    QTemporaryDir folder;
    const vell::ErrorLogFile log(folder.path().toStdString(), "Tessaly", "2.5.0 - ");
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* const savedOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const savedErr = std::cerr.rdbuf(err.rdbuf());
    log.Append("first");
    const std::string before = Read(log.Path());
    vell::IgnoreFileSizeSignal();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = before.size() + 5;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string problem = log.Append("an entry longer than five bytes");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::cout.rdbuf(savedOut);
    std::cerr.rdbuf(savedErr);

    EXPECT_EQ(Read(log.Path()), before);
    EXPECT_EQ(problem, "Cannot write \"" + log.Path() + "\": File too large");
    EXPECT_NE(err.str().find("The error log could not be written: " + problem + "\n"), std::string::npos)
        << err.str();
}

} // namespace
