/*
 * Checks how the show folder is chosen and how the bundled demo show is copied on the first run.
 * The fixture builds a small tree in a temporary folder, and each lookup uses a fresh ShowLocator,
 * so what one call passes on to the next lies on disk alone. The tests cover the order of
 * precedence, a copy that later runs leave untouched, the modes of the copied files and folders,
 * and a missing bundled show. Two of them change process-wide state, the working directory or the
 * umask, and put it back before they check results.
 */
#include "musical_ui/ShowLocator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

using vell::ShowLocator;

namespace {

// A data folder, a bundled show with one file, and a working directory, all temporary.
class ShowLocatorTest : public ::testing::Test {
protected:
    ShowLocatorTest()
    {
        QDir(root_.path()).mkpath("data");
        QDir(root_.path()).mkpath("program/demo-show/Demo Show/data");
        Write(Bundled() + "/Demo Show.showdata", "show");
        Write(Bundled() + "/data/1.mid", "midi");
    }

    QString Path(const QString& relative) const { return QDir(root_.path()).filePath(relative); }
    QString Data() const { return Path("data"); }
    QString Bundled() const { return Path("program/demo-show/Demo Show"); }

    // ASSERT_TRUE returns from the enclosing function, which must be void; a failure here is
    // recorded but does not stop the caller.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        // The marker tells a file that cannot be opened from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void WriteSetting(const QByteArray& folder) const
    {
        Write(QDir(Data()).filePath("general_settings.vell"), "[Show]\nfolder=" + folder + "\n");
    }

    QString Locate(const QString& commandLine) const { return ShowLocator(commandLine, Data(), Bundled()).Locate(); }

    QTemporaryDir root_;
};

TEST_F(ShowLocatorTest, TheCommandLineBeatsTheSettingWhichBeatsTheDemo)
{
    // Kept so that the process can leave the temporary folder again before the checks, and before
    // the fixture deletes it.
    const QString working = QDir::currentPath();
    WriteSetting("Shows/Configured");
    ASSERT_TRUE(QDir::setCurrent(root_.path()));
    // Resolved against the working directory and cleaned of "..", even though "elsewhere" does not
    // exist. The relative setting is resolved against the data folder instead.
    const QString fromCommandLine = Locate("elsewhere/../Given");
    const QString fromSetting = Locate("");
    WriteSetting(Path("Absolute").toUtf8());
    const QString absoluteSetting = Locate("");
    QDir::setCurrent(working);

    EXPECT_EQ(fromCommandLine, Path("Given"));
    EXPECT_EQ(fromSetting, Path("data/Shows/Configured"));
    EXPECT_EQ(absoluteSetting, Path("Absolute"));
    // The demo is copied only when it is the one chosen.
    EXPECT_FALSE(QFileInfo::exists(Path("data/Demo Show")));
}

TEST_F(ShowLocatorTest, TheFirstRunCopiesTheDemoAndLaterRunsKeepTheCopy)
{
    EXPECT_EQ(Locate(""), Path("data/Demo Show"));
    EXPECT_EQ(Read(Path("data/Demo Show/Demo Show.showdata")), "show");
    EXPECT_EQ(Read(Path("data/Demo Show/data/1.mid")), "midi");
    // Only the copy is left in the data folder, no staging folder.
    EXPECT_EQ(QDir(Data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Demo Show"});

    // An edit in the copy and a newer bundled file: copying again would show in one of the two
    // reads below.
    Write(Path("data/Demo Show/Demo Show-1.1.logdata"), "edited");
    Write(Bundled() + "/Demo Show.showdata", "newer");
    EXPECT_EQ(Locate(""), Path("data/Demo Show"));
    EXPECT_EQ(Read(Path("data/Demo Show/Demo Show-1.1.logdata")), "edited");
    EXPECT_EQ(Read(Path("data/Demo Show/Demo Show.showdata")), "show");
}

// Whatever the bundled show's modes, the copy gets the usual ones less the user's umask.
TEST_F(ShowLocatorTest, TheCopyGetsTheUsualModesLessTheUmask)
{
    namespace fs = std::filesystem;
    const fs::path bundled = Bundled().toStdString();
    fs::permissions(bundled / "Demo Show.showdata", fs::perms::owner_read);
    fs::permissions(bundled / "data" / "1.mid", fs::perms::owner_read);
    // Without write permission on the folder, a copy that took over this mode could not have files
    // created in it.
    fs::permissions(bundled / "data", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(bundled, fs::perms::owner_all);

    struct Case {
        mode_t umask;
        fs::perms folders;
        fs::perms files;
    };
    // New folders start from 0777 and files from 0666, less the umask: 022 gives 0755 and 0644,
    // 027 gives 0750 and 0640.
    for (const Case& c : {Case{022, fs::perms(0755), fs::perms(0644)}, Case{027, fs::perms(0750), fs::perms(0640)}}) {
        const mode_t old = ::umask(c.umask);
        const QString copy = Locate("");
        ::umask(old);
        const fs::path root = copy.toStdString();
        EXPECT_EQ(fs::status(root).permissions(), c.folders) << std::oct << c.umask;
        EXPECT_EQ(fs::status(root / "data").permissions(), c.folders) << std::oct << c.umask;
        EXPECT_EQ(fs::status(root / "Demo Show.showdata").permissions(), c.files) << std::oct << c.umask;
        EXPECT_EQ(fs::status(root / "data" / "1.mid").permissions(), c.files) << std::oct << c.umask;
        EXPECT_EQ(Read(copy + "/data/1.mid"), "midi");
        // With the copy gone the next case has to copy again; otherwise it would find the modes
        // made under the first umask.
        fs::remove_all(root);
    }
    // Files can be removed only from a writable folder, so the temporary tree needs this mode back
    // for its cleanup.
    fs::permissions(bundled / "data", fs::perms::owner_all);
}

TEST_F(ShowLocatorTest, AMissingBundledShowIsAnErrorNamingIt)
{
    const QString missing = Path("program/demo-show/Gone");
    try {
        ShowLocator("", Data(), missing).Locate();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.toStdString()), std::string::npos) << e.what();
    }
    // A failed copy leaves nothing behind in the data folder.
    EXPECT_EQ(QDir(Data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

} // namespace
