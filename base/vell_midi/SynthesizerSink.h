#pragma once

#include "PeakLimiter.h"
#include "SynthesizerPreload.h"
#include "vell_midi/Sink.h"

#include "pcm/Device.h"
#include "pcm/RenderSource.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace vell_midi {

// A synthesizer with the General MIDI sound font loaded; synth is null when none loads,
// or when abandoned became true during the load, which then ends within a moment.
LoadedSynthesizer LoadGeneralMidiSynthesizer(const std::atomic<bool>& abandoned);

// The built-in General MIDI synthesizer: messages are queued with their due
// times and applied while the sound output pulls audio, each one constant
// latency after its due time, so the rendering does not depend on thread
// timing. The latency covers how far ahead the device renders (nothing for a
// device that takes each period when it is due) and how late a message may
// arrive. A message takes effect at the start of the synthesizer's first
// 64-frame block at or after its frame: notes sound between the device's
// periods, not on them. Reverb and chorus are off and there is no dither: the
// same messages give the same samples, and silence is exact zeros. A limiter on the
// output keeps dense passages from clipping, without delaying the sound. The metronome
// click has a percussion channel of its own, beyond the song's 16.
//
// One opened while the program's preloaded sound font is still loading takes it
// when it is in: the caller goes on at once. Until then it keeps every message it is
// sent; a sound card gets silence meanwhile, and a virtual device, whose time is a
// test's or nobody's, starts consuming only when the sound font is in. Nothing waits
// for the font on the device's thread.
class SynthesizerSink final : public Sink, private pcm::RenderSource {
public:
    // Never fails: without a sound device it plays into a silent one, without a
    // sound font it is silent; each is said once on the console.
    static std::shared_ptr<SynthesizerSink> Open();
    ~SynthesizerSink() override;

    void Send(const uint8_t* bytes, std::size_t size, int64_t dueTime) override;
    void Close() override;
    bool HasClickChannel() const override { return true; }
    void SendClick(const uint8_t* bytes, std::size_t size, int64_t dueTime) override;

    // From a message's due time to its sound, on the device's time line.
    int64_t GetLatency() const { return latency_; }
    // Whether it has its sound font, or knows it has none, and its device sounds what it
    // renders (pcm::Device::Sounding).
    bool Sounding() const;
    pcm::Underruns GetUnderruns() const;

private:
    struct Message {
        uint8_t size;
        std::array<uint8_t, 3> bytes;
        bool click; // for the click's channel
    };

    enum FontState { kFontMissing, kFontLoading, kFontReady };

    SynthesizerSink();
    bool LoadSoundFont_();
    // Takes the preloaded sound font on a thread of its own.
    void AttachPreloadedFont_();
    void OpenDevice_();
    void StartStream_();
    void Queue_(const uint8_t* bytes, std::size_t size, int64_t dueTime, bool click);
    void SetUpClickChannel_();
    void Render(int16_t* dst, uint32_t frames, int64_t startTime) override;
    bool Resting() override;
    // Applies every waiting message whose frame is at or before frame.
    void ApplyUntil_(uint64_t frame, uint64_t periodFrame, int64_t startTime);
    void Apply_(const Message& message);

    // Written once, before fontState_ becomes kFontReady.
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    std::atomic<FontState> fontState_{kFontMissing};
    // Set before the font's loader starts: the device starts once the font is in, or known missing.
    bool startWithFont_ = false;
    // Guarded by fontMutex_.
    bool closing_ = false;
    std::mutex fontMutex_;
    std::thread fontLoader_;

    std::mutex queueMutex_;
    std::multimap<int64_t, Message> queue_;
    // The device tops itself up in larger pieces: the next message wakes it. Guarded by queueMutex_.
    bool resting_ = false;

    std::unique_ptr<pcm::Device> device_;
    // Guards stream_ between a message's wake-up and Close.
    std::mutex streamMutex_;
    std::unique_ptr<pcm::PullStream> stream_;
    int64_t latency_ = 0;

    // Used by the device's consumer thread only.
    // Frames rendered since the synthesizer was made: its blocks start at multiples of 64.
    uint64_t rendered_ = 0;
    bool clickChannelSetUp_ = false;
    // Taken from the queue, in due order, and not applied yet.
    std::vector<std::pair<int64_t, Message>> due_;
    std::size_t nextDue_ = 0;
    std::vector<float> left_;
    std::vector<float> right_;
    PeakLimiter limiter_;
};

}  // namespace vell_midi
