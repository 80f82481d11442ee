#pragma once

#include "vell_midi/Sink.h"

#include "pcm/Device.h"
#include "pcm/RenderSource.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace vell_midi {

// The built-in General MIDI synthesizer: messages are queued with their due
// times and applied while the sound output pulls audio, each in the 64-frame
// block that holds its time, so the rendering does not depend on thread
// timing. Reverb and chorus are off and there is no dither: the same messages
// give the same samples, and silence is exact zeros.
class SynthesizerSink final : public Sink, private pcm::RenderSource {
public:
    // Never fails: without a sound device it plays into a silent one, without a
    // sound font it is silent; each is said once on the console.
    static std::shared_ptr<SynthesizerSink> Open();
    ~SynthesizerSink() override;

    void Send(const uint8_t* bytes, std::size_t size, int64_t dueTime) override;
    void Close() override;

private:
    struct Message {
        uint8_t size;
        std::array<uint8_t, 3> bytes;
    };

    SynthesizerSink() = default;
    bool LoadSoundFont_();
    void OpenDevice_();
    void Render(int16_t* dst, uint32_t frames, int64_t startTime) override;
    void Apply_(const Message& message);

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;

    std::mutex queueMutex_;
    std::multimap<int64_t, Message> queue_;

    std::unique_ptr<pcm::Device> device_;
    std::unique_ptr<pcm::PullStream> stream_;

    // Used by the device's consumer thread only.
    std::vector<std::pair<int64_t, Message>> due_;
    std::vector<float> left_;
    std::vector<float> right_;
};

}  // namespace vell_midi
