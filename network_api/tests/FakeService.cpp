/*
 * Starts a Python HTTP service as a child process and controls it from a test. The constructor
 * spawns the child with one pipe on its standard input and one on its standard output, then reads
 * the port from its first line; after that, control goes over HTTP on loopback. The public control
 * methods wrap one blocking Control_ request, with JSON as the format of what they send or read.
 * The open input pipe keeps the child running, so Stop_ closes it first, both in the destructor
 * and before the constructor throws for a failed start.
 */
#include "FakeService.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vell::networking::testing {

namespace {

constexpr int kStartLimitMs = 10000;
// A guard against a service that died, not a measure: on a loaded machine the service's
// threads still writing to clients that gave up can hold a control request for seconds.
constexpr int kControlLimitMs = 60000;

// Keeps a missing or null field apart from an empty one: neither of the first two is a JSON
// string, so they give nullopt, while "" gives an optional that holds an empty string.
std::optional<std::string> OptionalText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString().toStdString();
}

} // namespace

FakeService::FakeService(const std::string& root)
{
    std::vector<std::string> arguments{VELL_PYTHON3, VELL_FAKE_SERVICE_SCRIPT};
    if (!root.empty())
        arguments.insert(arguments.end(), {"--root", root});
    // These pointers lead into the strings of arguments, so that vector must not grow from here
    // on: a reallocation would leave them dangling.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int in[2];
    int out[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited in[1],
    // closing input_ would never give it an end of input. The dup2 copies below lose the flag and
    // so survive the exec.
    if (::pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("fake service: no pipe: ") + std::strerror(errno));
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw std::runtime_error(std::string("fake service: no pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // posix_spawn returns its error number instead of setting errno, which is why the message
    // below is made from spawned.
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    // The child has its own copies by now. If out[1] stayed open here, a child that died early
    // would cause no end of file on output_, and the start would wait out its whole limit.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
    if (spawned != 0) {
        // A throwing constructor runs no destructor, so Stop_ has to close the pipes here; with
        // pid_ at -1 it waits for no process.
        pid_ = -1;
        Stop_();
        throw std::runtime_error(std::string("fake service did not start: ") + std::strerror(spawned));
    }

    // The first line is "PORT <n>".
    std::string line;
    const QDeadlineTimer deadline(kStartLimitMs);
    // The line may arrive in pieces, and all of them share one deadline: if the first comes after
    // 4000 ms, the next poll waits 6000 ms at most. A timeout and an end of file both end the
    // start.
    while (line.find('\n') == std::string::npos) {
        pollfd ready{output_, POLLIN, 0};
        char buffer[256];
        const ssize_t got = ::poll(&ready, 1, static_cast<int>(deadline.remainingTime())) == 1
                                ? ::read(output_, buffer, sizeof buffer)
                                : -1;
        if (got <= 0) {
            Stop_();
            throw std::runtime_error("fake service did not report its port");
        }
        line.append(buffer, static_cast<size_t>(got));
    }
    line.resize(line.find('\n'));
    const QByteArray text = QByteArray::fromStdString(line).trimmed();
    bool ok = false;
    // "PORT 40123" leaves "40123" to convert. Without the prefix ok stays false, so the check
    // below rejects the line as it does a malformed number.
    const uint port = text.startsWith("PORT ") ? text.mid(5).toUInt(&ok) : 0;
    if (!ok || port == 0 || port > 65535) {
        Stop_();
        throw std::runtime_error("fake service printed " + line);
    }
    port_ = static_cast<uint16_t>(port);
}

FakeService::~FakeService()
{
    Stop_();
}

// Can be called with only part of the members set, and more than once, because each handle becomes
// -1 when it is given up.
void FakeService::Stop_()
{
    // End of standard input stops the service.
    if (input_ >= 0)
        ::close(input_);
    input_ = -1;
    if (pid_ > 0) {
        const QDeadlineTimer deadline(kControlLimitMs);
        // WNOHANG returns 0 while the child still runs, so this looks every 10 ms and also reaps
        // the child once it ends. After a SIGKILL the blocking waitpid does the reaping.
        while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (deadline.hasExpired()) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                break;
            }
            ::usleep(10000);
        }
    }
    pid_ = -1;
    // Closed only after the child is gone, so that a late print does not meet a broken pipe.
    if (output_ >= 0)
        ::close(output_);
    output_ = -1;
}

std::string FakeService::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FakeService::script(const std::string& method, const std::string& path, const std::vector<FakeReply>& replies)
{
    QJsonArray list;
    for (const FakeReply& reply : replies) {
        QJsonObject item{
            {"status", reply.status},
            {"content_type", QString::fromStdString(reply.contentType)},
            {"delay_ms", reply.delayMs},
            {"mode", QString::fromStdString(reply.mode)},
            {"await_in_flight", reply.awaitInFlight},
            {"interval_ms", reply.intervalMs},
            {"piece_bytes", reply.pieceBytes},
        };
        // Base64 because a body may hold any bytes and a JSON string holds text. An empty body
        // still sends the key; only an absent one leaves it out.
        if (reply.body)
            item.insert("body_b64", QString::fromLatin1(reply.body->toBase64()));
        if (reply.contentLength)
            item.insert("content_length", *reply.contentLength);
        // Pairs in an array keep the order and repeated names, which an object would merge.
        QJsonArray headers;
        for (const auto& [name, value] : reply.headers)
            headers.append(QJsonArray{QString::fromStdString(name), QString::fromStdString(value)});
        item.insert("headers", headers);
        list.append(item);
    }
    const QJsonObject script{
        {"method", QString::fromStdString(method)},
        {"path", QString::fromStdString(path)},
        {"replies", list},
    };
    Control_("POST", "/_control/script", QJsonDocument(script).toJson(QJsonDocument::Compact));
}

std::vector<LoggedRequest> FakeService::log()
{
    std::vector<LoggedRequest> requests;
    const QJsonArray entries = QJsonDocument::fromJson(Control_("GET", "/_control/log")).array();
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        LoggedRequest request;
        request.method = entry.value("method").toString().toStdString();
        request.path = entry.value("path").toString().toStdString();
        request.query = entry.value("query").toString().toStdString();
        request.contentType = OptionalText(entry.value("content_type"));
        request.authorization = OptionalText(entry.value("authorization"));
        request.body = QByteArray::fromBase64(entry.value("body_b64").toString().toLatin1());
        request.start = entry.value("start").toDouble();
        request.end = entry.value("end").toDouble();
        // A status that is not a number stays absent instead of turning into 0.
        if (entry.value("status").isDouble())
            request.status = entry.value("status").toInt();
        request.sent = entry.value("sent").toInteger();
        requests.push_back(std::move(request));
    }
    return requests;
}

FakeServiceStats FakeService::stats()
{
    const QJsonObject object = QJsonDocument::fromJson(Control_("GET", "/_control/stats")).object();
    return {object.value("in_flight").toInt(), object.value("max_in_flight").toInt()};
}

void FakeService::waitForRequests(const std::string& pathPrefix, int count)
{
    // Encoding keeps the prefix within its own query value: "/a&b" becomes "%2Fa%26b", so its "&"
    // does not start another parameter.
    const QByteArray prefix = QUrl::toPercentEncoding(QString::fromStdString(pathPrefix));
    const std::string path = "/_control/wait?prefix=" + prefix.toStdString() + "&count=" + std::to_string(count);
    const QJsonObject answer = QJsonDocument::fromJson(Control_("GET", path.c_str())).object();
    if (!answer.value("reached").toBool())
        throw std::runtime_error("the fake service did not see " + std::to_string(count) + " requests under " +
                                 pathPrefix);
}

void FakeService::reset()
{
    Control_("POST", "/_control/reset");
}

void FakeService::setLinkBytesPerSecond(double bytesPerSecond)
{
    QJsonObject link;
    link.insert("bytes_per_second", bytesPerSecond);
    Control_("POST", "/_control/link", QJsonDocument(link).toJson(QJsonDocument::Compact));
}

// Makes Qt's asynchronous request blocking by running a local event loop, so other events of this
// thread are handled meanwhile. HTTP error statuses throw too, since Qt reports them as reply
// errors. The manager owns the reply and deletes it on return or throw.
QByteArray FakeService::Control_(const char* method, const char* path, const QByteArray& body)
{
    QNetworkAccessManager manager;
    // Keeps control requests off a proxy that a test has set for the application.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QString::fromStdString(baseUrl()) + QString::fromLatin1(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(kControlLimitMs);
    if (!reply->isFinished())
        loop.exec();

    // When the limit fires first, the reply may still show NoError, so being unfinished is tested
    // separately.
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError)
        throw std::runtime_error(std::string("fake service control ") + path + " failed: " +
                                 reply->errorString().toStdString());
    return reply->readAll();
}

} // namespace vell::networking::testing
