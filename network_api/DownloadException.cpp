/*
 * An exception whose what() hands out the text given at construction.
 */
#include "vell_networking/DownloadException.h"

namespace vell_download {

DownloadException::DownloadException(const std::string& text) : text(text) {}

const char* DownloadException::what() const noexcept
{
    return text.c_str();
}

} // namespace vell_download
