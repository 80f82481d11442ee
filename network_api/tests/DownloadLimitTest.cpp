#include "vell_networking/DownloadLimit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vell::networking {
namespace {

// A body's end against the listing, the answer's own announcement and the cap. A transfer
// can be reported complete with fewer bytes than its answer announced (a connection reset
// half-way, on a loaded machine): that is no whole file either.
TEST(DownloadLimit, AWholeBodyHasTheListedAndTheAnnouncedLengthAndStaysUnderTheCap)
{
    const struct {
        const char* label;
        uint64_t listed;
        uint64_t total;
        std::optional<uint64_t> announced;
        std::string problem;
    } rows[] = {
        {"as listed and announced", 3000, 3000, 3000, ""},
        {"as listed, nothing announced", 3000, 3000, std::nullopt, ""},
        {"nothing listed, as announced", 0, 3000, 3000, ""},
        {"nothing listed, nothing announced", 0, 3000, std::nullopt, ""},
        {"short of the announcement", 0, 1500, 3000, "The server sent 1500 bytes where it announced 3000"},
        {"beyond the announcement", 0, 3001, 3000, "The server sent 3001 bytes where it announced 3000"},
        {"short of the listing", 3000, 1500, 1500, "The server sent 1500 bytes where 3000 are listed"},
        {"as listed, short of the announcement", 3000, 3000, 6000,
         "The server sent 3000 bytes where it announced 6000"},
        {"over the cap", 0, DownloadLimit::kChangeLogCap + 1, std::nullopt,
         "The server sent more than the 16 MiB a file may have"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        DownloadLimit limit;
        limit.listedSize = row.listed;
        limit.cap = DownloadLimit::kChangeLogCap;
        EXPECT_EQ(limit.EndProblem(row.total, row.announced), row.problem);
    }
}

} // namespace
} // namespace vell::networking
