/*
 * Runs both path functions against a table of environment values, covering absolute, unset, empty
 * and relative ones. Each row sets or clears its variable itself, because the environment belongs
 * to the whole process and would otherwise carry over from the row before.
 */
#include "vell_paths/Paths.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(UserDataBasePath, XdgDataHomeOnlyWhenAbsolute)
{
    // Shows that the function works before any application object exists.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // A fixed home folder makes the fallback path predictable on every machine.
    ASSERT_EQ(setenv("HOME", "/home/op", 1), 0);

    struct Row {
        const char* xdg; // nullptr: unset
        const char* expected;
    } rows[] = {
        {"/data/xdg", "/data/xdg"},
        {"/data/xdg/", "/data/xdg"},
        {nullptr, "/home/op/.local/share"},
        {"", "/home/op/.local/share"},
        {"rel/x", "/home/op/.local/share"},
    };
    for (const auto& row : rows) {
        if (row.xdg)
            ASSERT_EQ(setenv("XDG_DATA_HOME", row.xdg, 1), 0);
        else
            ASSERT_EQ(unsetenv("XDG_DATA_HOME"), 0);
        EXPECT_EQ(vell::paths::UserDataBasePath().toStdString(), row.expected)
            << (row.xdg ? row.xdg : "(unset)");
    }
}

TEST(SfxDataBasePath, ConfiguredOnlyWhenAbsoluteElseBesideTheProgram)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // TEST_PROGRAM_FOLDER has to name the folder of the running test binary, since the fallback is
    // taken from the program's own path.
    const std::string beside = std::string(TEST_PROGRAM_FOLDER) + "/sfx-data";
    struct Row {
        const char* configured; // nullptr: unset
        std::string expected;
    } rows[] = {
        {"/opt/sfx/", "/opt/sfx"},
        {nullptr, beside},
        {"", beside},
        {"relative/sfx", beside},
    };
    for (const auto& row : rows) {
        if (row.configured)
            ASSERT_EQ(setenv("TESSALY_SFX_DATA", row.configured, 1), 0);
        else
            ASSERT_EQ(unsetenv("TESSALY_SFX_DATA"), 0);
        EXPECT_EQ(vell::paths::SfxDataBasePath().toStdString(), row.expected)
            << (row.configured ? row.configured : "(unset)");
    }
}

} // namespace
