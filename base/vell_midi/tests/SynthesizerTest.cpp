#include "vell_midi/Destinations.h"
#include "vell_midi/MidiOutputWin32.h"
#include "vell_midi/SoundFont.h"
#include "vell_midi/StandardMidiClockImpl.h"
#include "vell_midi/SynthesizerSounds.h"
#include "vell_midi/TimeSource.h"

#include "OnsetFinder.h"
#include "SynthesizerPreload.h"
#include "SynthesizerSink.h"

#include "endpoints/Endpoints.h"
#include "pcm/VirtualDevices.h"
#include "sys/VirtualClock.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace vell_midi;

namespace {

constexpr int64_t kMs = 1000000;
// A message is queued in microseconds; a sanitizer on a loaded machine may take far longer.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::seconds kPromptly{10};
#else
constexpr std::chrono::seconds kPromptly{1};
#endif

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the next opened synthesizer play into a lockstep device named name, held until
// released, that records into the returned WAV file.
std::string UseLockstepRecorder(sys::VirtualClock& clock, const std::string& name)
{
    const std::string wav = std::string(VELL_TEST_OUTPUT_DIR) + "/" + name + ".wav";
    pcm::VirtualOptions options = pcm::VirtualOptions::Lockstep(clock);
    options.capturePath = wav;
    pcm::VirtualDevices::Configure(name, options);
    endpoints::SetDefaultRenderEndpointId("virtual:" + name);
    return wav;
}

// Sends C4 from 0.1 s to 0.6 s and lets the device named name render 4 s.
void SendMiddleCAndRelease(Sink& synthesizer, const std::string& name)
{
    const uint8_t program[2] = {0xC0, 0};
    const uint8_t noteOn[3] = {0x90, 60, 100};
    const uint8_t noteOff[3] = {0x80, 60, 0};
    synthesizer.Send(program, 2, 0);
    synthesizer.Send(noteOn, 3, 100 * kMs);
    synthesizer.Send(noteOff, 3, 600 * kMs);
    pcm::VirtualDevices::StopAt(name, 4000 * kMs);
    pcm::VirtualDevices::Release(name);
}

// Plays C4 from 0.1 s to 0.6 s on the built-in synthesizer into a lockstep
// device and returns the recorded WAV file.
std::vector<uint8_t> RenderMiddleC(const std::string& name)
{
    sys::VirtualClock clock;
    const std::string wav = UseLockstepRecorder(clock, name);
    const std::shared_ptr<Sink> synthesizer = Destinations::Open(0);
    SendMiddleCAndRelease(*synthesizer, name);
    pcm::VirtualDevices::WaitStopped(name);
    synthesizer->Close();
    return ReadFile(wav);
}

std::vector<int16_t> Samples(const std::vector<uint8_t>& wav)
{
    std::vector<int16_t> samples(wav.size() > 44 ? (wav.size() - 44) / 2 : 0);
    std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
    return samples;
}

}  // namespace

TEST(Synthesizer, RendersAGeneralMidiNoteDeterministicallyWithExactSilenceAfterIt)
{
    const std::vector<uint8_t> first = RenderMiddleC("synthesizer-c4-first");
    const std::vector<uint8_t> second = RenderMiddleC("synthesizer-c4-second");
    ASSERT_EQ(first.size(), 44u + 4 * 44100 * 4) << "no sound font, or the render did not end at 4 s";
    EXPECT_TRUE(first == second) << "two renders of the same messages differ";

    const std::vector<int16_t> samples = Samples(first);
    const auto frame = [](double seconds) { return static_cast<size_t>(seconds * 44100) * 2; };
    double sum = 0.0;
    for (size_t i = frame(0.15); i < frame(0.55); ++i)
        sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
    const double rmsDb = 10.0 * std::log10(sum / static_cast<double>(frame(0.55) - frame(0.15)));
    EXPECT_GT(rmsDb, -50.0);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + frame(0.098), [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::all_of(samples.begin() + frame(3.6), samples.end(), [](int16_t s) { return s == 0; }));
}

// Eight tracks at full volume strike four-note chords at full velocity, a beat apart:
// far louder than any demo song, yet no sample clips and the peak stays 1 dB under full scale.
TEST(Synthesizer, ADenseArrangementAtFullVelocityStaysUnderFullScale)
{
    sys::VirtualClock clock;
    const std::string name = "synthesizer-dense";
    const std::string wav = UseLockstepRecorder(clock, name);
    const std::shared_ptr<Sink> synthesizer = Destinations::Open(0);
    const std::array<uint8_t, 8> programs = {0, 48, 61, 19, 30, 33, 80, 56};
    const std::array<std::array<uint8_t, 4>, 4> chords = {{{48, 52, 55, 60}, {53, 57, 60, 65}, {55, 59, 62, 67},
                                                           {36, 48, 55, 64}}};
    for (uint8_t channel = 0; channel < programs.size(); ++channel) {
        const uint8_t program[2] = {static_cast<uint8_t>(0xC0 | channel), programs[channel]};
        const uint8_t volume[3] = {static_cast<uint8_t>(0xB0 | channel), 7, 127};
        const uint8_t expression[3] = {static_cast<uint8_t>(0xB0 | channel), 11, 127};
        synthesizer->Send(program, 2, 0);
        synthesizer->Send(volume, 3, 0);
        synthesizer->Send(expression, 3, 0);
        for (size_t c = 0; c < chords.size(); ++c) {
            const int64_t on = static_cast<int64_t>(100 + 500 * c) * kMs;
            for (uint8_t key : chords[c]) {
                const uint8_t noteOn[3] = {static_cast<uint8_t>(0x90 | channel), key, 127};
                const uint8_t noteOff[3] = {static_cast<uint8_t>(0x80 | channel), key, 0};
                synthesizer->Send(noteOn, 3, on);
                synthesizer->Send(noteOff, 3, on + 450 * kMs);
            }
        }
    }
    pcm::VirtualDevices::StopAt(name, 3000 * kMs);
    pcm::VirtualDevices::Release(name);
    pcm::VirtualDevices::WaitStopped(name);
    synthesizer->Close();
    const std::vector<int16_t> samples = Samples(ReadFile(wav));
    ASSERT_EQ(samples.size(), 3u * 44100 * 2) << "no sound font, or the render did not end at 3 s";
    int peak = 0;
    for (int16_t sample : samples)
        peak = std::max(peak, std::abs(int(sample)));
    EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s == 32767 || s == -32768; }), 0);
    EXPECT_LE(peak, 29204) << "-1 dBFS is 29204";
    EXPECT_GE(peak, 23197) << "-3 dBFS is 23197: the chords are held down, not silenced";
}

// The program starts loading the sound font before its window; the show's synthesizer
// takes that load and sounds as one that loaded its own.
TEST(Synthesizer, TheNextSynthesizerTakesAPreloadedSoundFontAndSoundsTheSame)
{
    const std::vector<uint8_t> ownLoad = RenderMiddleC("synthesizer-c4-own-load");
    PreloadGeneralMidiSoundFont();
    PreloadGeneralMidiSoundFont();  // the second waits for the first to be taken
    ASSERT_TRUE(SynthesizerPreload::Pending());
    const std::vector<uint8_t> preloaded = RenderMiddleC("synthesizer-c4-preloaded");
    EXPECT_FALSE(SynthesizerPreload::Pending()) << "the synthesizer loaded its own sound font";
    ASSERT_EQ(preloaded.size(), 44u + 4 * 44100 * 4);
    EXPECT_TRUE(preloaded == ownLoad);
}

// The program opens its show while the sound font is still loading: opening the
// synthesizer does not wait for the load, playback does, and what the synthesizer was
// sent meanwhile sounds as if it had had its font from the start.
TEST(Synthesizer, OpensWithoutWaitingForALoadingSoundFontAndSoundsWhatItWasSentMeanwhile)
{
    const std::vector<uint8_t> ownLoad = RenderMiddleC("synthesizer-c4-before-held-load");
    ASSERT_EQ(ownLoad.size(), 44u + 4 * 44100 * 4);

    sys::VirtualClock clock;
    const std::string name = "synthesizer-c4-held-load";
    const std::string wav = UseLockstepRecorder(clock, name);

    std::promise<void> loadMayFinish;
    const std::shared_future<void> held = loadMayFinish.get_future().share();
    SynthesizerPreload::Start([held](const std::atomic<bool>& abandoned) {
        held.wait();
        return LoadGeneralMidiSynthesizer(abandoned);
    });
    auto opening = std::async(std::launch::async, [] { return Destinations::Open(0); });
    if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        loadMayFinish.set_value();
        FAIL() << "opening the synthesizer waited for its sound font";
    }
    const std::shared_ptr<Sink> synthesizer = opening.get();
    SendMiddleCAndRelease(*synthesizer, name);

    auto playback = std::async(std::launch::async, [] { WaitForSoundFont(); });
    EXPECT_EQ(playback.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "playback did not wait for the sound font";
    loadMayFinish.set_value();
    playback.get();
    pcm::VirtualDevices::WaitStopped(name);
    synthesizer->Close();
    const std::vector<uint8_t> heldLoad = ReadFile(wav);
    ASSERT_EQ(heldLoad.size(), ownLoad.size());
    EXPECT_TRUE(heldLoad == ownLoad) << "what was sent while the sound font loaded sounds otherwise";
}

// The program holds the sound font's load back until its window has shown itself: the
// held load begins when it is let go, when playback waits for the font, or, given up
// (the program quits first), at once and as given up.
TEST(Synthesizer, AHeldPreloadBeginsWhenLetGoWhenPlaybackWaitsOrWhenGivenUp)
{
    struct Case {
        const char* name;
        std::function<void()> letGo;
        bool abandoned;
    };
    const std::vector<Case> cases = {
        {"given up", [] { SynthesizerPreload::Abandon(); }, true},
        {"let go", [] { LetHeldSoundFontLoad(); }, false},
        {"playback waits", [] { WaitForSoundFont(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto began = std::make_shared<std::promise<bool>>();
        std::future<bool> beginning = began->get_future();
        SynthesizerPreload::Hold(std::chrono::hours(1));
        SynthesizerPreload::Start([began](const std::atomic<bool>& abandoned) {
            began->set_value(abandoned.load());
            return LoadedSynthesizer{};
        });
        EXPECT_EQ(beginning.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
            << "the held load began";
        c.letGo();
        ASSERT_EQ(beginning.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the load stayed held";
        EXPECT_EQ(beginning.get(), c.abandoned);
        LoadedSynthesizer loaded;
        EXPECT_TRUE(SynthesizerPreload::Take(loaded));
        EXPECT_EQ(loaded.synth, nullptr);
    }
    // Let go, nothing stays held: a load started now begins at once.
    const auto began = std::make_shared<std::promise<void>>();
    std::future<void> beginning = began->get_future();
    SynthesizerPreload::Start([began](const std::atomic<bool>&) {
        began->set_value();
        return LoadedSynthesizer{};
    });
    EXPECT_EQ(beginning.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    LoadedSynthesizer loaded;
    EXPECT_TRUE(SynthesizerPreload::Take(loaded));
}

// The program holds the sound font's load for its main window's first frame. That frame
// needs the GUI thread, which may be busy or waiting: the hold ends by itself after a
// second, with no thread of the program's to let it go.
TEST(Synthesizer, TheProgramsHeldSoundFontLoadBeginsByItselfAfterASecond)
{
    // A font that is not there: the load is over as soon as it begins.
    const std::string missing = std::string(VELL_TEST_OUTPUT_DIR) + "/no-such-font.sf2";
    ::setenv("TESSALY_SOUNDFONT", missing.c_str(), 1);
    const auto heldAt = std::chrono::steady_clock::now();
    PreloadGeneralMidiSoundFont(true);
    auto taking = std::async(std::launch::async, [] {
        LoadedSynthesizer loaded;
        SynthesizerPreload::Take(loaded);
        return loaded;
    });
    const bool began = taking.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    const auto took = std::chrono::steady_clock::now() - heldAt;
    EXPECT_TRUE(began) << "the load stayed held";
    LetHeldSoundFontLoad();
    const LoadedSynthesizer loaded = taking.get();
    ::unsetenv("TESSALY_SOUNDFONT");
    EXPECT_EQ(loaded.failure, "no General MIDI sound font at \"" + missing +
                                  "\" (the Debian package fluid-soundfont-gm provides one)")
        << "the load did not run";
    EXPECT_GE(took, std::chrono::seconds(1)) << "the load was not held";
    if (loaded.settings != nullptr)
        delete_fluid_settings(loaded.settings);
}

// The program opens its show, and sends the click's set-up, while the sound font's load
// waits for the main window's first frame. A virtual device whose renders waited for the
// font, under the lock that a message's wake-up of a resting device takes, stopped the
// GUI thread there for good, and with it the frame that lets the load begin.
TEST(Synthesizer, AClickSentWhileTheSoundFontIsHeldReturnsAtOnceOnAVirtualDevice)
{
    sys::VirtualClock clock;
    const std::string name = "synthesizer-click-font-held";
    pcm::VirtualDevices::Configure(name, pcm::VirtualOptions::Manual(clock));
    endpoints::SetDefaultRenderEndpointId("virtual:" + name);
    std::promise<void> loadMayBegin;
    const std::shared_future<void> held = loadMayBegin.get_future().share();
    SynthesizerPreload::Start([held](const std::atomic<bool>& abandoned) {
        held.wait();
        return LoadGeneralMidiSynthesizer(abandoned);
    });
    const std::shared_ptr<Sink> synthesizer = Destinations::Open(0);
    // The device's thread rests, then its first period comes due.
    auto advancing = std::async(std::launch::async, [&clock] { clock.AdvanceTo(10 * kMs); });
    const bool periodTaken = advancing.wait_for(kPromptly) == std::future_status::ready;
    auto clicking = std::async(std::launch::async, [&synthesizer] {
        const uint8_t click[3] = {0x99, 34, 100};
        synthesizer->SendClick(click, 3, 0);
    });
    const bool clicked = clicking.wait_for(kPromptly) == std::future_status::ready;
    EXPECT_TRUE(periodTaken) << "the device's thread waits for the sound font";
    EXPECT_TRUE(clicked) << "the click waits for the sound font";
    // Whatever waits ends with the load or the close.
    loadMayBegin.set_value();
    synthesizer->Close();
}

// An interrupted copy of the sound font looks like one by its header: its load fails, and
// the failure names the file and why, as does the program's console line (said once).
TEST(Synthesizer, ASoundFontCutShortFailsToLoadNamingTheFileAndWhy)
{
    std::string firstMegabyte(1 << 20, '\0');
    std::ifstream("/usr/share/sounds/sf2/FluidR3_GM.sf2", std::ios::binary)
        .read(firstMegabyte.data(), static_cast<std::streamsize>(firstMegabyte.size()));
    struct Case {
        std::string name;
        std::string bytes;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"installed-first-megabyte", firstMegabyte, "SoundFont file size mismatch"},
        {"header-alone", std::string("RIFF\x0c\0\0\0sfbkLIST\x04\0\0\0", 20),
         "the file ends before its contents do; it may have been cut short"},
    };
    std::string path;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path = std::string(VELL_TEST_OUTPUT_DIR) + "/cut-short-" + c.name + ".sf2";
        std::ofstream(path, std::ios::binary) << c.bytes;
        ::setenv("TESSALY_SOUNDFONT", path.c_str(), 1);
        const std::atomic<bool> wanted{false};
        const LoadedSynthesizer loaded = LoadGeneralMidiSynthesizer(wanted);
        EXPECT_EQ(loaded.synth, nullptr);
        EXPECT_EQ(loaded.failure, "\"" + path + "\" cannot be loaded as a General MIDI sound font: " + c.why +
                                      " (the Debian package fluid-soundfont-gm provides one)");
        if (loaded.synth != nullptr)
            delete_fluid_synth(loaded.synth);
        if (loaded.settings != nullptr)
            delete_fluid_settings(loaded.settings);
    }
    ::testing::internal::CaptureStdout();
    Destinations::Open(0)->Close();
    const std::string console = ::testing::internal::GetCapturedStdout();
    ::unsetenv("TESSALY_SOUNDFONT");
    EXPECT_NE(console.find("Built-in GM Synthesizer: \"" + path +
                           "\" cannot be loaded as a General MIDI sound font: the file ends before its contents do; it "
                           "may have been cut short (the Debian package fluid-soundfont-gm provides one); it plays "
                           "silently\n"),
              std::string::npos)
        << console;
}

// The program quits shortly after its start: closing the synthesizer gives up the sound
// font's load instead of waiting for the rest of it.
TEST(Synthesizer, ClosingDuringTheSoundFontsLoadGivesTheLoadUp)
{
    sys::VirtualClock clock;
    UseLockstepRecorder(clock, "synthesizer-closed-while-loading");
    // Shared with the load, which outlives a failed test.
    const auto loadStarted = std::make_shared<std::promise<void>>();
    const auto loadEnded = std::make_shared<std::promise<bool>>();
    SynthesizerPreload::Start([loadStarted, loadEnded](const std::atomic<bool>& abandoned) {
        loadStarted->set_value();
        // A load that takes a minute unless it is given up.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!abandoned && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loadEnded->set_value(abandoned);
        return LoadGeneralMidiSynthesizer(abandoned);
    });
    loadStarted->get_future().wait();
    auto closing = std::async(std::launch::async, [] { Destinations::Open(0)->Close(); });
    ASSERT_EQ(closing.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "closing the synthesizer waited for its sound font";
    EXPECT_TRUE(loadEnded->get_future().get()) << "the load was not given up";
}

// A load given up while the sound font is read ends without a synthesizer and without a
// word, also where FluidSynth would try its own loader after ours.
TEST(Synthesizer, AnAbandonedLoadEndsWithoutASynthesizer)
{
    const std::atomic<bool> abandoned{true};
    ::testing::internal::CaptureStdout();
    const LoadedSynthesizer loaded = LoadGeneralMidiSynthesizer(abandoned);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(loaded.synth, nullptr);
    if (loaded.synth != nullptr)
        delete_fluid_synth(loaded.synth);
    if (loaded.settings != nullptr)
        delete_fluid_settings(loaded.settings);
}

TEST(Synthesizer, PlaysIntoASilentDeviceWhenTheSoundDeviceIsMissing)
{
    endpoints::SetDefaultRenderEndpointId("hw:99");
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 2; ++i) {
        const std::shared_ptr<Sink> synthesizer = Destinations::Open(0);
        const uint8_t noteOn[3] = {0x90, 60, 100};
        synthesizer->Send(noteOn, 3, 0);
        // The card is opened on a thread of its own; the silent device sounds once it failed.
        EXPECT_TRUE(WaitUntilSynthesizersSound(std::chrono::seconds(30)));
        synthesizer->Close();
    }
    const std::string console = ::testing::internal::GetCapturedStdout();
    const std::string said = "Built-in GM Synthesizer: sound device \"hw:99\" cannot be used";
    const size_t first = console.find(said);
    EXPECT_NE(first, std::string::npos) << console;
    EXPECT_EQ(console.find(said, first + 1), std::string::npos) << console;
}

// Plays buffers of one MIDI clock each (40 ticks, at 120 quarter notes a minute)
// through an output on the built-in synthesizer into a lockstep render of two seconds;
// fill writes buffer n, and the play ends after the one it marks last. Returns the
// samples and whether the play ended.
std::pair<std::vector<int16_t>, bool> RenderThroughOutput(
    const std::string& name, const std::function<void(unsigned, MidiBuffer&, MidiOutput&)>& fill)
{
    sys::VirtualClock clock;
    SetTimeSource(clock);
    const std::string wav = UseLockstepRecorder(clock, name);
    unsigned filled = 0;
    std::mutex mutex;
    bool stopped = false;
    std::recursive_mutex outputLock;
    auto midiClock = std::make_unique<StandardMidiClockImpl>();
    MidiOutput* playing = nullptr;
    auto output = std::make_unique<MidiOutputWin32>(
        0,
        [&](MidiBuffer& buffer) {
            const unsigned n = filled++;
            buffer.SetStartTickIndex(n * 40);
            buffer.SetHasData(true);
            fill(n, buffer, *playing);
        },
        [](unsigned) {},
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            stopped = true;
        },
        [] {}, [](unsigned) { return false; }, *midiClock, &outputLock);
    playing = output.get();
    output->Initialize(0);
    {
        std::lock_guard<std::recursive_mutex> locked(outputLock);
        MidiOutput::BufferLock lock(output->GetBufferLock());
        midiClock->ArmPlayback(40, 24, 60.0 / (24 * 120.0), 0, 0);
        output->Seek(0);
        output->PrimeBuffers(lock);
        output->ArmPlayback();
        midiClock->ContinuousMode();
    }
    pcm::VirtualDevices::StopAt(name, 2000 * kMs);
    pcm::VirtualDevices::Release(name);
    pcm::VirtualDevices::WaitStopped(name);
    EXPECT_EQ(clock.Now(), 2000 * kMs);
    midiClock.reset();
    output.reset();  // closes the device: the capture is put in place
    std::lock_guard<std::mutex> lock(mutex);
    return {Samples(ReadFile(wav)), stopped};
}

// The loudest sample from one second to the other.
int Loudest(const std::vector<int16_t>& samples, double from, double to)
{
    int peak = 0;
    for (size_t i = static_cast<size_t>(from * 44100) * 2; i < static_cast<size_t>(to * 44100) * 2; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

TEST(Synthesizer, OutputPlaysThroughItIntoALockstepRender)
{
    // A C4 on each of two beats, then the end.
    const auto [samples, stopped] = RenderThroughOutput("synthesizer-output", [](unsigned n, MidiBuffer& buffer,
                                                                                  MidiOutput&) {
        if (n == 48)
            buffer.SetIsLastBuffer(true);
        else if (n % 24 == 0)
            buffer.Enqueue(n * 40, 0x90, 60, 100);
        else if (n % 24 == 20)
            buffer.Enqueue(n * 40, 0x80, 60, 0);
    });
    EXPECT_TRUE(stopped);  // two beats at 120 end after one second of virtual time
    ASSERT_EQ(samples.size(), 2u * 44100 * 2);
    EXPECT_GT(Loudest(samples, 0.0, 0.4), 500);  // first beat
    EXPECT_GT(Loudest(samples, 0.5, 0.9), 500);  // second beat
}

// The click's channel is none of the song's: with every track's volume at 0 the
// metronome bell rings its whole length (near 0.45 s), and silencing the output cuts it.
TEST(Synthesizer, TheClickRingsOnItsOwnPercussionChannelUntilTheOutputIsSilenced)
{
    const auto [samples, stopped] = RenderThroughOutput("synthesizer-click", [](unsigned n, MidiBuffer& buffer,
                                                                                 MidiOutput& output) {
        if (n == 0) {
            for (uint8_t channel = 0; channel < 16; ++channel)
                buffer.Enqueue(0, static_cast<uint8_t>(0xB0 | channel), 7, 0);
        }
        if (n == 0 || n == 24)
            buffer.EnqueueClick(n * 40, 34, 100);
        if (n == 27)  // filled as clock 25 plays, 0.52 s in
            output.AllNotesOff();
        if (n == 48)
            buffer.SetIsLastBuffer(true);
    });
    EXPECT_TRUE(stopped);
    ASSERT_EQ(samples.size(), 2u * 44100 * 2);
    EXPECT_GT(Loudest(samples, 0.0, 0.05), 8000);
    EXPECT_GT(Loudest(samples, 0.4, 0.45), 0) << "the first bell still rings";
    EXPECT_GT(Loudest(samples, 0.5, 0.52), 8000);
    EXPECT_EQ(Loudest(samples, 0.53, 2.0), 0);
}

// Sends each message at its due time on the virtual clock, from a thread that
// takes part in it, as the MIDI output does.
class VirtualSender {
public:
    struct Message {
        int64_t due;
        std::array<uint8_t, 3> bytes;
    };

    VirtualSender(sys::VirtualClock& clock, Sink& sink, std::vector<Message> messages)
        : parker_(clock.CreateParker()), thread_([this, &clock, &sink, messages] {
              for (const Message& message : messages) {
                  while (clock.Now() < message.due)
                      parker_->Park(message.due);
                  sink.Send(message.bytes.data(), 3, message.due);
              }
              parker_.reset();
          })
    {
    }
    ~VirtualSender() { thread_.join(); }

private:
    std::unique_ptr<sys::Parker> parker_;
    std::thread thread_;
};

// A card whose clock runs 0.1% fast gains a millisecond a second on the system's
// clock: unless the synthesizer's time line follows the card, its notes drift
// from their due times by that much. The messages arrive at their due times,
// after the card has rendered the sound of those times: only the constant
// latency puts them where they belong.
TEST(Synthesizer, OnACardALittleFastOrSlowNotesSoundOneLatencyAfterTheirDueTimesWithoutDrift)
{
    for (const double clockRate : {1.001, 0.999}) {
        SCOPED_TRACE(clockRate);
        sys::VirtualClock clock;
        const std::string name = "synthesizer-card";
        const std::string wav = std::string(VELL_TEST_OUTPUT_DIR) + "/" + name + ".wav";
        pcm::VirtualOptions options = pcm::VirtualOptions::Card(clock, clockRate);
        options.capturePath = wav;
        pcm::VirtualDevices::Configure(name, options);
        endpoints::SetDefaultRenderEndpointId("virtual:" + name);

        const auto synthesizer = std::dynamic_pointer_cast<SynthesizerSink>(Destinations::Open(0));
        ASSERT_NE(synthesizer, nullptr);
        // The card's buffer and the allowance for a late message.
        EXPECT_EQ(synthesizer->GetLatency(), 50 * kMs);
        // Claves on the drum channel, half a second apart and off every 10 ms and 64-frame grid.
        std::vector<int64_t> due;
        std::vector<VirtualSender::Message> messages;
        for (int k = 0; k < 40; ++k) {
            due.push_back(1000 * kMs + k * 500 * kMs + (k * 1370000) % (10 * kMs));
            messages.push_back({due.back(), {0x99, 75, 127}});
            messages.push_back({due.back() + 50 * kMs, {0x89, 75, 0}});
        }
        {
            VirtualSender sender(clock, *synthesizer, messages);
            pcm::VirtualDevices::StopAt(name, 21000 * kMs);
            pcm::VirtualDevices::Release(name);
            pcm::VirtualDevices::WaitStopped(name);
        }
        EXPECT_EQ(synthesizer->GetUnderruns().count, 0u);
        synthesizer->Close();
        const std::vector<size_t> onsets = pcm_test::FindOnsets(Samples(ReadFile(wav)), 1000, 2000);
        ASSERT_EQ(onsets.size(), due.size());
        // When the card plays each onset, on the virtual clock, against its due time.
        std::vector<double> late;
        for (size_t k = 0; k < due.size(); ++k)
            late.push_back(onsets[k] * 1e9 / (44100 * clockRate) - static_cast<double>(due[k]));
        const auto [least, most] = std::minmax_element(late.begin(), late.end());
        EXPECT_GE(*least, 50.0 * kMs);
        // The synthesizer's block, and a tenth of a millisecond for the time line
        // still settling on the card's rate in the first seconds.
        EXPECT_LT(*most - *least, 64 * 1e9 / 44100 + 0.1 * kMs) << "more than the synthesizer's block between notes";
    }
}
