/*
 * Checks that each license type converts to its text and back, and that unknown input on either
 * side falls back to none.
 */
#include "vell_core/LicenseType.h"

#include <gtest/gtest.h>

namespace {

TEST(LicenseType, TextsRoundTripAndOtherTextsReadAsNone)
{
    const struct {
        vell::LicenseType type;
        const char* text;
    } rows[] = {
        {vell::LicenseType::None, "none"},
        {vell::LicenseType::Pellmora, "pellmora"},
        {vell::LicenseType::Tessaly, "tessaly"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(vell::LicenseTypeToString(row.type), row.text);
        EXPECT_EQ(vell::LicenseTypeFromString(row.text), row.type) << row.text;
    }

    // Matching is exact: other capitals, a trailing space and a digit are unknown texts, and none
    // of them throws.
    for (const char* text : {"Tessaly", "", "2", "tessaly ", "PELLMORA"})
        EXPECT_EQ(vell::LicenseTypeFromString(text), vell::LicenseType::None) << '"' << text << '"';
    EXPECT_EQ(vell::LicenseTypeToString(static_cast<vell::LicenseType>(7)), "none");
}

} // namespace
