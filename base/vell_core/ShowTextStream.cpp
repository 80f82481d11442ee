#include "ShowTextStream.h"

#include <cstring>

namespace vell_core_detail {
namespace {

// Large enough that a file's pages are read a few at a time, small enough to stay in
// the cache: the text of a big show runs to megabytes, each of its pages a fault and a
// copy when read whole.
constexpr size_t kBufferBytes = 64 * 1024;

} // namespace

ShowTextStream::ShowTextStream(std::FILE* file)
    : file_(file), buffer_(new char[kBufferBytes + 1]), current_(buffer_.get()), last_(buffer_.get())
{
    *last_ = '\0';
    Read_(0);
    // As RapidJSON takes a byte order mark: each of its bytes while they match.
    for (const unsigned char mark : {0xEFu, 0xBBu, 0xBFu}) {
        if (static_cast<unsigned char>(Peek()) != mark)
            break;
        Take();
    }
}

const char* ShowTextStream::Window(size_t size, const char** end)
{
    if (static_cast<size_t>(last_ - current_) < size && !ended_)
        Read_(static_cast<size_t>(last_ - current_));
    *end = last_;
    return current_;
}

void ShowTextStream::Read_(size_t kept)
{
    if (ended_)
        return;
    char* start = buffer_.get();
    offset_ += static_cast<size_t>(current_ - start);
    std::memmove(start, current_, kept);
    current_ = start;
    last_ = start + kept;
    while (!ended_ && last_ < start + kBufferBytes) {
        const size_t read = std::fread(last_, 1, static_cast<size_t>(start + kBufferBytes - last_), file_);
        last_ += read;
        ended_ = read == 0;
    }
    *last_ = '\0';
}

} // namespace vell_core_detail
