/*
 * Pins down how the two version types read text, compare and refuse. VELLVersion is filled by
 * SetWithString, takes a major number alone and holds parts up to 65535; FileVersion reads in its
 * constructor, needs both parts and stops at 255. Refusals differ too: the first throws
 * CL::ChangeLogVersionError, the second std::invalid_argument.
 */
#include "vell_core/ChangeLogVersionError.h"
#include "vell_core/FileVersion.h"
#include "vell_core/VELLVersion.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

using cmn::FileVersion;
using cmn::VELLVersion;

VELLVersion Read(const std::string& text)
{
    VELLVersion version;
    version.SetWithString(text);
    return version;
}

TEST(VELLVersion, ReadsWritesAndOrdersVersions)
{
    struct Row {
        const char* text;
        uint16_t major;
        uint16_t minor;
        const char* written;
    } rows[] = {
        {"1.10", 1, 10, "1.10"},    {"1.9", 1, 9, "1.9"}, {"2", 2, 0, "2.0"},
        {"65535.65535", 65535, 65535, "65535.65535"}, {"0.0", 0, 0, "0.0"}, {"007.010", 7, 10, "7.10"},
    };
    // Leading zeros are dropped and do not mean octal: 007.010 is 7.10, not 7.8. The written form
    // must read back as the same version, even where it differs from the input, as 2.0 does from
    // 2.
    for (const auto& row : rows) {
        const VELLVersion version = Read(row.text);
        EXPECT_EQ(version.GetMajor(), row.major) << row.text;
        EXPECT_EQ(version.GetMinor(), row.minor) << row.text;
        EXPECT_EQ(version.GetAsString(), row.written) << row.text;
        EXPECT_EQ(Read(version.GetAsString()), version) << row.text;
    }
    // Parts compare as numbers: 9 is below 10, though as text 1.9 sorts after 1.10.
    EXPECT_LT(Read("1.9"), Read("1.10"));
    EXPECT_LT(Read("1.65535"), Read("2"));
    EXPECT_FALSE(Read("2") < Read("2.0"));
    EXPECT_EQ(Read("2"), VELLVersion(2, 0));
    EXPECT_NE(Read("2.1"), VELLVersion(2, 0));

    VELLVersion version;
    version.SetMajor(3);
    version.SetMinor(4);
    EXPECT_EQ(version.GetAsString(), "3.4");
}

TEST(VELLVersion, RefusesTextThatIsNoVersionAndKeepsTheOldValue)
{
    static_assert(std::is_base_of_v<std::runtime_error, CL::ChangeLogVersionError>);
    for (const std::string text : {"", "x", "1.", ".1", "1.2.3", "-1", " 1.2", "1.2 ", "+1", "1,2", "70000.0", "1.65536",
                                   "99999999999999999999"}) {
        // None of the texts gives 3.4, so a half-finished read shows: storing the major part of
        // 1.65536 before refusing the minor would leave 1.4.
        VELLVersion version(3, 4);
        try {
            version.SetWithString(text);
            // Reached only when nothing was thrown; the loop then still tries the other texts.
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const CL::ChangeLogVersionError& e) {
            EXPECT_EQ(std::string(e.what()), "Change log version \"" + text + "\" cannot be read");
        }
        EXPECT_EQ(version, VELLVersion(3, 4)) << text;
    }
}

TEST(FileVersion, ComparesByMajorThenMinor)
{
    EXPECT_GE(FileVersion("1.1"), FileVersion("1.0"));
    EXPECT_GE(FileVersion("1.0"), FileVersion("1.0"));
    EXPECT_FALSE(FileVersion("1.0") >= FileVersion("1.1"));
    EXPECT_GT(FileVersion("2.0"), FileVersion("1.255"));
    EXPECT_EQ(FileVersion("255.255"), FileVersion(255, 255));
    EXPECT_EQ(FileVersion("01.10").GetMinor(), 10);
}

TEST(FileVersion, RefusesTextThatIsNoVersion)
{
    for (const std::string text : {"256.0", "1", "", "1.", ".1", "1.256", "1.2.3", "a.b", "-1.0", "1 .0"}) {
        try {
            FileVersion version(text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + text + "\""), std::string::npos) << e.what();
        }
    }
}

} // namespace
