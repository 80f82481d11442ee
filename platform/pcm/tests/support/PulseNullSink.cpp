/*
 * Runs a private PulseAudio server with a null sink for a test and points PULSE_SERVER at it, so
 * clients started in this process reach it instead of the user's own. The constructor makes a
 * temporary folder, starts the server and polls it with pactl until it answers; the destructor
 * restores the variable and removes everything. The server's log file in that folder is also the
 * data source: Underruns counts messages in it and State quotes its end. PULSE_SERVER belongs to
 * the whole process, so overlapping objects must be destroyed in reverse order.
 */
#include "PulseNullSink.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace pcm_test {
namespace {

constexpr double kStartSeconds = 5.0;

std::string MakeFolder()
{
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "pulse-null-sink.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("Cannot start the PulseAudio test server: no temporary folder");
    // Home and runtime folders of its own keep the server and pactl away from the user's
    // PulseAudio settings and state.
    for (const char* sub : {"/run", "/home"}) {
        if (::mkdir((pattern + sub).c_str(), 0700) != 0)
            throw std::runtime_error("Cannot start the PulseAudio test server: no folder " + pattern + sub);
    }
    return pattern;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

PulseNullSink::PulseNullSink(const std::string& sinkArguments) : folder_(MakeFolder())
{
    server_ = "unix:" + folder_ + "/native";
    const char* path = std::getenv("PATH");
    environment_ = {std::string("PATH=") + (path ? path : "/usr/bin:/bin"), "HOME=" + folder_ + "/home",
                    "XDG_RUNTIME_DIR=" + folder_ + "/run"};
    errPath_ = folder_ + "/server.err";
    const std::vector<std::string> argv{"pulseaudio",
                                        "-n",
                                        "--daemonize=no",
                                        "--exit-idle-time=-1",
                                        "--system=false",
                                        "--use-pid-file=no",
                                        "--realtime=no",
                                        "--high-priority=no",
                                        // The clients' sound comes through the socket: with shared
                                        // memory the server once aborted on its count of imported
                                        // blocks as a stream of ours was freed, failing a test.
                                        "--disable-shm=yes",
                                        "--log-target=stderr",
                                        // Its debug lines say when a stream of ours ran dry (Underruns).
                                        "--log-level=debug",
                                        "--load=module-null-sink " + sinkArguments,
                                        "--load=module-native-protocol-unix socket=" + folder_ +
                                            "/native auth-anonymous=1"};
    std::string reason;
    try {
        process_ = std::make_unique<ChildProcess>(argv, environment_, "", errPath_);
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStartSeconds);
        int status = 0;
        for (;;) {
            // Checked before asking pactl, so a server that failed at once is reported with its
            // status rather than as a timeout.
            if (process_->Ended(&status)) {
                reason = "the server ended with status " + std::to_string(status);
                break;
            }
            if (RunToEnd({"pactl", "-s", server_, "info"}, environment_, kStartSeconds) == 0) {
                // A module that fails to load leaves the server running without it.
                if (RunToEnd({"pactl", "-s", server_, "get-sink-volume", kSinkName}, environment_, kStartSeconds) != 0)
                    reason = std::string("the server has no sink ") + kSinkName;
                break;
            }
            // The deadline is looked at only between attempts, and a pactl call may itself take up
            // to 5 s, so the total wait can be longer.
            if (std::chrono::steady_clock::now() > until) {
                reason = "it did not answer within 5 s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } catch (const std::exception& e) {
        // Exceptions become a reason as well, so that every failure goes through the one clean-up
        // below.
        reason = e.what();
    }
    if (!reason.empty()) {
        // The log has to be read before Clean_ deletes the folder it lies in.
        const std::string err = ReadText(errPath_);
        Clean_();
        throw std::runtime_error("Cannot start the PulseAudio test server: " + reason + "\n" + err);
    }
    // Changed only once the server works, so a failed constructor leaves the variable as it was.
    if (const char* previous = std::getenv("PULSE_SERVER"))
        previousServer_ = previous;
    ::setenv("PULSE_SERVER", server_.c_str(), 1);
}

uint64_t PulseNullSink::Underruns() const
{
    // The log is read afresh and counted from its beginning, so the result is a total since the
    // server's start; a caller interested in one stretch must subtract an earlier count.
    const std::string log = ReadText(errPath_);
    uint64_t count = 0;
    for (const char* kind : {"Implicit underrun of", "Actual underrun of"}) {
        for (size_t at = log.find(kind); at != std::string::npos; at = log.find(kind, at + 1))
            ++count;
    }
    return count;
}

std::string PulseNullSink::State() const
{
    constexpr size_t kLastLines = 12;
    int status = 0;
    std::string state = process_ && process_->Ended(&status)
                            ? "the server has ended with status " + std::to_string(status)
                            : std::string("the server still runs");
    const std::string log = ReadText(errPath_);
    size_t from = log.size();
    // Walks back until 13 newlines are counted. The last one ends the final line, so that leaves
    // 12 full lines; a shorter log is quoted whole.
    for (size_t lines = 0; from > 0 && lines <= kLastLines; --from)
        lines += log[from - 1] == '\n' ? 1 : 0;
    return state + "; the end of its log:\n" + log.substr(from);
}

void PulseNullSink::SetSuspended(bool suspended)
{
    if (RunToEnd({"pactl", "-s", server_, "suspend-sink", kSinkName, suspended ? "1" : "0"}, environment_,
                 kStartSeconds) != 0)
        throw std::runtime_error(std::string("the PulseAudio test server did not ") +
                                 (suspended ? "suspend" : "resume") + " its sink\n" + State());
    // The time is booked only after pactl succeeded, so a failed request leaves the sum unchanged.
    const auto now = std::chrono::steady_clock::now();
    // Suspending twice keeps the first start, and resuming a running sink adds nothing.
    if (suspended && !suspendedSince_)
        suspendedSince_ = now;
    if (!suspended && suspendedSince_) {
        suspended_ += now - *suspendedSince_;
        suspendedSince_.reset();
    }
}

size_t PulseNullSink::PlaybackStreams() const
{
    const std::string listed = folder_ + "/sink-inputs";
    {
        // The block ends the child before its output file is read.
        ChildProcess list({"pactl", "-s", server_, "list", "short", "sink-inputs"}, environment_, listed, "");
        if (list.Wait(kStartSeconds) != 0)
            throw std::runtime_error("the PulseAudio test server did not list its streams\n" + State());
    }
    // pactl's short list has one line per stream, so the lines are the count.
    std::istringstream lines(ReadText(listed));
    size_t streams = 0;
    for (std::string line; std::getline(lines, line);)
        streams += line.empty() ? 0 : 1;
    return streams;
}

std::chrono::steady_clock::duration PulseNullSink::Suspended() const
{
    // A suspension still going on counts up to now.
    return suspended_ + (suspendedSince_ ? std::chrono::steady_clock::now() - *suspendedSince_
                                         : std::chrono::steady_clock::duration{});
}

PulseNullSink::~PulseNullSink()
{
    // Unset and empty are different to clients, so a variable that did not exist is removed again.
    if (previousServer_)
        ::setenv("PULSE_SERVER", previousServer_->c_str(), 1);
    else
        ::unsetenv("PULSE_SERVER");
    Clean_();
}

void PulseNullSink::Clean_()
{
    // The server is ended first, since it still uses its socket and log in the folder.
    process_.reset();
    // Taking an error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace pcm_test
