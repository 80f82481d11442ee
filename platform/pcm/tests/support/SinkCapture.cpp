/*
 * Records the sink's monitor through a parec child process, then judges whether the recording kept
 * pace with the clock. The constructor polls the output file until the first bytes arrive. Stop
 * takes the elapsed time, ends the recorder and reads the file back; LostSound compares the time
 * and the frame count that Stop leaves, so it needs Stop first.
 */
#include "SinkCapture.h"

#include <chrono>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

namespace pcm_test {

SinkCapture::SinkCapture(const PulseNullSink& sink, std::string path) : sink_(sink), path_(std::move(path))
{
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    recorder_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"parec", "-s", sink.Server(), "-d", std::string(PulseNullSink::kSinkName) + ".monitor",
                                 "--raw", "--format=s16le", "--rate=" + std::to_string(PulseNullSink::kRate),
                                 "--channels=2", "--latency-msec=10", "--verbose"},
        sink.Environment(), path_, path_ + ".err");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::error_code error;
    // While the file does not exist, file_size sets error instead of throwing, so the wait goes on
    // as it does for an empty file.
    while (std::filesystem::file_size(path_, error) == 0 || error) {
        int status = 0;
        const bool ended = recorder_->Ended(&status);
        if (ended || std::chrono::steady_clock::now() > until) {
            std::ifstream err(path_ + ".err");
            const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
            throw std::runtime_error("the recorder of the PulseAudio test server did not start (" +
                                     (ended ? "it ended with status " + std::to_string(status)
                                            : std::string("no sound within 10 s")) +
                                     "): " + text.substr(0, 500) + "\n" + sink.State());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Time counts from the first recorded bytes, not from the launch of parec.
    started_ = std::chrono::steady_clock::now();
    suspendedBefore_ = sink.Suspended();
}

SinkCapture::~SinkCapture() = default;

int SinkCapture::Overruns() const
{
    std::ifstream err(path_ + ".err");
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    int overruns = 0;
    for (size_t at = text.find("Stream overrun"); at != std::string::npos; at = text.find("Stream overrun", at + 1))
        ++overruns;
    return overruns;
}

std::string SinkCapture::LostSound() const
{
    if (Overruns() > 0)
        return "the recorder lost sound " + std::to_string(Overruns()) + " times";
    // Above what the recorder's latency and the first frames already there at
    // the start can explain.
    constexpr double kLossLimitSeconds = 0.05;
    // For 10 s elapsed and 429975 frames (9.75 s at 44100 Hz) this is 0.25, reported as 250 ms of
    // 10000 ms. More frames than time gives a negative value, which passes.
    const double lost = elapsedSeconds_ - static_cast<double>(frames_) / PulseNullSink::kRate;
    if (lost > kLossLimitSeconds)
        return "the recorder lost sound: " + std::to_string(static_cast<int>(lost * 1000)) + " ms of " +
               std::to_string(static_cast<int>(elapsedSeconds_ * 1000)) + " ms";
    return "";
}

std::vector<int16_t> SinkCapture::Stop()
{
    // Taken before the recorder ends, so that its shutdown does not count as lost sound. Only
    // suspensions since the start are subtracted. The sink is held by reference and must still
    // exist here.
    elapsedSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_ -
                                                    (sink_.Suspended() - suspendedBefore_))
                          .count();
    recorder_->End();
    std::ifstream in(path_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A frame is 4 bytes, and an incomplete last one is dropped: 10 bytes give 2 frames, thus 4
    // samples.
    std::vector<int16_t> samples(bytes.size() / 4 * 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    frames_ = samples.size() / 2;
    return samples;
}

}  // namespace pcm_test
