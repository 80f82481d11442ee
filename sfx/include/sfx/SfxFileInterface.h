#pragma once

#include <string>
#include <utility>

namespace vell::audio {

// A decoded effect file held whole in memory, as players and their streams see it.
// Its data is published once, when decoding has ended, and never changes after
// that, so streams on several threads read it without a lock.
class SfxFileInterface {
public:
    virtual ~SfxFileInterface() = default;
    // Begin and end of the interleaved PCM; an empty range until decoding has ended.
    virtual std::pair<const char*, const char*> Read() const = 0;
    virtual float Duration() const = 0;
    virtual unsigned ChannelCount() const = 0;
    virtual double SampleRate() const = 0;
    virtual std::string Path() const = 0;
    // 8 unsigned, 16 signed, 32 signed or float; 0 while the format is unknown.
    virtual int BitsPerSample() const = 0;
    // Decoding has ended, with or without data.
    virtual bool Decoded() const { return true; }
};

} // namespace vell::audio
