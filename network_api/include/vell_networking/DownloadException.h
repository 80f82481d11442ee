#pragma once

#include <exception>
#include <string>

namespace vell_download {

// A show download failed; the text is meant for the user.
class DownloadException : public std::exception {
public:
    explicit DownloadException(const std::string& text);
    DownloadException(const DownloadException&) = default;
    const char* what() const noexcept override;

private:
    std::string text;
};

} // namespace vell_download
