#pragma once

#include "ChildProcess.h"
#include "PulseNullSink.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pcm_test {

// Records the null sink's monitor sample-exact into a raw file (16-bit
// stereo at the sink's rate). Returns from its constructor once the first
// frames have been recorded: until a recorder with a low latency runs, the
// null sink renders in blocks of up to two seconds, and a stream started
// then is heard that late. The recording does not reliably hold the leading
// silence: measure from the first onset, never from its start.
class SinkCapture {
public:
    // Throws std::runtime_error when the recorder does not start within ten seconds.
    SinkCapture(const PulseNullSink& sink, std::string path);
    ~SinkCapture();
    SinkCapture(const SinkCapture&) = delete;
    SinkCapture& operator=(const SinkCapture&) = delete;

    // Ends the recording; the interleaved stereo samples recorded.
    std::vector<int16_t> Stop();
    // After Stop: how often the recorder did not keep up and the server dropped
    // sound from the recording (a busy machine).
    int Overruns() const;
    // After Stop: why the recording cannot be trusted, or an empty text. The sink
    // plays on its own clock, so a recording holds as many frames as the sink's
    // time that passed while it ran and the sink was not suspended; a recorder that
    // fell behind loses frames without a word, and pairing what it heard with what
    // was due would blame the program for the machine.
    std::string LostSound() const;
    // The recorder's process, for tests that disturb it.
    pid_t RecorderPid() const { return recorder_->Pid(); }

private:
    const PulseNullSink& sink_;
    std::string path_;
    std::unique_ptr<ChildProcess> recorder_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::duration suspendedBefore_{};
    double elapsedSeconds_ = 0.0;
    uint64_t frames_ = 0;
};

}  // namespace pcm_test
