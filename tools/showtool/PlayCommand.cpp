#include "Commands.h"
#include "HeadlessOperator.h"
#include "KeptFile.h"
#include "PendingFile.h"
#include "SecondsText.h"
#include "TemporarySettingsFolder.h"

#include "vell_tessaly/Tessaly2Interface.h"

#include "vell_midi/Destinations.h"
#include "vell_midi/SoundFont.h"
#include "vell_midi/SynthesizerSounds.h"
#include "vell_midi/TimeSource.h"

#include "endpoints/Endpoints.h"
#include "pcm/VirtualDevices.h"
#include "sys/SteadyTimeSource.h"
#include "sys/VirtualClock.h"
#include "vell_core/CallbackDispatcher.h"
#include "vell_core/WriteFileAtomically.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace showtool {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;
// How long a live play waits for the sound device to sound at most.
constexpr std::chrono::seconds kDeviceSoundsWithin{10};
// The virtual sound device that the built-in synthesizer renders into.
const char* const kRenderDevice = "render";
constexpr double kDefaultTailSeconds = 2.0;
constexpr double kDefaultHoldSeconds = 2.0;
// Without an operator, a song that waits this long for one is given up.
constexpr double kDefaultLongestWaitSeconds = 600.0;
constexpr double kLongestSeconds = 24.0 * 60.0 * 60.0;
// The --midi-log steps of virtual time.
constexpr int64_t kLogStep = 10 * 1000000;
// How far a render moves virtual time at a time: the synthesizer still applies each
// message at its own frame, and the threads hand over ten times a second, not a hundred.
constexpr int64_t kRenderStep = 100 * 1000000;

// A number of seconds from 0 to most, in nanoseconds.
int64_t ParseSeconds(const std::string& text, const std::string& what, double most)
{
    size_t used = 0;
    double value = -1.0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !std::isfinite(value) || value < 0.0 || value > most) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", most);
        throw UsageError(what + " \"" + text + "\" is not a number of seconds from 0 to " + limit);
    }
    return static_cast<int64_t>(std::llround(value * kNanosecondsPerSecond));
}

// The operator's options: --operator auto|none (auto unless told), --hold with auto,
// --max-hold with none.
HeadlessOperator::Options ParseOperator(const std::optional<std::string>& mode, const std::optional<std::string>& hold,
                                        const std::optional<std::string>& longestWait)
{
    HeadlessOperator::Options options;
    if (mode && *mode != "auto" && *mode != "none")
        throw UsageError("operator \"" + *mode + "\" is neither auto nor none");
    options.mode = mode && *mode == "none" ? HeadlessOperator::Mode::None : HeadlessOperator::Mode::Automatic;
    if (hold && options.mode != HeadlessOperator::Mode::Automatic)
        throw UsageError("--hold goes with --operator auto");
    if (longestWait && options.mode != HeadlessOperator::Mode::None)
        throw UsageError("--max-hold goes with --operator none");
    options.hold = hold ? ParseSeconds(*hold, "hold", kLongestSeconds)
                        : std::llround(kDefaultHoldSeconds * kNanosecondsPerSecond);
    options.longestWait = longestWait ? ParseSeconds(*longestWait, "max-hold", kLongestSeconds)
                                      : std::llround(kDefaultLongestWaitSeconds * kNanosecondsPerSecond);
    return options;
}

// Why the operator gave up, told on its thread.
class GiveUp {
public:
    void Set(const std::string& reason)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reason_ = reason;
    }
    std::optional<std::string> Get()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return reason_;
    }

private:
    std::mutex mutex_;
    std::optional<std::string> reason_;
};

// The time at which the song ended, noted on the output's timing thread, which cannot
// move a virtual clock on meanwhile. Made after the player, so that the player's own
// handler has gone on to the next song first. A render then ends after the tail.
struct SongEnd {
    SongEnd(sys::TimeSource& clock, std::optional<int64_t> renderTail)
    {
        notify::callbackDispatcher.AddCallback(this, notify::names::stopped_at_end_of_song, [this, &clock,
                                                                                               renderTail](void*) {
            const int64_t now = clock.Now();
            {
                std::lock_guard<std::mutex> lock(mutex);
                time = now;
            }
            ended.notify_all();
            if (renderTail)
                pcm::VirtualDevices::StopAt(kRenderDevice, now + *renderTail);
        });
    }
    ~SongEnd() { notify::callbackDispatcher.RemoveCallbacksForTarget(this); }
    SongEnd(const SongEnd&) = delete;
    SongEnd& operator=(const SongEnd&) = delete;

    std::optional<int64_t> Get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return time;
    }

    // In real time: until the song has ended or the steady clock reaches deadline.
    void WaitUntil(int64_t deadline)
    {
        std::unique_lock<std::mutex> lock(mutex);
        const std::chrono::steady_clock::time_point until{std::chrono::nanoseconds(deadline)};
        ended.wait_until(lock, until, [this] { return time.has_value(); });
    }

    std::mutex mutex;
    std::condition_variable ended;
    std::optional<int64_t> time;
};

uint8_t RecorderIndex()
{
    for (const vell_midi::MidiEndPoint& destination : vell_midi::Destinations::List()) {
        if (destination.id == "recorder")
            return destination.index;
    }
    throw std::runtime_error("the MIDI recorder is not among the MIDI destinations");
}

// Opens the show, loads and plays the song with the operator at the console and runs
// until it has ended: the lockstep device moves time while it renders, else this thread
// moves it. Returns when playback and rendering have stopped, with the player shut down
// and the mix stored, at the time rendering ended. A play the operator gave up on throws
// the reason; a mix that cannot be stored throws, naming the file and the reason.
int64_t Play(sys::VirtualClock& clock, const std::string& showFolder, const std::string& song, bool render,
             int64_t tail, const HeadlessOperator::Options& operatorOptions)
{
    TemporarySettingsFolder settings;
    const KeptFile mix((std::filesystem::path(showFolder) / "mixersettings").string());
    vell::Tessaly2Interface show(showFolder, settings.Path(), nullptr);
    SongEnd end(clock, render ? std::optional<int64_t>(tail) : std::nullopt);
    GiveUp giveUp;

    show.LoadSong(song);
    std::cout << "playing song " << song << " \"" << show.GetSongNamesBySongNumber()[song] << "\"" << std::endl;
    show.Play();
    {
        const HeadlessOperator person(
            show, clock, operatorOptions, [&end] { return end.Get().has_value(); },
            [&giveUp, &clock, render](const std::string& reason) {
                giveUp.Set(reason);
                if (render)
                    pcm::VirtualDevices::StopAt(kRenderDevice, clock.Now());
            });
        if (render) {
            pcm::VirtualDevices::Release(kRenderDevice);
            pcm::VirtualDevices::WaitStopped(kRenderDevice);
        } else {
            while (!end.Get() && !giveUp.Get())
                clock.AdvanceTo(clock.Now() + kLogStep);
        }
    }
    if (const std::optional<std::string> reason = giveUp.Get())
        throw std::runtime_error(*reason);
    const std::optional<int64_t> ended = end.Get();
    if (!ended)
        throw std::runtime_error("the song did not end");
    show.Shutdown();
    show.SaveMixerSettings();
    return render ? *ended + tail : *ended;
}

// Plays the song in real time on the built-in synthesizer into the default sound device
// until it ends, at most for seconds; returns the steady time at which it started.
int64_t PlayLive(const std::string& showFolder, const std::string& song, int64_t seconds)
{
    TemporarySettingsFolder settings;
    const KeptFile mix((std::filesystem::path(showFolder) / "mixersettings").string());
    vell::Tessaly2Interface show(showFolder, settings.Path(), nullptr);
    sys::SteadyTimeSource& clock = sys::SteadyTimeSource::Instance();
    SongEnd end(clock, std::nullopt);

    show.LoadSong(song);
    // The sound device started with the show, and a sound server plays its stream only
    // some time later (a suspended sink takes a while to resume): a note due before then
    // would be heard late. A play in the program starts from a device long since
    // sounding; so does this one, as soon as the device sounds.
    if (!vell_midi::WaitUntilSynthesizersSound(kDeviceSoundsWithin))
        throw std::runtime_error("the sound device did not start to play within " +
                                 std::to_string(kDeviceSoundsWithin.count()) + " s");
    std::cout << "playing song " << song << " \"" << show.GetSongNamesBySongNumber()[song] << "\" live" << std::endl;
    const int64_t start = clock.Now();
    show.Play();
    end.WaitUntil(start + seconds * kNanosecondsPerSecond);
    show.Shutdown();
    return start;
}

} // namespace

int RunPlay(Arguments& args)
{
    const std::optional<std::string> wav = args.Option("--render");
    const std::optional<std::string> tailOption = args.Option("--tail");
    const std::optional<std::string> log = args.Option("--midi-log");
    const std::optional<std::string> live = args.Option("--live");
    const std::optional<std::string> mode = args.Option("--operator");
    const std::optional<std::string> hold = args.Option("--hold");
    const std::optional<std::string> longestWait = args.Option("--max-hold");
    const HeadlessOperator::Options operatorOptions = ParseOperator(mode, hold, longestWait);
    args.CheckNoneLeft(2);
    const std::string showFolder = args.Positional(0, "show folder");
    const std::string song = args.Positional(1, "song");
    if (wav.has_value() == log.has_value())
        throw UsageError("give either --render or --midi-log");
    if (tailOption && !wav)
        throw UsageError("--tail goes with --render");
    if (live && !log)
        throw UsageError("--live goes with --midi-log");
    if (live && (mode || hold || longestWait))
        throw UsageError("--live plays without an operator at the console");
    const int64_t tail = tailOption ? ParseSeconds(*tailOption, "tail", 600.0)
                                    : std::llround(kDefaultTailSeconds * kNanosecondsPerSecond);

    if (live) {
        const long long seconds = ParseWholeNumber(*live, "seconds", 1, 600);
        vell_midi::Destinations::RecordEveryDestination();
        vell::TessalyInterface::SetMidiDestinationIndex(0);
        const int64_t start = PlayLive(showFolder, song, seconds);
        const std::shared_ptr<vell_midi::Recorder> recorder = vell_midi::Destinations::GetRecorder();
        std::ostringstream text;
        recorder->DumpDueTimes(text, start);
        vell::WriteFileAtomically(*log, text.str());
        std::cout << "logged " << recorder->GetMessages().size() << " messages to " << *log << std::endl;
        return 0;
    }
    sys::VirtualClock clock;
    vell_midi::SetTimeSource(clock);
    if (wav) {
        if (const std::optional<std::string> missing = vell_midi::MissingSoundFont())
            throw std::runtime_error(*missing);
        PendingFile capture(*wav);
        pcm::VirtualOptions options = pcm::VirtualOptions::Lockstep(clock);
        options.lockstepStep = kRenderStep;
        options.capturePath = capture.TemporaryPath();
        pcm::VirtualDevices::Configure(kRenderDevice, options);
        endpoints::SetDefaultRenderEndpointId(std::string("virtual:") + kRenderDevice);
        vell::TessalyInterface::SetMidiDestinationIndex(0);
        const int64_t rendered = Play(clock, showFolder, song, true, tail, operatorOptions);
        capture.Commit();
        std::cout << "rendered " << SecondsText(rendered) << " s to " << *wav << std::endl;
        return 0;
    }
    vell_midi::Destinations::EnableRecorder();
    vell::TessalyInterface::SetMidiDestinationIndex(RecorderIndex());
    Play(clock, showFolder, song, false, 0, operatorOptions);
    const std::shared_ptr<vell_midi::Recorder> recorder = vell_midi::Destinations::GetRecorder();
    std::ostringstream text;
    recorder->DumpText(text);
    vell::WriteFileAtomically(*log, text.str());
    std::cout << "logged " << recorder->GetMessages().size() << " messages to " << *log << std::endl;
    return 0;
}

} // namespace showtool
