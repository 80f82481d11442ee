#include "FileTransfer.h"

#include "ConsoleLines.h"
#include "ConsoleUrl.h"
#include "HttpAccessManager.h"
#include "NameLengthProblem.h"

#include "vell_core/CheckChangeLogText.h"

#include "vell_networking/ServiceSettings.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

namespace vell::networking {

namespace {

constexpr int kInterruptionCheckMs = 100;
constexpr qint64 kReadBufferBytes = 256 * 1024;
const std::string kWriteFailed = "Failed to write output file";
const std::string kChangeLogExtension = ".logdata";

// The body as it arrives, in a file of its own in the destination's folder; removed
// unless it has been renamed over the destination. Its name is short and independent of
// the destination's, which may already take the whole length a name may have; one left
// behind by a killed process ends in ".tmp", which the show download's clean-up removes.
class PartFile {
public:
    explicit PartFile(const std::string& destination)
        : file(QString::fromStdString(FolderOf(destination)) + QStringLiteral("/.part-XXXXXX.tmp"))
    {
        file.setAutoRemove(false);
    }
    ~PartFile()
    {
        if (!placed && !file.fileName().isEmpty())
            file.remove();
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool Open()
    {
        // The file ends up as the destination: readable as any file the program writes.
        return file.open() && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

    bool Write(const QByteArray& bytes) { return file.write(bytes) == bytes.size(); }

    // The bytes written so far; empty when they cannot be read back.
    std::optional<std::string> ReadBack()
    {
        if (!file.flush() || !file.seek(0))
            return std::nullopt;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return bytes.toStdString();
    }

    qint64 Size() const { return file.size(); }

    // Closes the file and renames it over the destination; false when either fails.
    bool Place(const std::string& destination)
    {
        if (!file.flush())
            return false;
        file.close();
        if (file.error() != QFileDevice::NoError)
            return false;
        std::error_code error;
        std::filesystem::rename(file.fileName().toStdString(), destination, error);
        placed = !error;
        return placed;
    }

private:
    static std::string FolderOf(const std::string& destination)
    {
        const std::filesystem::path folder = std::filesystem::path(destination).parent_path();
        return folder.empty() ? "." : folder.string();
    }

    QTemporaryFile file;
    bool placed = false;
};

bool IsChangeLog(const std::string& destination)
{
    return destination.size() > kChangeLogExtension.size() &&
           destination.compare(destination.size() - kChangeLogExtension.size(), std::string::npos,
                               kChangeLogExtension) == 0;
}

// Why a complete status-200 body must not replace the destination; empty when it may.
// An empty body is no file, and a change log that does not read as one would cost the
// user the one that works.
std::string BodyProblem(PartFile& part, const std::string& destination)
{
    if (part.Size() == 0)
        return "The server sent an empty file";
    if (!IsChangeLog(destination))
        return {};
    const std::optional<std::string> text = part.ReadBack();
    if (!text)
        return kWriteFailed;
    try {
        vell::CheckChangeLogText(*text, std::filesystem::path(destination).filename().string());
    } catch (const std::exception& e) {
        return std::string("The server sent no readable change log: ") + e.what();
    }
    return {};
}

// The body's length as the answer announced it, where the body comes as it is: an
// encoded body's length counts the encoding.
std::optional<uint64_t> AnnouncedLength(const QNetworkReply& reply)
{
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid() || !reply.rawHeader("Content-Encoding").isEmpty())
        return std::nullopt;
    return length.toULongLong();
}

} // namespace

bool TransferFile(const std::string& url, const std::string& destination, ProgressCallback* progress,
                  const DownloadLimit& limit)
{
    const auto fail = [progress](int code, const std::string& text) {
        if (progress)
            progress->DownloadFailed(code, text);
        return false;
    };
    const std::string nameProblem = NameLengthProblem(destination);
    if (!nameProblem.empty())
        return fail(0, nameProblem);
    PartFile part(destination);
    if (!part.Open())
        return fail(0, "Failed to open output file");

    // The manager owns the reply, so both end with this call even on a thread whose
    // event loop never runs again.
    HttpAccessManager manager;
    const QUrl address(QString::fromStdString(url), QUrl::TolerantMode);
    QNetworkReply* reply = manager.get(QNetworkRequest(address));
    // The body goes to the file as it arrives; a bounded buffer keeps what waits in the
    // reply small, where large pieces cost a memory mapping each, which many parallel
    // transfers feel.
    reply->setReadBufferSize(kReadBufferBytes);

    QEventLoop loop;
    bool writeFailed = false;
    bool timedOut = false;
    bool interrupted = false;
    // Why the body cannot be the file, found while it comes: the transfer stops there,
    // before a server that sends more than it promised fills the disk.
    std::string sizeProblem;
    uint64_t received = 0;
    // Nothing may leave a slot: a callback's exception ends the transfer and is thrown
    // again once the loop has returned.
    std::exception_ptr callbackError;

    // An idle limit: a large file on a slow link completes as long as bytes keep coming.
    QTimer idle;
    idle.setSingleShot(true);
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    const int idleMs = static_cast<int>(GetServiceSettings().downloadTimeout.count());

    // Takes what has arrived into the file; false once the transfer must stop.
    const auto take = [&] {
        if (writeFailed || !sizeProblem.empty())
            return false;
        const QByteArray bytes = reply->readAll();
        if (!part.Write(bytes)) {
            writeFailed = true;
            return false;
        }
        received += static_cast<uint64_t>(bytes.size());
        sizeProblem = limit.ReceivedProblem(received);
        return sizeProblem.empty();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const std::optional<uint64_t> length = AnnouncedLength(*reply);
        if (!length)
            return;
        sizeProblem = limit.AnnouncedProblem(*length);
        if (!sizeProblem.empty())
            loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        idle.start(idleMs);
        if (!take())
            loop.quit();
    });
    if (progress) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 got, qint64 total) {
            // Qt also reports (received, received) at the end when no length was sent;
            // that is no known size.
            if (total <= 0 || !reply->header(QNetworkRequest::ContentLengthHeader).isValid() || callbackError)
                return;
            try {
                (*progress)(static_cast<long>(total), static_cast<long>(got), 0, 0);
            } catch (...) {
                callbackError = std::current_exception();
                loop.quit();
            }
        });
    }
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    QTimer interruptionCheck;
    QObject::connect(&interruptionCheck, &QTimer::timeout, &loop, [&] {
        if (QThread::currentThread()->isInterruptionRequested()) {
            interrupted = true;
            loop.quit();
        }
    });
    idle.start(idleMs);
    interruptionCheck.start(kInterruptionCheckMs);

    const std::string quoted = "\"" + destination + "\"";
    PrintLine("Downloading file " + quoted + " now.");
    interrupted = QThread::currentThread()->isInterruptionRequested();
    if (!interrupted && !reply->isFinished())
        loop.exec();

    if (!reply->isFinished()) {
        reply->disconnect(&loop);
        reply->abort();
    }
    if (callbackError)
        std::rethrow_exception(callbackError);
    if (interrupted)
        return false;
    if (timedOut) {
        fail(0, "Timeout Error");
        PrintLine("\tDownload timed out.");
        return false;
    }
    if (writeFailed)
        return fail(0, kWriteFailed);
    if (!sizeProblem.empty())
        return fail(0, sizeProblem);
    if (reply->error() != QNetworkReply::NoError) {
        const std::string text = WithoutUserInfo(reply->errorString().toStdString(), address);
        fail(reply->error(), text);
        PrintLine("\tDownload error: " + text);
        return false;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        fail(status, "HTTP Response not success");
        PrintLine("\tDownload response code: " + std::to_string(status));
        return false;
    }
    if (!take())
        return fail(0, writeFailed ? kWriteFailed : sizeProblem);
    std::string bodyProblem = BodyProblem(part, destination);
    if (bodyProblem.empty())
        bodyProblem = limit.EndProblem(received, AnnouncedLength(*reply));
    if (!bodyProblem.empty())
        return fail(0, bodyProblem);
    if (!part.Place(destination))
        return fail(0, kWriteFailed);
    // Only now: a body that arrived whole may still have been refused above.
    PrintLine("\tDownload of file " + quoted + " is complete.");
    if (progress)
        progress->DownloadComplete();
    return true;
}

} // namespace vell::networking
