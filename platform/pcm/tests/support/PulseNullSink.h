#pragma once

#include "ChildProcess.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pcm_test {

// A private PulseAudio server with one null sink: a real sound server whose
// sink's clock paces playback like a sound card, on a machine without one.
// While it lives, PULSE_SERVER names it, so ALSA's "pulse" device plays
// into the sink. Throws std::runtime_error "Cannot start the PulseAudio test
// server: " with the reason and the server's standard error when it does not
// come up within five seconds.
class PulseNullSink {
public:
    static constexpr const char* kSinkName = "tessaly_test";
    static constexpr unsigned kRate = 44100;

    // sinkArguments: the null sink module's arguments.
    explicit PulseNullSink(const std::string& sinkArguments = "sink_name=tessaly_test rate=44100 channels=2");
    // Ends the server by its id, waits for it and removes its folder.
    ~PulseNullSink();
    PulseNullSink(const PulseNullSink&) = delete;
    PulseNullSink& operator=(const PulseNullSink&) = delete;

    // "unix:<folder>/native"
    const std::string& Server() const { return server_; }
    // The environment the server's own tools run in.
    const std::vector<std::string>& Environment() const { return environment_; }
    const std::string& Folder() const { return folder_; }
    // How often a playback stream ran dry in the server so far: the server then plays
    // silence in the middle of the stream, which the ALSA "pulse" device does not
    // report to its client (it shows only as sound heard later from there on).
    uint64_t Underruns() const;
    // Whether the server still runs, and the last lines of its log: what a client that
    // cannot reach it reports.
    std::string State() const;
    // Suspends the sink, as a desktop server does with an idle one, or resumes it: a
    // stream on a suspended sink is not played and its monitor records nothing.
    // Throws std::runtime_error when the server does not do it.
    void SetSuspended(bool suspended);
    // How long the sink has been suspended so far, all told.
    std::chrono::steady_clock::duration Suspended() const;
    // How many playback streams the server has now.
    size_t PlaybackStreams() const;

private:
    void Clean_();

    std::string folder_;
    std::string server_;
    std::string errPath_;
    std::vector<std::string> environment_;
    std::unique_ptr<ChildProcess> process_;
    std::optional<std::string> previousServer_;
    std::chrono::steady_clock::duration suspended_{};
    std::optional<std::chrono::steady_clock::time_point> suspendedSince_;
};

}  // namespace pcm_test
