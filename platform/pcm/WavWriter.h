#pragma once

#include "pcm/Format.h"
#include "pcm/Result.h"

#include <cstdint>
#include <string>

namespace pcm {

// Records 16-bit PCM into a RIFF WAV file: the data goes to a temporary file
// beside the target, which gets its sizes and is renamed into place on Close.
// A capture that is never closed leaves no file at the target.
class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    bool IsOpen() const { return fd_ >= 0; }
    const Format& GetFormat() const { return format_; }

    Result Open(const std::string& path, const Format& format);
    Result Append(const int16_t* samples, uint32_t frames);
    Result Close();

private:
    void Discard_();

    std::string path_;
    std::string temporaryPath_;
    Format format_;
    int fd_ = -1;
    uint64_t dataBytes_ = 0;
    Result firstError_ = 0;
};

}  // namespace pcm
