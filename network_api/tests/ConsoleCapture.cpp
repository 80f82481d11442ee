/*
 * Swaps descriptors 1 and 2 for temporary files and reads them back on demand, flushing the
 * buffers before each switch or read so that text lands where it was meant to.
 */
#include "ConsoleCapture.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace vell::networking::testing {

namespace {

void FlushAll()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

} // namespace

ConsoleCapture::ConsoleCapture()
{
    Redirect_(out_, STDOUT_FILENO);
    Redirect_(err_, STDERR_FILENO);
}

ConsoleCapture::~ConsoleCapture()
{
    // Both texts must be read before Restore_ closes their files.
    const std::string out = Out();
    const std::string err = Err();
    Restore_(out_);
    Restore_(err_);
    std::cout << out << std::flush;
    std::cerr << err << std::flush;
}

std::string ConsoleCapture::Out() const
{
    return Read_(out_);
}

std::string ConsoleCapture::Err() const
{
    return Read_(err_);
}

void ConsoleCapture::Redirect_(Stream& stream, int fd)
{
    FlushAll();
    char name[] = "/tmp/console_capture_XXXXXX";
    stream.file = mkstemp(name);
    if (stream.file < 0)
        throw std::runtime_error("cannot create a capture file");
    // The open descriptor keeps the file usable without its name, and its space is freed once the
    // last descriptor closes.
    unlink(name);
    stream.fd = fd;
    stream.saved = dup(fd);
    dup2(stream.file, fd);
}

void ConsoleCapture::Restore_(Stream& stream)
{
    FlushAll();
    dup2(stream.saved, stream.fd);
    close(stream.saved);
    close(stream.file);
}

std::string ConsoleCapture::Read_(const Stream& stream)
{
    FlushAll();
    std::string text;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        // The redirected descriptor shares this file's offset, so pread leaves it alone and later
        // output still appends; 5000 captured bytes arrive as 4096, 904, then 0, which ends the
        // loop.
        const ssize_t n = pread(stream.file, buffer, sizeof buffer, offset);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        offset += n;
    }
    return text;
}

} // namespace vell::networking::testing
