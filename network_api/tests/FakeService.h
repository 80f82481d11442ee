#pragma once

#include <QByteArray>

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vell::networking::testing {

// One scripted answer of the fake service.
struct FakeReply {
    int status = 200;
    // Absent: an empty body, or for a /files/ path the file's own bytes.
    std::optional<QByteArray> body;
    std::string contentType = "application/json";
    int delayMs = 0;            // waited before the status line
    std::string mode = "length"; // "length", "chunked", "stall", "reset", "trickle", "endless",
                                 // "chunked endless" (one chunk that never ends), "interim endless"
                                 // (100 Continue without end) or "chunked extended" (chunks of a
                                 // byte without end, each size line with an extension of pieceBytes)
    int awaitInFlight = 0;      // then held until this many requests are in flight at once
    int intervalMs = 0;         // "trickle": the body in pieces this far apart, "endless": blanks
    int pieceBytes = 1;         // after the body this far apart; pieces of this many bytes
    std::optional<qint64> contentLength = std::nullopt; // "length", "endless": announced instead of the body's length
    std::vector<std::pair<std::string, std::string>> headers = {}; // more header fields, as given
};

// One request as the fake service received it.
struct LoggedRequest {
    std::string method;
    std::string path;  // raw, from the request line
    std::string query; // raw, without the "?"
    std::optional<std::string> contentType;
    std::optional<std::string> authorization;
    QByteArray body;
    double start = 0.0; // the service's monotonic clock, seconds
    double end = 0.0;
    std::optional<int> status; // absent when nothing was sent
    qint64 sent = 0;           // body bytes written to the connection so far
};

struct FakeServiceStats {
    int inFlight = 0;
    int maxInFlight = 0;
};

// Runs fake_service.py on a free loopback port for the lifetime of this object. The
// service also ends by itself when this process dies (its standard input closes).
// Throws std::runtime_error when it cannot be started or does not answer. The process
// is spawned by the C library, not by QProcess: Qt runs code of its own in a child that
// shares this process's memory until it executes the program, and under the thread
// sanitizer's setting that ignores Qt's libraries that child leaves this process's main
// thread ignoring its own locks for the rest of the run, so that every hand-over through
// the main thread later looks like a race.
class FakeService {
public:
    explicit FakeService(const std::string& root = {});
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    std::string baseUrl() const; // "http://127.0.0.1:<port>"
    uint16_t port() const { return port_; }
    qint64 processId() const { return pid_; }

    // Replies for one method and path, used in order; the last one repeats.
    void script(const std::string& method, const std::string& path, const std::vector<FakeReply>& replies);
    std::vector<LoggedRequest> log();
    FakeServiceStats stats();
    // Returns once count requests whose path starts with pathPrefix have arrived; throws
    // std::runtime_error when they have not within a few seconds.
    void waitForRequests(const std::string& pathPrefix, int count);
    // Clears the log, the counters and the scripts.
    void reset();
    // Caps the bytes per second of all file bodies together, as one slow link would;
    // 0 lifts the cap. Kept across reset().
    void setLinkBytesPerSecond(double bytesPerSecond);

private:
    QByteArray Control_(const char* method, const char* path, const QByteArray& body = {});
    // Ends the process: closes its input, waits a while, then kills it.
    void Stop_();

    pid_t pid_ = -1;
    int input_ = -1;  // the service's standard input
    int output_ = -1; // its standard output, which printed the port
    uint16_t port_ = 0;
};

} // namespace vell::networking::testing
