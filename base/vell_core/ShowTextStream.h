#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

namespace vell_core_detail {

// The bytes of an open file as a RapidJSON input stream, read through a buffer that
// stays in the cache, as RapidJSON's file stream reads them (a UTF-8 byte order mark
// taken first, a NUL at the end), and with a window on the bytes ahead for a scanner
// that takes a run of them at once.
class ShowTextStream {
public:
    using Ch = char;

    // The most bytes a window shows.
    static constexpr size_t kLargestWindow = 4096;

    // The file must stay open while the stream reads it.
    explicit ShowTextStream(std::FILE* file);
    ShowTextStream(const ShowTextStream&) = delete;
    ShowTextStream& operator=(const ShowTextStream&) = delete;

    char Peek() const { return *current_; }
    char Take()
    {
        const char c = *current_;
        if (current_ < last_ && ++current_ == last_)
            Read_(0);
        return c;
    }
    size_t Tell() const { return offset_ + static_cast<size_t>(current_ - buffer_.get()); }

    // Not used by a reader that does not parse in place.
    void Put(char) {}
    void Flush() {}
    char* PutBegin() { return nullptr; }
    size_t PutEnd(char*) { return 0; }

    // The bytes from the next one on, at least size of them (at most kLargestWindow)
    // unless the file ends first; *end is a NUL.
    const char* Window(size_t size, const char** end);
    // Takes count bytes of the window at once.
    void Skip(size_t count) { current_ += count; }

private:
    // Keeps the kept bytes from current_ on, moved to the buffer's start, and reads more
    // after them.
    void Read_(size_t kept);

    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    char* current_;
    // The end of the bytes read; a NUL lies there.
    char* last_;
    // Where in the file the buffer starts.
    size_t offset_ = 0;
    bool ended_ = false;
};

} // namespace vell_core_detail
