#include "ReadFileBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vell_core_detail {
namespace {

// Closes the descriptor when the read ends, however it ends.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Descriptor() const { return descriptor_; }

private:
    const int descriptor_;
};

} // namespace

std::string TryReadFileBytes(const std::string& path, std::string& bytes)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return "not a file";
    const OpenFile file(path);
    if (file.Descriptor() < 0)
        return std::strerror(errno);
    // In one piece at the size the file had: a show's data runs to megabytes, and every
    // copy through a growing buffer costs its own pages. A file that grew meanwhile is
    // read on to its end.
    std::string text(static_cast<size_t>(info.st_size) + 1, '\0');
    size_t length = 0;
    for (;;) {
        if (length == text.size())
            text.resize(text.size() * 2);
        const ssize_t got = read(file.Descriptor(), &text[length], text.size() - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return "read error";
        if (got == 0)
            break;
        length += static_cast<size_t>(got);
    }
    text.resize(length);
    bytes = std::move(text);
    return {};
}

std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    const std::string problem = TryReadFileBytes(path, bytes);
    if (!problem.empty())
        throw std::runtime_error(path + ": cannot be read: " + problem);
    return bytes;
}

} // namespace vell_core_detail
