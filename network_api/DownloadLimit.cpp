/*
 * Judges a download's size at three points: when a length is announced, while bytes arrive and
 * once the body has ended. Each check returns the reason to refuse, or an empty text. A listed
 * size other than 0 replaces the general cap.
 */
#include "vell_networking/DownloadLimit.h"

#include "SizeText.h"

namespace vell::networking {

uint64_t DownloadLimit::CapOf(const std::string& fileType)
{
    return fileType == "SONG" ? kSongCap : kFileCap;
}

std::string DownloadLimit::AnnouncedProblem(uint64_t length) const
{
    // Only too much is refused here: with 1000 bytes listed, an announced 900 passes, and
    // EndProblem finds the shortfall.
    if (listedSize != 0)
        return length <= listedSize ? std::string()
                                    : "The server announced " + std::to_string(length) + " bytes where " +
                                          std::to_string(listedSize) + " are listed";
    return length <= cap ? std::string()
                         : "The server announced " + std::to_string(length) + " bytes, more than the " +
                               SizeText(cap) + " a file may have";
}

std::string DownloadLimit::ReceivedProblem(uint64_t received) const
{
    if (listedSize != 0)
        return received <= listedSize ? std::string()
                                      : "The server sent at least " + std::to_string(received) + " bytes where " +
                                            std::to_string(listedSize) + " are listed";
    return received <= cap ? std::string() : "The server sent more than the " + SizeText(cap) + " a file may have";
}

std::string DownloadLimit::EndProblem(uint64_t total, std::optional<uint64_t> announced) const
{
    // The body is whole now, so the size must match exactly: 900 of 1000 listed bytes fails,
    // though ReceivedProblem lets it through.
    if (listedSize != 0 && total != listedSize)
        return "The server sent " + std::to_string(total) + " bytes where " + std::to_string(listedSize) +
               " are listed";
    if (announced && total != *announced)
        return "The server sent " + std::to_string(total) + " bytes where it announced " +
               std::to_string(*announced);
    // Applies the cap when no size is listed.
    return ReceivedProblem(total);
}

} // namespace vell::networking
