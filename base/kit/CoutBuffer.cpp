/*
 * Gathers text in a per-object string and hands it to the console descriptor as one line. The
 * operators only append; ending the line or destroying the buffer triggers the write. The mutex
 * and the choice of descriptor are shared by the whole process, but line_ has no lock, so a buffer
 * must not be used by two threads at once.
 */
#include "kit/CoutBuffer.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace kit {

namespace {

std::mutex& OutputMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::atomic<bool> toStandardError{false};

} // namespace

void CoutBuffer::SendToStandardError()
{
    toStandardError = true;
}

CoutBuffer::~CoutBuffer()
{
    // An ended line has already been cleared, so only unfinished text is written here, without a
    // newline.
    if (!line_.empty())
        Write_();
}

CoutBuffer& CoutBuffer::operator<<(std::string_view text)
{
    line_.append(text);
    return *this;
}

// Without this overload a literal would select the deleted const void* one, because a pointer
// conversion ranks above constructing a string_view.
CoutBuffer& CoutBuffer::operator<<(const char* text)
{
    return *this << std::string_view(text);
}

CoutBuffer& CoutBuffer::operator<<(const std::string& text)
{
    return *this << std::string_view(text);
}

CoutBuffer& CoutBuffer::operator<<(char c)
{
    line_.push_back(c);
    return *this;
}

CoutBuffer& CoutBuffer::operator<<(bool value)
{
    line_.push_back(value ? '1' : '0');
    return *this;
}

CoutBuffer& CoutBuffer::operator<<(double value)
{
    // The default notation of a standard stream.
    char text[32];
    // Six significant digits are kept: 44100.123 prints as 44100.1 and 2.0 as 2.
    std::snprintf(text, sizeof text, "%g", value);
    line_.append(text);
    return *this;
}

CoutBuffer& CoutBuffer::AppendSigned_(long long value)
{
    line_.append(std::to_string(value));
    return *this;
}

CoutBuffer& CoutBuffer::AppendUnsigned_(unsigned long long value)
{
    line_.append(std::to_string(value));
    return *this;
}

CoutBuffer& CoutBuffer::operator<<(EndOfLine)
{
    line_.push_back('\n');
    Write_();
    return *this;
}

void CoutBuffer::Write_() noexcept
{
    // Held across the whole loop, since a line may need several partial writes.
    std::lock_guard<std::mutex> lock(OutputMutex());
    const bool error = toStandardError;
    // What the stdio layer holds was written before this line.
    std::fflush(error ? stderr : stdout);
    const int descriptor = error ? STDERR_FILENO : STDOUT_FILENO;
    const char* data = line_.data();
    size_t left = line_.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            break; // a console that is gone loses the line; nothing to report it to
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // Clearing makes the buffer reusable and keeps the destructor from writing the line again.
    line_.clear();
}

} // namespace kit
