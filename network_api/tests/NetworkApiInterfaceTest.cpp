#include "SanitizerAllowance.h"
#include "ServiceTest.h"
#include "vell_networking/NetworkApiInterface.h"

#include <QElapsedTimer>
#include <QSslSocket>

#include <sys/resource.h>

namespace vell::networking::testing {
namespace {

using Api = NetworkApiInterface;

using NetworkApiInterfaceTest = ServiceTest;

TEST_F(NetworkApiInterfaceTest, EveryOperationSendsItsFunctionAndQueryAndPrintsOneLine)
{
    Api client(service->baseUrl());
    client.SetCredentials(kCredential, "ed 1", vell::LicenseType::Tessaly);
    const char uploadBytes[] = {'L', '\0', '\xff', '\x01', 'g'};
    const vell::core::DataVector data(uploadBytes, sizeof uploadBytes);

    const auto showInfo = client.GetShowInfo();
    const auto showFiles = client.GetAllShowFiles();
    const auto pellmoraFiles = client.GetAllPellmoraFiles();
    const auto logs = client.GetAvailableLogs();
    const auto latest = client.GetLatestLog();
    const auto link = client.GetChangelogLinkByVersion(3, 255);
    const auto upload = client.SendChangelogByVersion(data, 1, 0);
    const auto test = client.Test();

    for (int code : {showInfo.code, showFiles.code, pellmoraFiles.code, logs.code, latest.code, link.code,
                     upload.code, test.code})
        EXPECT_EQ(code, Api::API_SUCCESS);
    ASSERT_TRUE(showInfo.payload && showFiles.payload && pellmoraFiles.payload && logs.payload && latest.payload &&
                link.payload && upload.payload);
    EXPECT_EQ(showInfo.payload->customer_name, "Acme Theatre");
    EXPECT_EQ(showFiles.payload->files.size(), 2u);
    EXPECT_EQ(logs.payload->logs.size(), 2u);

    const struct {
        const char* method;
        const char* path;
        const char* query;
    } expected[] = {
        {"POST", "/getshowinfo", "hash=<H>&timestamp=<T>&type=tessaly"},
        {"POST", "/getallshowfiles", "hash=<H>&timestamp=<T>&type=tessaly"},
        {"POST", "/getpellmorafiles", "hash=<H>&timestamp=<T>&type=tessaly"},
        {"POST", "/getavailablelogs", "hash=<H>&timestamp=<T>&type=tessaly"},
        {"POST", "/getlatestlog", "hash=<H>&timestamp=<T>&type=tessaly"},
        {"POST", "/getchangeloglinkbyversion",
         "hash=<H>&major_version=3&minor_version=255&timestamp=<T>&type=tessaly"},
        {"POST", "/sendchangelogbyversion",
         "director_code=ed%201&hash=<H>&timestamp=<T>&type=tessaly&version_major=1&version_minor=0"},
        {"GET", "/test", "hash=<H>"},
    };
    const std::vector<LoggedRequest> log = service->log();
    ASSERT_EQ(log.size(), std::size(expected));
    std::vector<std::string> expectedLines;
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(log[i].method, expected[i].method);
        EXPECT_EQ(log[i].path, expected[i].path);
        EXPECT_EQ(MarkedQuery(log[i].query), expected[i].query);
        EXPECT_EQ(log[i].contentType, "application/octet-stream");
        const QByteArray body = i == 6 ? QByteArray(uploadBytes, sizeof uploadBytes) : QByteArray();
        EXPECT_EQ(log[i].body, body);
        expectedLines.push_back(std::string("Performing Network Request http://127.0.0.1") + expected[i].path + " (" +
                                expected[i].method + ")");
    }
    EXPECT_EQ(OutLines(), expectedLines);
}

TEST_F(NetworkApiInterfaceTest, ProductNoneAndTheEditorCodeOnlyInUploads)
{
    Api client(service->baseUrl());
    client.SetCredentials(kCredential, "ed 1", vell::LicenseType::None);
    client.GetAvailableLogs();
    // The shorter setter keeps the editor code.
    client.SetCredentials(kCredential, vell::LicenseType::Pellmora);
    client.SendChangelogByVersion(vell::core::DataVector("x", 1), 2, 3);

    const std::vector<LoggedRequest> log = service->log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(MarkedQuery(log[0].query), "hash=<H>&timestamp=<T>&type=none");
    EXPECT_EQ(MarkedQuery(log[1].query),
              "director_code=ed%201&hash=<H>&timestamp=<T>&type=pellmora&version_major=2&version_minor=3");
}

TEST_F(NetworkApiInterfaceTest, BaseEndingInSlashPrintsTheDoubleSlashAsSent)
{
    Api client(service->baseUrl() + "/");
    client.SetCredentials(kCredential, vell::LicenseType::Tessaly);
    EXPECT_EQ(client.GetShowInfo().code, Api::API_SUCCESS);

    EXPECT_EQ(OutLines(), std::vector<std::string>{"Performing Network Request http://127.0.0.1//getshowinfo (POST)"});
    const std::vector<LoggedRequest> log = service->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].path, "/getshowinfo");
}

TEST_F(NetworkApiInterfaceTest, StatusAndDisplayMessageFollowTheReply)
{
    const struct Row {
        const char* name;
        FakeReply reply;
        bool upload;
        int code;
        bool record;
        const char* display; // null: not checked
    } rows[] = {
        {"404 with a message", {404, QByteArray(R"({"message": "x"})")}, false, 404, false, "x"},
        {"404 with a number message", {404, QByteArray(R"({"message": 5})")}, false, 404, false, R"({"message": 5})"},
        {"500 plain text", {500, QByteArray("plain text"), "text/plain"}, false, 500, false, "plain text"},
        {"201 to an upload", {201, QByteArray(R"({"id": 1})")}, true, 201, false, R"({"id": 1})"},
        {"200 not JSON", {200, QByteArray("not json")}, false, 200, false, "not json"},
        {"200 after a delay, chunked", {200, QByteArray(R"({"show_info": {"customer_name": "c",
            "show_name": "s", "license_id": "i", "license_type": "tessaly"}})"), "application/json", 50, "chunked"},
         false, 200, true, nullptr},
        {"reset after a 200 status", {200, QByteArray(R"({"show_info": {}})"), "application/json", 0, "reset"},
         false, 0, false, nullptr},
        // Announced as chunked, sent as it stands: no answer, however its status began.
        {"200 with a chunk size that is no number",
         {200, QByteArray("zz\r\n"), "application/json", 0, "length", 0, 0, 1, std::nullopt,
          {{"Transfer-Encoding", "chunked"}}},
         false, 0, false, "The server's reply cannot be read: a chunk's size is not a hexadecimal number"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        service->reset();
        Api client(service->baseUrl());
        client.SetCredentials(kCredential, "ed", vell::LicenseType::Tessaly);
        if (row.upload) {
            service->script("POST", "/sendchangelogbyversion", {row.reply});
            const auto result = client.SendChangelogByVersion(vell::core::DataVector("x", 1), 1, 0);
            EXPECT_EQ(result.code, row.code);
            EXPECT_EQ(result.payload != nullptr, row.record);
            EXPECT_EQ(result.GetDisplayMessage(), row.display);
        } else {
            service->script("POST", "/getshowinfo", {row.reply});
            const auto result = client.GetShowInfo();
            EXPECT_EQ(result.code, row.code);
            EXPECT_EQ(result.payload != nullptr, row.record);
            if (row.display) {
                EXPECT_EQ(result.GetDisplayMessage(), row.display);
            }
        }
    }
}

TEST_F(NetworkApiInterfaceTest, SlowServicesEndAtTheRequestTimeout)
{
    const struct {
        const char* name;
        FakeReply reply;
        int limitMs;
        qint64 earliestMs;
        qint64 latestMs;
        const char* failure;
    } rows[] = {
        {"silent", {200, std::nullopt, "application/json", 0, "stall"}, 300, 0, 5000,
         "The request timed out after 0.3 s"},
        // Never idle for as long as the limit: the limit bounds the whole request too.
        {"one byte every 0.5 s", {200, QByteArray(R"({"show_info": {"customer_name": "a slow answer"}})"),
                                  "application/json", 0, "trickle", 0, 500},
         1000, 500, 1500, "The request timed out after 1 s"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ServiceSettings settings = GetServiceSettings();
        settings.requestTimeout = std::chrono::milliseconds(row.limitMs);
        SetServiceSettings(settings);
        service->script("POST", "/getshowinfo", {row.reply});
        Api client;
        client.SetCredentials(kCredential, vell::LicenseType::Tessaly);

        QElapsedTimer clock;
        clock.start();
        const auto result = client.GetShowInfo();
        EXPECT_GE(clock.elapsed(), row.earliestMs);
        EXPECT_LE(clock.elapsed(), row.latestMs);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.payload, nullptr);
        EXPECT_EQ(result.failure, row.failure);
        EXPECT_EQ(result.GetDisplayMessage(), row.failure);
    }
}

// A listing that never ends, or announces more than any reply may have, is stopped at
// the cap and not held: the process stays small and the console names the cap.
TEST_F(NetworkApiInterfaceTest, RepliesBeyondTheCapAreStoppedThere)
{
    constexpr qint64 kCap = 8 * 1024 * 1024;
    const QByteArray start(R"({"show_info": {"customer_name": "c", "show_name": "s", "license_id": "i",)"
                           R"( "license_type": "tessaly"}})");
    const QByteArray atTheCap = start + QByteArray(kCap - start.size(), ' ');
    // Paced, so that a client without a cap holds no more than a few hundred megabytes
    // until the request's time limit.
    FakeReply endless{200, QByteArray(R"({"files": [)"), "application/json", 0, "endless"};
    endless.pieceBytes = 64 * 1024;
    endless.intervalMs = 2;
    // One chunk that never ends, sent unpaced: Qt's own reader took it all in without
    // handing any of it over.
    FakeReply chunked{200, QByteArray(R"({"files": [)"), "application/json", 0, "chunked endless"};
    chunked.pieceBytes = 1024 * 1024;
    FakeReply announced{200, start};
    announced.contentLength = qint64{1000000000000};
    const struct {
        const char* name;
        FakeReply reply;
        int code;
        bool latestLog; // asked by GetLatestLog instead of GetShowInfo
    } rows[] = {
        {"endless", endless, 0, false},
        {"one endless chunk", chunked, 0, false},
        {"one endless chunk, the latest log", chunked, 0, true},
        {"announced at 10^12 bytes", announced, 0, false},
        {"one byte beyond the cap", {200, atTheCap + " "}, 0, false},
        {"at the cap", {200, atTheCap}, 200, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = row.latestLog ? "/getlatestlog" : "/getshowinfo";
        service->reset();
        service->script("POST", path, {row.reply});
        RestartCapture();
        Api client;
        client.SetCredentials(kCredential, vell::LicenseType::Tessaly);
        QElapsedTimer clock;
        clock.start();
        Api::RequestResultBase result;
        bool record = false;
        if (row.latestLog) {
            const auto latest = client.GetLatestLog();
            result = latest;
            record = latest.payload != nullptr;
        } else {
            const auto show = client.GetShowInfo();
            result = show;
            record = show.payload != nullptr;
        }
        // Well inside the request's 15 s time limit, the other way such a reply ends,
        // however loaded the machine; the failure below says which it was.
        EXPECT_LT(clock.elapsed(), 12000);
        EXPECT_EQ(result.code, row.code);
        EXPECT_EQ(record, row.code == 200);
        if (row.code == 200) {
            EXPECT_EQ(result.failure, "");
            EXPECT_EQ(OutLines().size(), 1u);
            continue;
        }
        EXPECT_EQ(result.failure, "The reply passed the 8 MiB a reply may have");
        EXPECT_EQ(result.GetMessageString().size(), 0u);
        EXPECT_EQ(OutLines(), (std::vector<std::string>{
                                  "Performing Network Request http://127.0.0.1" + path + " (POST)",
                                  "The reply of " + service->baseUrl() + path +
                                      " passed the 8 MiB a reply may have; the request was stopped."}));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 300 * 1024 + sanitizer_allowance::kQuarantineKiB) << "peak KiB";
}

// Nothing of a credential with a control character goes out: in a header a line break
// would start a header of its own.
TEST_F(NetworkApiInterfaceTest, ACredentialWithAControlCharacterIsNotSent)
{
    const struct {
        const char* name;
        std::string credential;
        std::string editorCode;
        bool upload;
        const char* failure;
    } rows[] = {
        {"credential", kCredential + "\r\nX-Injected: 1", "ed", false,
         "The request was not sent: its \"hash\" holds a control character"},
        {"editor code", kCredential, "ed\x7f", true,
         "The request was not sent: its \"director_code\" holds a control character"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RestartCapture();
        Api client(service->baseUrl());
        client.SetCredentials(row.credential, row.editorCode, vell::LicenseType::Tessaly);
        const Api::RequestResultBase result =
            row.upload ? Api::RequestResultBase(client.SendChangelogByVersion(vell::core::DataVector("x", 1), 1, 0))
                       : Api::RequestResultBase(client.GetShowInfo());
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.failure, row.failure);
        EXPECT_EQ(OutLines(), std::vector<std::string>{std::string(row.failure) + "."});
    }
    EXPECT_TRUE(service->log().empty());
}

TEST_F(NetworkApiInterfaceTest, RefusedConnectionGivesStatusZeroAndOnlyThePerformingLine)
{
    Api client(RefusedBaseUrl());
    client.SetCredentials(kCredential, vell::LicenseType::Tessaly);
    const auto result = client.GetShowInfo();

    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.payload, nullptr);
    EXPECT_EQ(result.GetMessageString(), "");
    EXPECT_EQ(result.GetDisplayMessage(), "Connection refused");
    EXPECT_EQ(OutLines(), std::vector<std::string>{"Performing Network Request http://127.0.0.1/getshowinfo (POST)"});
    EXPECT_EQ(console->Err(), "");
}

TEST_F(NetworkApiInterfaceTest, EmptyAddressesAreOfflineWithoutTrafficOrOutput)
{
    SetServiceSettings(ServiceSettings());
    Api client; // the settings' empty base URL
    client.SetCredentials(kCredential, "ed", vell::LicenseType::Tessaly);

    const auto show = client.GetShowInfo();
    const auto upload = client.SendChangelogByVersion(vell::core::DataVector("x", 1), 1, 0);
    const auto test = client.Test();
    for (const Api::RequestResultBase* result : {static_cast<const Api::RequestResultBase*>(&show),
                                                 static_cast<const Api::RequestResultBase*>(&upload), &test}) {
        EXPECT_EQ(result->code, 0);
        EXPECT_EQ(result->GetMessageString(), "");
    }
    EXPECT_EQ(show.payload, nullptr);
    EXPECT_EQ(upload.payload, nullptr);
    EXPECT_TRUE(service->log().empty());
    EXPECT_EQ(console->Out(), "");
    EXPECT_EQ(console->Err(), "");
}

TEST_F(NetworkApiInterfaceTest, UploadWithoutEditorCodeThrowsBeforeSending)
{
    Api client(service->baseUrl());
    client.SetCredentials(kCredential, vell::LicenseType::Tessaly);
    try {
        client.SendChangelogByVersion(vell::core::DataVector("x", 1), 1, 0);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Editor call made without including Editor Code.");
    }
    EXPECT_TRUE(service->log().empty());
    EXPECT_EQ(console->Out(), "");
}

TEST(NetworkApiInterface, EscapeEncodesEveryByteButTheUnreservedOnes)
{
    const Api client("");
    EXPECT_EQ(client.Escape(kCredential), kEscapedCredential);
    EXPECT_EQ(client.Escape("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(client.Escape(std::string("\0\x7f\x80\xff?#%", 7)), "%00%7F%80%FF%3F%23%25");
    EXPECT_EQ(client.Escape(""), "");
}

// The real service is HTTPS: a missing TLS backend would fail every request.
TEST(NetworkApiInterface, TlsIsAvailable)
{
    EXPECT_TRUE(QSslSocket::supportsSsl());
}

} // namespace
} // namespace vell::networking::testing
