/*
 * Reads a whole audio file into memory, decodes it in one go to PCM and hands the samples with
 * their format to a new heap object that passes to the caller. The descriptor and the stored bytes
 * are released on every path, also when an exception leaves the function. A file that cannot be
 * read or decoded reaches the caller as an AudioSampleContentError that names the path.
 */
#include "vell_audio/CreateAudioSampleContent.h"

#include "vell_audio/AudioSampleContentError.h"
#include "vell_audio/OggVorbisContentError.h"
#include "vell_audio/OggVorbisDecoder.h"

#include "kit/Format.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell_audio {
namespace {

struct OpenFile {
    explicit OpenFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor twice.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    const int fd;
};

// The whole file as it is stored.
std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    const auto fail = [&] { return AudioSampleContentError(kit::format("Error opening audio file %s.", path.c_str())); };
    const OpenFile file(path);
    const int fd = file.fd;
    struct stat status {};
    // The buffer is sized from st_size, which can be relied on only for a regular file, not for a
    // pipe or a device.
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw fail();
    std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 before the expected size means that the file got shorter meanwhile; going on
        // would loop forever.
        if (n <= 0)
            throw fail();
        done += static_cast<size_t>(n);
    }
    return bytes;
}

} // namespace

AudioSampleContent* CreateAudioSampleContent(const std::string& path)
{
    const std::vector<uint8_t> file = ReadWholeFile(path);
    try {
        OggVorbisDecoder decoder(file.data(), static_cast<int64_t>(file.size()));
        std::vector<uint8_t> pcm = decoder.Decode();
        return new AudioSampleContent(path, std::move(pcm), decoder.BitsPerChannel(), decoder.ChannelCount(),
                                      decoder.SampleRateHz(), decoder.SampleCount());
    } catch (const OggVorbisContentError& e) {
        // The decoder knows only bytes; the user needs to know which file is at fault.
        throw AudioSampleContentError(kit::format("Audio file %s cannot be played: %s.", path.c_str(), e.what()));
    }
}

} // namespace vell_audio
