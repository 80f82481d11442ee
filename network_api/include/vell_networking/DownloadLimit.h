#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vell::networking {

// How many bytes one download may bring. A listed size is exact: a body that ends
// shorter, or that grows or is announced larger, is no copy of the listed file. Where
// the listing gives no size (0), the cap bounds the body instead.
struct DownloadLimit {
    static constexpr uint64_t kMiB = uint64_t{1024} * 1024;
    static constexpr uint64_t kSongCap = 2048 * kMiB;    // a song's file: recorded audio
    static constexpr uint64_t kFileCap = 64 * kMiB;      // any other file of a show
    static constexpr uint64_t kChangeLogCap = 16 * kMiB; // a change log fetched on its own

    // The cap of a show's file of that listing type.
    static uint64_t CapOf(const std::string& fileType);

    // Why a body announced at length bytes cannot be the file; empty when it can. A
    // shorter announcement is judged by the body's end.
    std::string AnnouncedProblem(uint64_t length) const;
    // Why a body of which received bytes have come so far cannot be the file; empty
    // while it can.
    std::string ReceivedProblem(uint64_t received) const;
    // Why a whole body of total bytes is not the file; empty when it is. A body that
    // ends at another length than the answer announced (where it came as it is, not
    // encoded) is no whole body either, whatever the transfer reported.
    std::string EndProblem(uint64_t total, std::optional<uint64_t> announced = std::nullopt) const;

    uint64_t listedSize = 0; // 0: the listing gives no size
    uint64_t cap = kFileCap;
};

} // namespace vell::networking
