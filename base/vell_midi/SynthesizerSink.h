#pragma once

#include "PeakLimiter.h"
#include "SynthesizerPreload.h"
#include "vell_midi/Sink.h"

#include "pcm/Device.h"
#include "pcm/RenderSource.h"
#include "sys/WorkerThread.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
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
//
// A sound card is opened on a thread of its own: a sound server that never answers holds
// its open for half a minute, and nobody waits for it. Meanwhile the synthesizer plays
// into the silent device, and switches over to the card once it is open; one that is not
// open within two seconds is said once on the console. Closed before it opened, the
// card's opening is let go (sys::WorkerThread::StopWithin) and closes what it opened.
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
    int64_t GetLatency() const { return latency_.load(); }
    // Whether it has its sound font, or knows it has none, and its device sounds what it
    // renders (pcm::Device::Sounding); never while its sound card is still opening.
    bool Sounding() const;
    pcm::Underruns GetUnderruns() const;

private:
    struct Message {
        uint8_t size;
        std::array<uint8_t, 3> bytes;
        bool click; // for the click's channel
    };

    enum FontState { kFontMissing, kFontLoading, kFontReady };

    // A sound card's opening, shared with the thread that opens it.
    struct CardOpening {
        std::mutex mutex;
        std::condition_variable changed;
        // The sink closed: the opening's thread touches it no more.
        bool abandoned = false;
        // The opening's thread works on the sink: Close waits until it is done.
        bool adopting = false;
        // The card is the sink's device, or could not be opened.
        bool settled = false;
    };

    SynthesizerSink();
    bool LoadSoundFont_();
    // Takes the preloaded sound font on a thread of its own.
    void AttachPreloadedFont_();
    void OpenDevice_();
    // On the opening's thread: opens the card and, unless the sink closed meanwhile,
    // plays into it instead of the silent device.
    void OpenCard_(const std::shared_ptr<CardOpening>& opening, const std::string& id);
    // Plays into device from now on; the device played into until now is closed.
    void Adopt_(std::unique_ptr<pcm::Device> device, std::unique_ptr<pcm::PullStream> stream, bool card);
    // Starts the stream once it is due: a card's at once, a silent one's once the font is in.
    void StartIfDue_();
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
    // Guarded by fontMutex_.
    bool closing_ = false;
    std::mutex fontMutex_;
    std::thread fontLoader_;

    std::mutex queueMutex_;
    std::multimap<int64_t, Message> queue_;
    // The device tops itself up in larger pieces: the next message wakes it. Guarded by queueMutex_.
    bool resting_ = false;

    // Guards device_, stream_ and card_ between a message's wake-up, the card's opening and Close.
    mutable std::mutex streamMutex_;
    std::unique_ptr<pcm::Device> device_;
    std::unique_ptr<pcm::PullStream> stream_;
    // The device is a sound card (not a virtual or the silent one).
    bool card_ = false;
    std::atomic<int64_t> latency_{0};

    // A sound card still opening, or opened, on a thread of its own.
    std::shared_ptr<CardOpening> opening_;
    std::unique_ptr<sys::WorkerThread> opener_;
    // Says once that the card did not open in time.
    std::unique_ptr<sys::WorkerThread> openWatch_;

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
