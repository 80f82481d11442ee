#include "DownloadTestSupport.h"
#include "SanitizerAllowance.h"
#include "ServiceTest.h"
#include "vell_networking/DownloadLimit.h"
#include "vell_networking/ProgressCallback.h"
#include "vell_networking/SynchronousDownloader.h"
#include "vell_networking/VELLDownloader.h"

#include "vell_core/ChangeLog.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <stdexcept>

namespace vell::networking::testing {
namespace {

const std::string kSummary =
    R"(^\[.+\] Download Complete: callbacks: [0-9,]+ totalDownload: \S+ time: \S+ Down Mbps: \S+$)";
constexpr size_t kBigSize = 3 * 1024 * 1024;

// What the progress reports of the big file must show.
enum class Progress { Whole, None, Part, Unchecked };

class DownloaderTest : public ServiceTest {
protected:
    DownloaderTest() { serviceRoot = served.path().toStdString(); }

    void SetUp() override
    {
        ASSERT_TRUE(served.isValid() && target.isValid());
        ServiceTest::SetUp();
        WriteFile(served.filePath("big.bin").toStdString(), big);
    }

    static void SetDownloadTimeout(std::chrono::milliseconds limit)
    {
        ServiceSettings settings = GetServiceSettings();
        settings.downloadTimeout = limit;
        SetServiceSettings(settings);
    }

    std::string Url(const std::string& name) const { return service->baseUrl() + "/files/" + name; }

    // A fresh folder of the target, with the destination in it holding "OLD".
    std::string OldDestination(const std::string& folder)
    {
        const std::string destination = target.filePath(QString::fromStdString(folder + "/song.mid")).toStdString();
        WriteFile(destination, "OLD");
        return destination;
    }

    // Downloads on a thread of its own, asked to stop after 10 s (more under a sanitizer):
    // a transfer that never ends fails the case instead of holding the test.
    bool DownloadOnAThread(const std::string& url, const std::string& destination,
                           std::unique_ptr<ProgressCallback> progress, const DownloadLimit& limit)
    {
        SynchronousDownloader downloader;
        bool done = false;
        std::unique_ptr<QThread> transfer(QThread::create(
            [&] { done = downloader.Download(url, destination, std::move(progress), limit); }));
        transfer->setObjectName(QStringLiteral("test transfer"));
        transfer->start();
        if (!transfer->wait(QDeadlineTimer(10000 * sanitizer_allowance::kWaitFactor))) {
            transfer->requestInterruption();
            transfer->wait();
            ADD_FAILURE() << "still transferring after " << 10 * sanitizer_allowance::kWaitFactor << " s";
        }
        return done;
    }

    static void ExpectLines(const std::vector<std::string>& lines, const std::vector<std::string>& patterns)
    {
        ASSERT_EQ(lines.size(), patterns.size()) << ::testing::PrintToString(lines);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << lines[i] << "\n  vs " << patterns[i];
    }

    static std::string Literal(const std::string& text)
    {
        return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    }

    QTemporaryDir served;
    QTemporaryDir target;
    const std::string big = PseudoRandomBytes(kBigSize, 7);
};

TEST_F(DownloaderTest, EveryOutcomeReplacesTheFileOnlyWithACompleteAnswer)
{
    const struct {
        const char* label;
        const char* file;
        std::optional<FakeReply> reply;
        bool succeeds;
        std::vector<std::string> report; // the lines after the transfer lines
        Progress progress;
        // Another report the row may give instead: a connection reset half-way reaches the
        // client as a lost connection, or, on a loaded machine, as an end of the answer
        // with what had come, which its announced length refuses.
        std::vector<std::string> otherReport = {};
    } rows[] = {
        {"200 with length", "big.bin", std::nullopt, true, {kSummary}, Progress::Whole},
        {"200 chunked", "big.bin", FakeReply{200, std::nullopt, "application/octet-stream", 0, "chunked"}, true,
         {R"(^\[.+\] Download Complete: callbacks: 0 totalDownload: 0 time: .*)"}, Progress::None},
        {"404 page", "missing.bin", std::nullopt, false,
         {"Download failed with code 203: Error transferring .*Not Found", "\tDownload error: Error transferring .*"},
         Progress::Unchecked},
        {"201", "big.bin", FakeReply{201, QByteArray("created")}, false,
         {"Download failed with code 201: HTTP Response not success", "\tDownload response code: 201"},
         Progress::Unchecked},
        {"stall", "big.bin", FakeReply{200, std::nullopt, "application/octet-stream", 0, "stall"}, false,
         {"Download failed with code 0: Timeout Error", "\tDownload timed out."}, Progress::None},
        {"reset half-way", "big.bin", FakeReply{200, std::nullopt, "application/octet-stream", 0, "reset"}, false,
         {"Download failed with code 2: .+", "\tDownload error: .+"}, Progress::Part,
         {"Download failed with code 0: The server sent [0-9]+ bytes where it announced 3145728"}},
        {"200 empty", "big.bin", FakeReply{200, QByteArray("")}, false,
         {"Download failed with code 0: The server sent an empty file"}, Progress::None},
        // Slower overall than the time limit, never silent for as long: the limit is one of idle time.
        {"slow but moving", "big.bin",
         FakeReply{200, std::nullopt, "application/octet-stream", 0, "trickle", 0,
                   250 * sanitizer_allowance::kWaitFactor, static_cast<int>(kBigSize / 8)},
         true, {kSummary}, Progress::Whole},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        service->reset();
        if (row.reply)
            service->script("GET", std::string("/files/") + row.file, {*row.reply});
        // One second for the stall and the trickle (pieces a quarter of it apart, both
        // widened alike under a sanitizer); the others must not run into the limit on a
        // loaded machine under a sanitizer.
        const bool timed = row.reply && (row.reply->mode == "stall" || row.reply->mode == "trickle");
        SetDownloadTimeout(std::chrono::milliseconds(timed ? 1000 * sanitizer_allowance::kWaitFactor : 60000));
        const std::string destination = OldDestination(row.label);
        RestartCapture();
        RecordingCallbacks recording;
        auto progress = std::make_unique<ProgressCallback>("song");
        progress->SetGuiCallback(recording.callbacks);

        QElapsedTimer clock;
        clock.start();
        SynchronousDownloader downloader;
        EXPECT_EQ(downloader.Download(Url(row.file), destination, std::move(progress)), row.succeeds);
        EXPECT_LT(clock.elapsed(), 5000 * sanitizer_allowance::kTimeFactor);

        // The file is called complete only when it has replaced the old one.
        std::vector<std::string> patterns{Literal("Downloading file \"" + destination + "\" now.")};
        if (row.succeeds)
            patterns.push_back(Literal("\tDownload of file \"" + destination + "\" is complete."));
        const bool other = !row.otherReport.empty() && OutLines().size() == patterns.size() + row.otherReport.size();
        const std::vector<std::string>& report = other ? row.otherReport : row.report;
        patterns.insert(patterns.end(), report.begin(), report.end());
        ExpectLines(OutLines(), patterns);
        EXPECT_EQ(ReadFile(destination), row.succeeds ? big : "OLD");
        EXPECT_EQ(FilesUnder(target.filePath(row.label).toStdString()), std::vector<std::string>{"song.mid"});

        const RecordingCallbacks::Calls calls = recording.Get();
        EXPECT_EQ(calls.failures, row.succeeds ? std::vector<std::string>{}
                                               : std::vector<std::string>{OutLines()[1]});
        if (row.progress == Progress::None) {
            EXPECT_TRUE(calls.progress.empty());
        }
        if (row.progress == Progress::Whole || row.progress == Progress::Part) {
            ASSERT_FALSE(calls.progress.empty());
            const auto& [name, received, total] = calls.progress.back();
            EXPECT_EQ(name, "song");
            EXPECT_EQ(total, kBigSize);
            EXPECT_EQ(received == kBigSize, row.progress == Progress::Whole) << received;
        }
    }
}

// A body that ends shorter than listed, grows beyond it or is announced beyond it (or
// beyond the cap where nothing is listed) is no copy of the file: the transfer stops at
// once and the old file stays.
TEST_F(DownloaderTest, ABodyOfAnotherSizeThanPromisedFailsAtOnceAndKeepsTheOldFile)
{
    const std::string song = PseudoRandomBytes(2818, 9);
    WriteFile(served.filePath("song.bin").toStdString(), song);
    // Paced, so that a transfer without a bound fills no disk before the test's time limit.
    FakeReply endless{200, QByteArray::fromStdString(song), "application/octet-stream", 0, "endless"};
    endless.pieceBytes = 64 * 1024;
    endless.intervalMs = 2;
    // Unpaced, as one chunk that never ends: Qt's own reader took it all in without
    // handing any of it over, so that neither the listed size nor the cap was seen.
    FakeReply chunked{200, QByteArray::fromStdString(song), "application/octet-stream", 0, "chunked endless"};
    chunked.pieceBytes = 1024 * 1024;
    FakeReply announced{200, QByteArray::fromStdString(song), "application/octet-stream"};
    announced.contentLength = qint64{1000000000000};
    constexpr uint64_t kMiB = 1024 * 1024;
    const struct {
        const char* label;
        std::optional<FakeReply> reply;
        uint64_t listed;
        uint64_t cap;
        std::string failure; // a prefix; empty: the file arrives
    } rows[] = {
        {"half, honestly announced", FakeReply{200, QByteArray::fromStdString(song.substr(0, 1409))}, 2818, 64 * kMiB,
         "The server sent 1409 bytes where 2818 are listed"},
        {"endless", endless, 2818, 64 * kMiB, "The server sent at least "},
        {"one endless chunk", chunked, 2818, 64 * kMiB, "The server sent at least "},
        {"one endless chunk, nothing listed", chunked, 0, kMiB, "The server sent more than the 1 MiB a file may have"},
        {"announced at 10^12 bytes", announced, 2818, 64 * kMiB,
         "The server announced 1000000000000 bytes where 2818 are listed"},
        {"endless, nothing listed", endless, 0, kMiB, "The server sent more than the 1 MiB a file may have"},
        {"announced beyond the cap, nothing listed", announced, 0, 64 * kMiB,
         "The server announced 1000000000000 bytes, more than the 64 MiB a file may have"},
        {"as listed", std::nullopt, 2818, 64 * kMiB, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        service->reset();
        if (row.reply)
            service->script("GET", "/files/song.bin", {*row.reply});
        const std::string destination = OldDestination(row.label);
        RecordingCallbacks recording;
        auto progress = std::make_unique<ProgressCallback>("song");
        progress->SetGuiCallback(recording.callbacks);
        DownloadLimit limit;
        limit.listedSize = row.listed;
        limit.cap = row.cap;
        const bool done = DownloadOnAThread(Url("song.bin"), destination, std::move(progress), limit);
        EXPECT_EQ(done, row.failure.empty());

        EXPECT_EQ(ReadFile(destination), row.failure.empty() ? song : "OLD");
        EXPECT_EQ(FilesUnder(target.filePath(row.label).toStdString()), std::vector<std::string>{"song.mid"});
        const std::vector<std::string> failures = recording.Get().failures;
        if (row.failure.empty()) {
            EXPECT_TRUE(failures.empty());
            continue;
        }
        EXPECT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures.empty() ? "" : failures[0].substr(0, 29 + row.failure.size()),
                  "Download failed with code 0: " + row.failure);
        // The service sees the connection end within 2 s of the excess, which comes with
        // the first bytes, or the first megabyte where nothing is listed (a megabyte the
        // thread sanitizer's build may take seconds to take in on a loaded machine).
        const std::vector<LoggedRequest> log = service->log();
        EXPECT_EQ(log.size(), 1u);
        if (!log.empty()) {
            EXPECT_LT(log[0].end - log[0].start, 2.0 * sanitizer_allowance::kTimeFactor);
        }
    }
}

// What frames a body is bounded too, not only the body: interim answers without end, or
// chunks of a byte each behind a size line of tens of kilobytes, end the transfer with
// the reason at once, where the limit of idle time never would and the body would take
// for ever to reach its cap. Nothing is listed, and the idle limit is beyond the test's.
TEST_F(DownloaderTest, EndlessInterimAnswersAndLongChunkSizeLinesEndTheTransfer)
{
    FakeReply interim{200, QByteArray("x"), "application/octet-stream", 0, "interim endless"};
    interim.intervalMs = 1;
    FakeReply extended{200, QByteArray("x"), "application/octet-stream", 0, "chunked extended"};
    extended.pieceBytes = 60 * 1024;
    const std::string unreadable = "Download failed with code " + std::to_string(QNetworkReply::ProtocolFailure) +
                                   ": The server's reply cannot be read: ";
    const struct {
        const char* label;
        FakeReply reply;
        std::string failure;
    } rows[] = {
        {"interim answers without end", interim, unreadable + "it sent more than 8 interim answers"},
        {"long chunk size lines", extended, unreadable + "a chunk's size line is longer than 1 KiB"},
    };
    SetDownloadTimeout(std::chrono::milliseconds(120000));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        service->reset();
        service->script("GET", "/files/song.bin", {row.reply});
        const std::string destination = OldDestination(row.label);
        RecordingCallbacks recording;
        auto progress = std::make_unique<ProgressCallback>("song");
        progress->SetGuiCallback(recording.callbacks);
        EXPECT_FALSE(DownloadOnAThread(Url("song.bin"), destination, std::move(progress), DownloadLimit()));
        EXPECT_EQ(recording.Get().failures, std::vector<std::string>{row.failure});
        EXPECT_EQ(ReadFile(destination), "OLD");
        EXPECT_EQ(FilesUnder(target.filePath(row.label).toStdString()), std::vector<std::string>{"song.mid"});
    }
}

TEST_F(DownloaderTest, ANameAndPasswordInTheAddressAreNeverPrinted)
{
    const std::string port = std::to_string(service->port());
    RecordingCallbacks recording;
    auto progress = std::make_unique<ProgressCallback>("song");
    progress->SetGuiCallback(recording.callbacks);
    SynchronousDownloader downloader;
    EXPECT_FALSE(downloader.Download("http://user:password@127.0.0.1:" + port + "/files/missing.bin",
                                     OldDestination("user info"), std::move(progress)));
    const std::vector<std::string> failures = recording.Get().failures;
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("127.0.0.1:" + port + "/files/missing.bin"), std::string::npos) << failures[0];
    for (const std::string& text : {failures[0], console->Out(), console->Err()})
        EXPECT_EQ(text.find("password"), std::string::npos) << text;
}

TEST_F(DownloaderTest, DestinationsThatCannotBeWrittenFailWithoutTraces)
{
    RecordingCallbacks recording;
    const std::string inMissingFolder = target.filePath("missing/song.mid").toStdString();
    // A folder standing at the destination makes the final rename fail.
    const std::string folder = target.filePath("folder").toStdString();
    WriteFile(folder + "/inside", "kept");

    for (const auto& [destination, report] :
         {std::pair{inMissingFolder, std::vector<std::string>{"Download failed with code 0: Failed to open output file"}},
          std::pair{folder, std::vector<std::string>{"Downloading file \"" + folder + "\" now.",
                                                     "Download failed with code 0: Failed to write output file"}}}) {
        RestartCapture();
        auto progress = std::make_unique<ProgressCallback>("song");
        progress->SetGuiCallback(recording.callbacks);
        SynchronousDownloader downloader;
        EXPECT_FALSE(downloader.Download(Url("big.bin"), destination, std::move(progress)));
        EXPECT_EQ(OutLines(), report);
    }
    EXPECT_FALSE(std::filesystem::exists(target.filePath("missing").toStdString()));
    EXPECT_EQ(FilesUnder(target.path().toStdString()), std::vector<std::string>{"folder/inside"});
    EXPECT_EQ(recording.Get().failures, (std::vector<std::string>{"Download failed with code 0: Failed to open output file",
                                                                  "Download failed with code 0: Failed to write output file"}));
}

TEST_F(DownloaderTest, ACallbackExceptionEndsTheTransferAndLeavesTheFile)
{
    const std::string destination = OldDestination("callback");
    auto callbacks = std::make_shared<DownloadCallbacks>(); // fileProgress is not set
    auto progress = std::make_unique<ProgressCallback>("song");
    progress->SetGuiCallback(callbacks);
    SynchronousDownloader downloader;
    EXPECT_THROW(downloader.Download(Url("big.bin"), destination, std::move(progress)), std::bad_function_call);
    EXPECT_EQ(ReadFile(destination), "OLD");
    EXPECT_EQ(FilesUnder(target.filePath("callback").toStdString()), std::vector<std::string>{"song.mid"});
}

TEST_F(DownloaderTest, VellDownloaderThrowsTheFailureAndKeepsTheOldFile)
{
    const std::string destination = OldDestination("log");
    VELLDownloader downloader;
    try {
        downloader.Download(Url("missing.logdata"), destination);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Download failed with code 203: ", 0), 0u) << error.what();
    }
    EXPECT_EQ(ReadFile(destination), "OLD");
    EXPECT_EQ(FilesUnder(target.filePath("log").toStdString()), std::vector<std::string>{"song.mid"});

    downloader.Download(Url("big.bin"), destination);
    EXPECT_EQ(ReadFile(destination), big);
    EXPECT_EQ(FilesUnder(target.filePath("log").toStdString()), std::vector<std::string>{"song.mid"});
}

TEST_F(DownloaderTest, AnEndlessChangeLogStopsAtItsCapAndKeepsTheOldOne)
{
    const std::string destination = OldDestination("endless log");
    FakeReply endless{200, QByteArray("{"), "application/json", 0, "endless"};
    endless.pieceBytes = 64 * 1024;
    service->script("GET", "/files/log", {endless});
    try {
        VELLDownloader().Download(Url("log"), destination);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Download failed with code 0: The server sent more than the 16 MiB a file may have");
    }
    EXPECT_EQ(ReadFile(destination), "OLD");
    EXPECT_EQ(FilesUnder(target.filePath("endless log").toStdString()), std::vector<std::string>{"song.mid"});
    const std::vector<LoggedRequest> log = service->log();
    ASSERT_EQ(log.size(), 1u);
    // The 16 MiB before the cap pass within the limit too, which a sanitizer build slows.
    EXPECT_LT(log[0].end - log[0].start, 2.0 * sanitizer_allowance::kTimeFactor);
}

TEST_F(DownloaderTest, AChangeLogIsReplacedOnlyByOneThatReads)
{
    CL::ChangeLog written;
    written.SetShowName("Demo Show");
    written.AddSongLog("1");
    const std::string made = written.Save(target.filePath("Made-2.1.logdata").toStdString());
    const QByteArray valid = QByteArray::fromStdString(ReadFile(made));
    std::filesystem::remove(made);

    const struct {
        const char* label;
        QByteArray body;
        std::string failure; // the start of the exception's text; empty: replaced
    } rows[] = {
        {"empty", QByteArray(""), "Download failed with code 0: The server sent an empty file"},
        {"cut off", valid.left(valid.size() / 2),
         "Download failed with code 0: The server sent no readable change log: Show-2.1.logdata: offset "},
        {"HTML page", QByteArray("<html><body>Maintenance</body></html>"),
         "Download failed with code 0: The server sent no readable change log: Show-2.1.logdata: offset 0: "},
        {"wrong format", QByteArray(R"({"format": "showdata", "formatVersion": 1})"),
         "Download failed with code 0: The server sent no readable change log: Show-2.1.logdata: format: "},
        {"a change log", valid, ""},
    };
    const std::string old = "{\"format\": \"logdata\", \"the log\": \"that works\"}\n";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const std::string folder = target.filePath(row.label).toStdString();
        const std::string destination = folder + "/Show-2.1.logdata";
        WriteFile(destination, old);
        service->script("GET", "/files/log", {{200, row.body, "text/html"}});
        std::string failure;
        try {
            VELLDownloader().Download(Url("log"), destination);
        } catch (const std::runtime_error& e) {
            failure = e.what();
        }
        if (row.failure.empty()) {
            EXPECT_EQ(failure, "");
            EXPECT_EQ(QByteArray::fromStdString(ReadFile(destination)), valid);
        } else {
            EXPECT_EQ(failure.rfind(row.failure, 0), 0u) << failure;
            EXPECT_EQ(ReadFile(destination), old);
        }
        EXPECT_EQ(FilesUnder(folder), std::vector<std::string>{"Show-2.1.logdata"});
    }
}

TEST_F(DownloaderTest, NamesUpToTheSystemsLimitDownloadAndLongerOnesAreRefusedBeforeTheRequest)
{
    const struct {
        size_t length;
        bool succeeds;
    } rows[] = {{255, true}, {256, false}, {300, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        service->reset();
        const std::string folder = target.filePath(QString::number(row.length)).toStdString();
        std::filesystem::create_directories(folder);
        const std::string destination = folder + "/" + std::string(row.length - 4, 'n') + ".mid";
        RecordingCallbacks recording;
        auto progress = std::make_unique<ProgressCallback>("song");
        progress->SetGuiCallback(recording.callbacks);
        EXPECT_EQ(SynchronousDownloader().Download(Url("big.bin"), destination, std::move(progress)), row.succeeds);
        if (row.succeeds) {
            EXPECT_EQ(ReadFile(destination), big);
            continue;
        }
        EXPECT_EQ(recording.Get().failures,
                  std::vector<std::string>{"Download failed with code 0: Cannot store \"" + destination +
                                           "\": its name is " + std::to_string(row.length) +
                                           " bytes long, more than the 255 the system allows"});
        EXPECT_TRUE(service->log().empty());
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
}

TEST_F(DownloaderTest, CompletionsLeaveTheConsoleFormatAlone)
{
    for (const char* folder : {"first", "second"}) {
        SynchronousDownloader downloader;
        ASSERT_TRUE(downloader.Download(Url("big.bin"), OldDestination(folder), std::make_unique<ProgressCallback>("s")));
    }
    std::cout << 55037 << ' ' << 0.123456789 << std::endl;
    const std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(kSummary))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[5], std::regex(kSummary))) << lines[5];
    EXPECT_EQ(lines[6], "55037 0.123457");
}

TEST(ProgressCallback, CopiesCountTogetherAndVerboseReportsPrintEachCall)
{
    ProgressCallback original("song");
    ProgressCallback copy(original);
    ProgressCallback assigned("other");
    assigned = original;
    original(100, 10, 0, 0);
    copy(100, 20, 0, 0);
    assigned(100, 30, 0, 0);
    EXPECT_EQ(original.GetMetrics().callbacks, 3u);
    EXPECT_EQ(copy.GetMetrics().bytesReceived, 30);
    EXPECT_EQ(assigned.name, "song");

    ConsoleCapture console;
    ProgressCallback verbose("v");
    verbose.verbosity = 3;
    EXPECT_EQ(verbose(100, 50, 0, 0), 0.0);
    EXPECT_EQ(console.Out(), "Callback (1) 100\t50\n");
}

} // namespace
} // namespace vell::networking::testing
