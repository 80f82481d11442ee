#include "SynthesizerSink.h"

#include "SynthesizerPreload.h"

#include "vell_midi/SoundFont.h"
#include "vell_midi/SynthesizerSounds.h"

#include "endpoints/Endpoints.h"
#include "kit/CoutBuffer.h"

#include "FluidLibrary.h"

#include <malloc.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace vell_midi {
namespace {

constexpr uint32_t kRate = 44100;
constexpr uint16_t kChannels = 2;
// The synthesizer renders in blocks of this many frames; a message applied
// between two calls takes effect at the start of its next block.
constexpr uint32_t kBlockFrames = 64;
constexpr int64_t kNanosecondsPerSecond = 1000000000;
// The synthesizer's channels come in sets of 16: the song's, then the click's own.
constexpr int kSynthesizerChannels = 32;
constexpr int kClickChannel = 16;
// The synthesizer's own level, under the tracks' volumes and the master volume: the
// loudest demo song peaks near -2.5 dBFS with no clipped sample (the library's default,
// 0.2, left renders near -20 dBFS).
constexpr double kGain = 1.3;
// Dense arrangements go louder than the demo songs: a limiter holds them here, 1.2 dB
// under full scale, so that no sample clips; the demo songs stay under it, untouched.
constexpr float kCeiling = 0.871;
// After a peak the level comes back over a few hundred milliseconds, not at once,
// so that a loud passage does not pump.
constexpr float kRecoveryDbPerSecond = 20.0f;
// How late a message may reach the synthesizer and still sound at its
// constant latency, on a device that renders ahead.
constexpr int64_t kSenderAllowance = 10000000;
// A held load of the sound font begins after this at the latest: a window that shows no
// frame (a download first, a failed launch, a busy start) holds nothing back for long.
constexpr std::chrono::milliseconds kHeldAtMost{1000};
const pcm::Format kFormat{kRate, kChannels, 16};
// A sound card not open by then is said to be missing meanwhile.
constexpr std::chrono::seconds kCardOpensWithin{2};
// A card's opening that has settled is at its end: a moment is enough.
constexpr std::chrono::milliseconds kOpenerEndsWithin{2000};

// The synthesizers whose sound font is still loading.
struct FontsLoading {
    std::mutex mutex;
    std::condition_variable settled;
    int count = 0;
};

FontsLoading& TheFontsLoading()
{
    static FontsLoading loading;
    return loading;
}

// The synthesizers open now, for a tool that waits until they sound.
struct OpenSynthesizers {
    std::mutex mutex;
    std::vector<const SynthesizerSink*> sinks;
};

OpenSynthesizers& TheOpenSynthesizers()
{
    static OpenSynthesizers open;
    return open;
}

void SayOnce(std::atomic<bool>& said, const std::string& text)
{
    if (said.exchange(true))
        return;
    kit::CoutBuffer line;
    line << text << kit::endl;
}

void SaySilent(const std::string& id, pcm::Result result)
{
    static std::atomic<bool> said{false};
    SayOnce(said, "Built-in GM Synthesizer: sound device \"" + id + "\" cannot be used (error " + std::to_string(result) +
                      ", " + std::strerror(-result) + "); it plays into a silent device");
}

// The load on this thread may be given up: its files are read through the callbacks below.
thread_local const std::atomic<bool>* tLoadAbandoned = nullptr;

bool LoadAbandoned()
{
    return tLoadAbandoned != nullptr && tLoadAbandoned->load(std::memory_order_relaxed);
}

// A load on this thread through our own reader (below). The synthesizer's other loaders
// try the name after ours failed, and it is never a file: their complaints say nothing.
// What is said while our reader has the file open is about the file, and the first error
// then, or what our reader found, is why the load failed, which its result does not say.
thread_local bool tInOwnLoad = false;
thread_local bool tOwnFileOpen = false;
thread_local std::string tLoadFailure;

void LogFluid(int level, const char* message, void*)
{
    // A load given up fails on purpose; its complaints say nothing.
    if (LoadAbandoned() || (tInOwnLoad && !tOwnFileOpen))
        return;
    if (tOwnFileOpen && level <= FLUID_ERR && tLoadFailure.empty())
        tLoadFailure = message;
    kit::CoutBuffer line;
    line << "FluidSynth" << (level <= FLUID_ERR ? " error: " : ": ") << message << kit::endl;
}

void RouteFluidLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Fluid().set_log_function(FLUID_PANIC, LogFluid, nullptr);
        Fluid().set_log_function(FLUID_ERR, LogFluid, nullptr);
        Fluid().set_log_function(FLUID_WARN, LogFluid, nullptr);
        Fluid().set_log_function(FLUID_INFO, nullptr, nullptr);
        Fluid().set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

bool IsFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

constexpr char kPackageHint[] = " (the Debian package fluid-soundfont-gm provides one)";

std::string CannotBeLoaded(const std::string& path, const std::string& reason)
{
    return "\"" + path + "\" cannot be loaded as a General MIDI sound font: " + reason + kPackageHint;
}

// A sound font chosen through the environment is the only candidate: a wrong choice is
// reported instead of quietly replaced by another font.
std::vector<std::string> SoundFontCandidates(fluid_settings_t* settings)
{
    std::vector<std::string> candidates;
    if (const char* chosen = std::getenv("TESSALY_SOUNDFONT"); chosen != nullptr && *chosen != '\0')
        return {chosen};
    char* fromSettings = nullptr;
    if (Fluid().settings_dupstr(settings, "synth.default-soundfont", &fromSettings) == FLUID_OK && fromSettings) {
        candidates.emplace_back(fromSettings);
        Fluid().free(fromSettings);
    }
    for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/sounds/sf2/TimGM6mb.sf2"})
        candidates.emplace_back(path);
    return candidates;
}

// The sound font is read through a loader of our own, in pieces, so that a load given up
// (the program quits) ends within a piece instead of seconds later. The synthesizer tries
// its loaders in turn, ours first; its own would read the whole file again after ours
// gave up, so ours is named by a prefix on the path that only it opens.
constexpr char kOwnLoaderPrefix[] = "abandonable:";
constexpr fluid_long_long_t kReadPiece = 1 << 20;

struct FontFile {
    std::FILE* file;
    const std::atomic<bool>* abandoned;
};

void* OpenFontFile(const char* name)
{
    const std::size_t prefix = sizeof kOwnLoaderPrefix - 1;
    if (std::strncmp(name, kOwnLoaderPrefix, prefix) != 0)
        return nullptr;
    std::FILE* file = std::fopen(name + prefix, "rb");
    if (file == nullptr) {
        tLoadFailure = std::strerror(errno);
        return nullptr;
    }
    tOwnFileOpen = true;
    return new FontFile{file, tLoadAbandoned};
}

int ReadFontFile(void* buffer, fluid_long_long_t count, void* handle)
{
    const auto* font = static_cast<FontFile*>(handle);
    auto* to = static_cast<char*>(buffer);
    while (count > 0) {
        if (font->abandoned != nullptr && font->abandoned->load(std::memory_order_relaxed))
            return FLUID_FAILED;
        const auto piece = static_cast<std::size_t>(std::min(count, kReadPiece));
        if (std::fread(to, 1, piece, font->file) != piece) {
            if (tLoadFailure.empty())
                tLoadFailure = std::feof(font->file) ? "the file ends before its contents do; it may have been cut short"
                                                      : std::strerror(errno);
            return FLUID_FAILED;
        }
        to += piece;
        count -= static_cast<fluid_long_long_t>(piece);
    }
    return FLUID_OK;
}

int SeekFontFile(void* handle, fluid_long_long_t offset, int origin)
{
    return ::fseeko(static_cast<FontFile*>(handle)->file, static_cast<off_t>(offset), origin) == 0 ? FLUID_OK
                                                                                                   : FLUID_FAILED;
}

fluid_long_long_t TellFontFile(void* handle)
{
    const off_t at = ::ftello(static_cast<FontFile*>(handle)->file);
    return at < 0 ? FLUID_FAILED : static_cast<fluid_long_long_t>(at);
}

int CloseFontFile(void* handle)
{
    const auto* font = static_cast<FontFile*>(handle);
    std::fclose(font->file);
    delete font;
    tOwnFileOpen = false;
    return FLUID_OK;
}

bool AddOwnLoader(fluid_settings_t* settings, fluid_synth_t* synth)
{
    fluid_sfloader_t* loader = Fluid().new_defsfloader(settings);
    if (loader == nullptr)
        return false;
    Fluid().sfloader_set_callbacks(loader, OpenFontFile, ReadFontFile, SeekFontFile, TellFontFile, CloseFontFile);
    Fluid().synth_add_sfloader(synth, loader);
    return true;
}

int16_t ToSample(float value)
{
    const double scaled = std::round(static_cast<double>(value) * 32767.0);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

}  // namespace

LoadedSynthesizer LoadGeneralMidiSynthesizer(const std::atomic<bool>& abandoned)
{
    LoadedSynthesizer loaded;
    if (FluidLibrary::Open() == nullptr) {
        loaded.failure = FluidLibrary::OpenError();
        return loaded;
    }
    RouteFluidLog();
    loaded.settings = Fluid().new_settings();
    if (loaded.settings == nullptr) {
        loaded.failure = "the synthesizer's settings cannot be made";
        return loaded;
    }
    Fluid().settings_setnum(loaded.settings, "synth.sample-rate", kRate);
    Fluid().settings_setint(loaded.settings, "synth.reverb.active", 0);
    Fluid().settings_setint(loaded.settings, "synth.chorus.active", 0);
    Fluid().settings_setnum(loaded.settings, "synth.gain", kGain);
    Fluid().settings_setint(loaded.settings, "synth.midi-channels", kSynthesizerChannels);
    loaded.synth = Fluid().new_synth(loaded.settings);
    if (loaded.synth == nullptr) {
        loaded.failure = "the synthesizer cannot be made";
        return loaded;
    }
    // The sound font library loads samples with OpenMP; more threads gain
    // nothing measurable here, and their pool would live on in the process.
    omp_set_num_threads(1);
    if (!AddOwnLoader(loaded.settings, loaded.synth)) {
        loaded.failure = "the synthesizer's sound font reader cannot be made";
    } else {
        // Said of the first file there is, else of the first looked for.
        std::string missing;
        tLoadAbandoned = &abandoned;
        for (const std::string& path : SoundFontCandidates(loaded.settings)) {
            if (!IsFile(path)) {
                if (missing.empty())
                    missing = "no General MIDI sound font at \"" + path + "\"" + kPackageHint;
                continue;
            }
            // FluidSynth reads the file's header: a file that is no sound font is passed over
            // at once; one that looks like a sound font may still fail in its load (cut short).
            std::string failure;
            if (Fluid().is_soundfont(path.c_str()) == 0) {
                failure = CannotBeLoaded(path, "FluidSynth does not read it as one");
            } else {
                tLoadFailure.clear();
                tInOwnLoad = true;
                const bool read = Fluid().synth_sfload(loaded.synth, (kOwnLoaderPrefix + path).c_str(), 1) != FLUID_FAILED;
                tInOwnLoad = false;
                if (read) {
                    tLoadAbandoned = nullptr;
                    loaded.failure.clear();
                    // The load's working memory, freed in this thread's own heap, would stay
                    // with a thread that allocates nothing more (about 2.5 MB): hand it back.
                    ::malloc_trim(0);
                    return loaded;
                }
                failure = CannotBeLoaded(path, abandoned             ? std::string("its load was given up")
                                               : tLoadFailure.empty() ? std::string("FluidSynth fails to load it")
                                                                      : tLoadFailure);
            }
            if (loaded.failure.empty())
                loaded.failure = failure;
        }
        tLoadAbandoned = nullptr;
        if (loaded.failure.empty())
            loaded.failure = missing;
    }
    Fluid().delete_synth(loaded.synth);
    loaded.synth = nullptr;
    return loaded;
}

std::optional<std::string> MissingSoundFont()
{
    PreloadGeneralMidiSoundFont();
    SynthesizerPreload::Release();
    std::string failure = SynthesizerPreload::AwaitFailure();
    if (failure.empty())
        return std::nullopt;
    return failure;
}

void PreloadGeneralMidiSoundFont(bool held)
{
    if (held)
        SynthesizerPreload::Hold(kHeldAtMost);
    SynthesizerPreload::Start(LoadGeneralMidiSynthesizer);
}

void LetHeldSoundFontLoad()
{
    SynthesizerPreload::Release();
}

bool WaitUntilSynthesizersSound(std::chrono::milliseconds atMost)
{
    const auto until = std::chrono::steady_clock::now() + atMost;
    OpenSynthesizers& open = TheOpenSynthesizers();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(open.mutex);
            if (std::all_of(open.sinks.begin(), open.sinks.end(),
                            [](const SynthesizerSink* sink) { return sink->Sounding(); }))
                return true;
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void WaitForSoundFont()
{
    // Playback wants the font now: a load held for the window begins.
    SynthesizerPreload::Release();
    FontsLoading& loading = TheFontsLoading();
    std::unique_lock<std::mutex> lock(loading.mutex);
    loading.settled.wait(lock, [&] { return loading.count == 0; });
}

SynthesizerSink::SynthesizerSink() : limiter_(kCeiling, kRate, kRecoveryDbPerSecond) {}

std::shared_ptr<SynthesizerSink> SynthesizerSink::Open()
{
    std::shared_ptr<SynthesizerSink> sink(new SynthesizerSink());
    if (SynthesizerPreload::Pending()) {
        // The show opens and the window shows while the sound font loads.
        sink->fontState_ = kFontLoading;
        sink->OpenDevice_();
        sink->AttachPreloadedFont_();
    } else if (sink->LoadSoundFont_()) {
        sink->fontState_ = kFontReady;
        sink->OpenDevice_();
    }
    OpenSynthesizers& open = TheOpenSynthesizers();
    std::lock_guard<std::mutex> lock(open.mutex);
    open.sinks.push_back(sink.get());
    return sink;
}

bool SynthesizerSink::Sounding() const
{
    if (fontState_.load(std::memory_order_acquire) == kFontLoading)
        return false;
    if (opening_) {
        std::lock_guard<std::mutex> lock(opening_->mutex);
        if (!opening_->settled)
            return false;
    }
    std::lock_guard<std::mutex> lock(streamMutex_);
    return device_ && device_->Sounding();
}

SynthesizerSink::~SynthesizerSink()
{
    Close();
    if (fontLoader_.joinable())
        fontLoader_.join();
    if (synth_ != nullptr)
        Fluid().delete_synth(synth_);
    if (settings_ != nullptr)
        Fluid().delete_settings(settings_);
}

bool SynthesizerSink::LoadSoundFont_()
{
    static std::atomic<bool> saidNoFont{false};
    LoadedSynthesizer loaded;
    if (!SynthesizerPreload::Take(loaded)) {
        const std::atomic<bool> wanted{false};
        loaded = LoadGeneralMidiSynthesizer(wanted);
    }
    settings_ = loaded.settings;
    synth_ = loaded.synth;
    if (synth_ != nullptr)
        return true;
    {
        // A synthesizer closed during its load gave the load up: it has nothing to say.
        std::lock_guard<std::mutex> lock(fontMutex_);
        if (closing_)
            return false;
    }
    SayOnce(saidNoFont, "Built-in GM Synthesizer: " +
                            (loaded.failure.empty() ? std::string("its sound font cannot be loaded") : loaded.failure) +
                            "; it plays silently");
    return false;
}

void SynthesizerSink::AttachPreloadedFont_()
{
    {
        FontsLoading& loading = TheFontsLoading();
        std::lock_guard<std::mutex> lock(loading.mutex);
        ++loading.count;
    }
    fontLoader_ = std::thread([this] {
        bool loaded = false;
        try {
            loaded = LoadSoundFont_();
        } catch (const std::exception& e) {
            // Nothing may leave this thread: the synthesizer stays silent, as without a font.
            kit::CoutBuffer line;
            line << "Built-in GM Synthesizer: its sound font cannot be loaded (" << e.what() << ")" << kit::endl;
        }
        fontState_.store(loaded ? kFontReady : kFontMissing, std::memory_order_release);
        StartIfDue_();
        FontsLoading& loading = TheFontsLoading();
        {
            std::lock_guard<std::mutex> lock(loading.mutex);
            --loading.count;
        }
        loading.settled.notify_all();
    });
}

void SynthesizerSink::OpenDevice_()
{
    const std::string id = endpoints::DefaultRenderEndpointId();
    if (!pcm::Device::IsVirtualId(id)) {
        // The silent device plays until the card is open.
        std::unique_ptr<pcm::Device> silent;
        std::unique_ptr<pcm::PullStream> stream;
        if (pcm::Device::Open("virtual", silent) == 0 && silent->CreatePullStream(kFormat, *this, stream) == 0)
            Adopt_(std::move(silent), std::move(stream), false);
        auto opening = std::make_shared<CardOpening>();
        opening_ = opening;
        opener_ = std::make_unique<sys::WorkerThread>(
            "synth_device_open", sys::WorkerThread::Priority::Normal,
            [this, opening, id](const sys::StopToken&) { OpenCard_(opening, id); });
        openWatch_ = std::make_unique<sys::WorkerThread>(
            "synth_device_wait", sys::WorkerThread::Priority::Normal,
            [opening, id](const sys::StopToken& stop) {
                static std::atomic<bool> saidNotOpen{false};
                bool late = false;
                {
                    std::unique_lock<std::mutex> lock(opening->mutex);
                    late = !opening->changed.wait_for(lock, kCardOpensWithin,
                                                      [&] { return opening->settled || stop.StopRequested(); });
                }
                if (late)
                    SayOnce(saidNotOpen, "Built-in GM Synthesizer: sound device \"" + id + "\" has not opened within " +
                                             std::to_string(kCardOpensWithin.count()) +
                                             " s; it plays into a silent device until it does");
            },
            [opening] {
                std::lock_guard<std::mutex> lock(opening->mutex);
                opening->changed.notify_all();
            });
        return;
    }
    std::unique_ptr<pcm::Device> device;
    std::unique_ptr<pcm::PullStream> stream;
    pcm::Result result = pcm::Device::Open(id, device);
    if (result == 0)
        result = device->CreatePullStream(kFormat, *this, stream);
    if (result != 0) {
        SaySilent(id, result);
        device.reset();
        stream.reset();
        if (pcm::Device::Open("virtual", device) != 0 || device->CreatePullStream(kFormat, *this, stream) != 0)
            return;
    }
    Adopt_(std::move(device), std::move(stream), false);
}

void SynthesizerSink::OpenCard_(const std::shared_ptr<CardOpening>& opening, const std::string& id)
{
    std::unique_ptr<pcm::Device> device;
    pcm::Result result = pcm::Device::Open(id, device);
    {
        std::lock_guard<std::mutex> lock(opening->mutex);
        // What it opened is closed on the way out, as the sink would have, off its thread.
        if (opening->abandoned) {
            opening->settled = true;
            opening->changed.notify_all();
            return;
        }
        opening->adopting = true;
    }
    // Close waits for this part: the sink lives.
    std::unique_ptr<pcm::PullStream> stream;
    if (result == 0)
        result = device->CreatePullStream(kFormat, *this, stream);
    if (result == 0) {
        Adopt_(std::move(device), std::move(stream), true);
    } else {
        SaySilent(id, result);
        stream.reset();
        device.reset();
    }
    std::lock_guard<std::mutex> lock(opening->mutex);
    opening->adopting = false;
    opening->settled = true;
    opening->changed.notify_all();
}

void SynthesizerSink::Adopt_(std::unique_ptr<pcm::Device> device, std::unique_ptr<pcm::PullStream> stream, bool card)
{
    const int64_t lead = device->GetRenderLead();
    std::unique_ptr<pcm::Device> previous;
    {
        std::lock_guard<std::mutex> lock(streamMutex_);
        // Once the previous stream has stopped, its device renders no more: one device
        // at a time renders the synthesizer.
        if (stream_)
            stream_->Stop();
        stream_ = std::move(stream);
        previous = std::move(device_);
        device_ = std::move(device);
        card_ = card;
        latency_ = lead > 0 ? lead + kSenderAllowance : 0;
    }
    StartIfDue_();
    if (previous)
        previous->Close();
}

// Only a sound card plays on while the font loads. A virtual device, the silent one
// included, has time that nobody hears, and a render must not lose the song's start to
// silence: it starts when the font is in, so that no render ever waits for the font on
// the device's thread, under the lock that every message's wake-up takes.
void SynthesizerSink::StartIfDue_()
{
    std::lock_guard<std::mutex> lock(streamMutex_);
    if (stream_ && (card_ || fontState_.load() != kFontLoading))
        stream_->Start();
}

pcm::Underruns SynthesizerSink::GetUnderruns() const
{
    std::lock_guard<std::mutex> lock(streamMutex_);
    return device_ ? device_->GetUnderruns() : pcm::Underruns{};
}

void SynthesizerSink::Send(const uint8_t* bytes, std::size_t size, int64_t dueTime)
{
    Queue_(bytes, size, dueTime, false);
}

void SynthesizerSink::SendClick(const uint8_t* bytes, std::size_t size, int64_t dueTime)
{
    Queue_(bytes, size, dueTime, true);
}

void SynthesizerSink::Queue_(const uint8_t* bytes, std::size_t size, int64_t dueTime, bool click)
{
    if (fontState_.load(std::memory_order_acquire) == kFontMissing || size == 0 || size > 3)
        return;
    Message message{static_cast<uint8_t>(size), {}, click};
    std::copy(bytes, bytes + size, message.bytes.begin());
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.emplace(dueTime, message);
        wake = std::exchange(resting_, false);
    }
    // The sound committed ahead while resting never reaches the message's time; the
    // device is filled period by period again, so that the rest's sleep holds nothing up.
    if (wake) {
        std::lock_guard<std::mutex> lock(streamMutex_);
        if (stream_)
            stream_->Wake();
    }
}

bool SynthesizerSink::Resting()
{
    // Called on the consumer thread, as Render.
    const bool silent = due_.empty() && (fontState_.load(std::memory_order_acquire) != kFontReady ||
                                         Fluid().synth_get_active_voice_count(synth_) == 0);
    std::lock_guard<std::mutex> lock(queueMutex_);
    resting_ = silent && queue_.empty();
    return resting_;
}

void SynthesizerSink::Close()
{
    {
        OpenSynthesizers& open = TheOpenSynthesizers();
        std::lock_guard<std::mutex> lock(open.mutex);
        open.sinks.erase(std::remove(open.sinks.begin(), open.sinks.end(), this), open.sinks.end());
    }
    {
        std::lock_guard<std::mutex> lock(fontMutex_);
        closing_ = true;
        // Its loader thread is joined when it goes: the load it waits for ends at once.
        if (fontState_.load() == kFontLoading)
            SynthesizerPreload::Abandon();
    }
    if (opening_) {
        bool settled = false;
        {
            std::unique_lock<std::mutex> lock(opening_->mutex);
            opening_->abandoned = true;
            opening_->changed.notify_all();
            opening_->changed.wait(lock, [this] { return !opening_->adopting; });
            settled = opening_->settled;
        }
        // A card still opening is not waited for: its thread is let go, and closes what it
        // opens. One that has settled is at its end.
        opener_->StopWithin(settled ? kOpenerEndsWithin : std::chrono::milliseconds(0));
        openWatch_.reset();
    }
    std::unique_ptr<pcm::Device> device;
    {
        std::lock_guard<std::mutex> lock(streamMutex_);
        if (stream_)
            stream_->Stop();
        stream_.reset();
        device = std::move(device_);
    }
    // A sound card's close waits a bounded time for a sound server (pcm::Device).
    if (device)
        device->Close();
}

void SynthesizerSink::Render(int16_t* dst, uint32_t frames, int64_t startTime)
{
    if (fontState_.load(std::memory_order_acquire) != kFontReady) {
        // Messages stay queued; the synthesizer's blocks start when it has its font.
        std::fill(dst, dst + static_cast<std::size_t>(frames) * kChannels, int16_t{0});
        return;
    }
    if (!clickChannelSetUp_)
        SetUpClickChannel_();
    // Everything that can take effect in this period, and a block beyond it.
    const int64_t horizon =
        startTime + static_cast<int64_t>(frames + kBlockFrames) * kNanosecondsPerSecond / kRate - latency_;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        const auto end = queue_.lower_bound(horizon);
        due_.insert(due_.end(), queue_.begin(), end);
        queue_.erase(queue_.begin(), end);
    }
    left_.resize(kBlockFrames);
    right_.resize(kBlockFrames);
    const uint64_t periodFrame = rendered_;
    for (uint32_t done = 0; done < frames;) {
        // Up to the synthesizer's next block start, so that each call renders at most one new block.
        const uint64_t blockStart = (rendered_ + kBlockFrames - 1) / kBlockFrames * kBlockFrames;
        ApplyUntil_(blockStart, periodFrame, startTime);
        const uint64_t untilBlockEnd = rendered_ == blockStart ? kBlockFrames : blockStart - rendered_;
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(untilBlockEnd, frames - done));
        // Without a sounding voice the synthesizer gives exact zeros (no reverb, chorus or dither):
        // a device that pulls silence all the time costs next to nothing then. Only a whole block
        // is skipped, so that the synthesizer's own blocks stay where rendered_ puts them.
        if (count == kBlockFrames && rendered_ == blockStart && Fluid().synth_get_active_voice_count(synth_) == 0) {
            std::fill(dst + done * kChannels, dst + (done + count) * kChannels, int16_t{0});
            limiter_.Rest();
            done += count;
            rendered_ += count;
            continue;
        }
        Fluid().synth_write_float(synth_, static_cast<int>(count), left_.data(), 0, 1, right_.data(), 0, 1);
        limiter_.Process(left_.data(), right_.data(), count);
        for (uint32_t i = 0; i < count; ++i) {
            dst[(done + i) * kChannels] = ToSample(left_[i]);
            dst[(done + i) * kChannels + 1] = ToSample(right_[i]);
        }
        done += count;
        rendered_ += count;
    }
    due_.erase(due_.begin(), due_.begin() + static_cast<std::ptrdiff_t>(nextDue_));
    nextDue_ = 0;
}

// The General MIDI drum kit: a percussion channel takes its programs from the drum bank.
void SynthesizerSink::SetUpClickChannel_()
{
    Fluid().synth_set_channel_type(synth_, kClickChannel, CHANNEL_TYPE_DRUM);
    Fluid().synth_program_change(synth_, kClickChannel, 0);
    clickChannelSetUp_ = true;
}

void SynthesizerSink::ApplyUntil_(uint64_t frame, uint64_t periodFrame, int64_t startTime)
{
    for (; nextDue_ < due_.size(); ++nextDue_) {
        // The first frame at or after the message's time; a late message is applied at once.
        const int64_t offset = std::max<int64_t>(due_[nextDue_].first + latency_ - startTime, 0);
        const int64_t frames = (offset * kRate + kNanosecondsPerSecond - 1) / kNanosecondsPerSecond;
        if (periodFrame + static_cast<uint64_t>(frames) > frame)
            return;
        Apply_(due_[nextDue_].second);
    }
}

void SynthesizerSink::Apply_(const Message& message)
{
    const int channel = message.click ? kClickChannel : message.bytes[0] & 0x0F;
    const int data1 = message.bytes[1];
    const int data2 = message.bytes[2];
    switch (message.bytes[0] & 0xF0) {
    case 0x80:
        Fluid().synth_noteoff(synth_, channel, data1);
        break;
    case 0x90:
        if (data2 == 0)
            Fluid().synth_noteoff(synth_, channel, data1);
        else
            Fluid().synth_noteon(synth_, channel, data1, data2);
        break;
    case 0xA0:
        Fluid().synth_key_pressure(synth_, channel, data1, data2);
        break;
    case 0xB0:
        Fluid().synth_cc(synth_, channel, data1, data2);
        break;
    case 0xC0:
        Fluid().synth_program_change(synth_, channel, data1);
        break;
    case 0xD0:
        Fluid().synth_channel_pressure(synth_, channel, data1);
        break;
    case 0xE0:
        Fluid().synth_pitch_bend(synth_, channel, data1 | data2 << 7);
        break;
    default:
        break;  // system messages mean nothing to the synthesizer
    }
}

}  // namespace vell_midi
