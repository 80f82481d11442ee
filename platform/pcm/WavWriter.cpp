/*
 * Records samples into a WAV file that appears under its final name only once complete. Open
 * writes a provisional header to a temporary file, Append adds samples and counts their bytes, and
 * Close puts in the real sizes, syncs and renames. The first failed Append is remembered and makes
 * Close discard the recording.
 */
#include "WavWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pcm {
namespace {

// 12 bytes of RIFF head, 24 of format chunk and 8 of data chunk head.
constexpr uint32_t kHeaderBytes = 44;

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x1234 becomes 34 12.
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void BuildHeader(uint8_t* h, const Format& format, uint32_t dataBytes)
{
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, format.channels);
    Put32(h + 24, format.rate);
    Put32(h + 28, format.rate * format.BytesPerFrame());
    Put16(h + 32, static_cast<uint16_t>(format.BytesPerFrame()));
    Put16(h + 34, format.bitsPerSample);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

Result WriteAll(int fd, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -errno;
        }
        // write may take only part of the data, so the loop goes on with the rest.
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

WavWriter::~WavWriter()
{
    Discard_();
}

Result WavWriter::Open(const std::string& path, const Format& format)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary file shares the target's folder, so the rename stays within one file system:
    // out/a.wav is written as out/.a.wav. plus six characters. mkstemp fills those in, so it needs
    // a writable, terminated buffer.
    std::vector<char> pattern(folder.begin(), folder.end());
    const std::string rest = "/." + name + ".XXXXXX";
    pattern.insert(pattern.end(), rest.begin(), rest.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return -errno;
    fd_ = fd;
    path_ = path;
    temporaryPath_ = pattern.data();
    format_ = format;
    dataBytes_ = 0;
    firstError_ = 0;
    uint8_t header[kHeaderBytes];
    BuildHeader(header, format_, 0);
    const Result result = WriteAll(fd_, header, sizeof header);
    if (result != 0)
        Discard_();
    return result;
}

Result WavWriter::Append(const int16_t* samples, uint32_t frames)
{
    if (fd_ < 0)
        return -EBADF;
    const size_t bytes = static_cast<size_t>(frames) * format_.BytesPerFrame();
    const Result result = WriteAll(fd_, samples, bytes);
    if (result == 0)
        dataBytes_ += bytes;
    else if (firstError_ == 0)
        firstError_ = result;
    return result;
}

Result WavWriter::Close()
{
    if (fd_ < 0)
        return 0;
    Result result = firstError_;
    // The header's size fields have 32 bits, and the larger one holds the data plus 36.
    if (result == 0 && dataBytes_ > UINT32_MAX - 36)
        result = -EFBIG;
    if (result == 0) {
        uint8_t header[kHeaderBytes];
        BuildHeader(header, format_, static_cast<uint32_t>(dataBytes_));
        if (::pwrite(fd_, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
            result = errno != 0 ? -errno : -EIO;
    }
    // mkstemp makes the file private to its owner, so others are given read access here. Syncing
    // before the rename keeps unsaved data from appearing under the final name.
    if (result == 0 && (::fchmod(fd_, 0644) != 0 || ::fsync(fd_) != 0))
        result = -errno;
    if (result != 0) {
        Discard_();
        return result;
    }
    const int closed = ::close(fd_);
    // Cleared even if close failed, so that the descriptor is not closed twice.
    fd_ = -1;
    if (closed != 0) {
        result = -errno;
        ::unlink(temporaryPath_.c_str());
        return result;
    }
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        result = -errno;
        ::unlink(temporaryPath_.c_str());
    }
    return result;
}

void WavWriter::Discard_()
{
    // Does nothing after Close, so the destructor removes only a recording that was never
    // finished.
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(temporaryPath_.c_str());
    fd_ = -1;
}

}  // namespace pcm
