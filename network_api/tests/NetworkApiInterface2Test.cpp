#include "ServiceTest.h"
#include "vell_networking/NetworkApiInterface2.h"

#include <QElapsedTimer>
#include <QUrl>

#include <optional>
#include <stdexcept>
#include <utility>

namespace vell::networking::testing {
namespace {

using Client = NetworkApiInterface2;
using Items = std::vector<std::pair<std::string, std::string>>;

const QString kToken = QStringLiteral("t0k");

// The items of a raw query, keys and values percent-decoded ('+' stays '+').
Items QueryItems(const std::string& raw)
{
    Items items;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('&', start);
        if (end == std::string::npos)
            end = raw.size();
        const std::string item = raw.substr(start, end - start);
        const size_t equals = item.find('=');
        const auto decode = [](const std::string& text) {
            return QUrl::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
        };
        items.emplace_back(decode(item.substr(0, equals)),
                           equals == std::string::npos ? std::string() : decode(item.substr(equals + 1)));
        start = end + 1;
    }
    return items;
}

const QByteArray kFullFile = R"({"file_uuid": "f-1", "file_name": "Show.showdata", "version_major": 3,
    "version_minor": 14, "active": true, "file_type": "SHOWDATA", "file_size": 5000000000,
    "file_date": "2024-03-01T10:20:30.123Z", "created_date": "2024-03-01T12:20:30+02:00"})";
const QByteArray kOddFile = R"({"file_uuid": "f-2", "file_date": "yesterday", "active": "yes",
    "version_major": "2", "file_size": "7"})";
const QByteArray kFullLink = R"({"file_uuid": "l-1", "file_name": "Song.ogg",
    "uploaded_file": "https://files.example/Song.ogg?sig=1", "version_major": 1, "version_minor": 2,
    "file_type": "SONG", "file_size": 5000000000, "file_date": "2024-03-01T12:20:30+02:00",
    "created_date": "2024-03-01T10:20:30.123Z", "checksum": "abc", "checksum_type": "md5"})";

const QDateTime kWithMs(QDate(2024, 3, 1), QTime(10, 20, 30, 123), Qt::UTC);
const QDateTime kWithoutMs(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC);

// A fake service as for every client test, and a token that no line may show.
class NetworkApiInterface2Test : public ServiceTest {
protected:
    void TearDown() override
    {
        for (const std::string& text : {console->Out(), console->Err()})
            EXPECT_EQ(text.find(kToken.toStdString()), std::string::npos) << text;
        ServiceTest::TearDown();
    }

    Client MakeClient(const std::string& base) const
    {
        Client client(QStringLiteral("tessaly"), QString::fromStdString(base));
        client.Token(kToken);
        return client;
    }

    Client MakeClient() const { return MakeClient(service->baseUrl() + "/"); }

    void ScriptListing(const QByteArray& body, int status = 200)
    {
        service->script("GET", "/license-files/filelist/", {{status, body}});
    }

    LoggedRequest OnlyRequest()
    {
        const std::vector<LoggedRequest> log = service->log();
        EXPECT_EQ(log.size(), 1u);
        return log.empty() ? LoggedRequest() : log[0];
    }
};

// Reaches the request itself, for a method that no operation uses.
class RawClient : public Client {
public:
    using Client::Client;
    using Client::PerformRequest_;
};

TEST_F(NetworkApiInterface2Test, AFileListSendsItsQueryTheTokenAndTheContentTypeAndPrintsTwoLines)
{
    const FileListResult result = MakeClient().FileList(1, 20, Client::ListingType::Show, "");
    EXPECT_EQ(result.Code(), 404); // nothing scripted

    const LoggedRequest request = OnlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/license-files/filelist/");
    EXPECT_EQ(QueryItems(request.query),
              (Items{{"page", "1"}, {"size", "20"}, {"ordering", "-upload_date"}, {"type", "show"}}));
    EXPECT_EQ(request.authorization, "Bearer t0k");
    EXPECT_EQ(request.contentType, "application/json");

    const std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Performing request " + service->baseUrl() +
                            "/license-files/filelist/?page=1&size=20&ordering=-upload_date&type=show");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("^Request completed in [0-9]+ ms\\.$"))) << lines[1];
}

TEST_F(NetworkApiInterface2Test, ListingTypesAndPackagesAreSentAsGiven)
{
    const Items paging{{"page", "3"}, {"size", "7"}, {"ordering", "-upload_date"}};
    const struct {
        int type;
        std::string package;
        Items tail;
    } rows[] = {
        {0, "ignored", {{"type", "show"}}},
        {1, "pkg \xC3\xA9", {{"type", "package"}, {"package", "pkg \xC3\xA9"}}},
        // Characters that a query would otherwise change on the way.
        {1, "a+b%41&c=d", {{"type", "package"}, {"package", "a+b%41&c=d"}}},
        {2, "ignored", {{"type", "package"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        service->reset();
        MakeClient().FileList(3, 7, static_cast<Client::ListingType>(row.type), row.package);
        Items expected = paging;
        expected.insert(expected.end(), row.tail.begin(), row.tail.end());
        EXPECT_EQ(QueryItems(OnlyRequest().query), expected);
    }
}

TEST_F(NetworkApiInterface2Test, SecureLinksSendEveryUuidInOrder)
{
    const struct {
        QList<QString> uuids;
        Items tail;
    } rows[] = {
        {{"u1", "u2", "u3"}, {{"file_uuids[]", "u1"}, {"file_uuids[]", "u2"}, {"file_uuids[]", "u3"}}},
        {{}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.uuids.size());
        service->reset();
        MakeClient().SecureLinks(row.uuids, 2, 5);
        const LoggedRequest request = OnlyRequest();
        EXPECT_EQ(request.path, "/license-files/securelinks/");
        Items expected{{"page", "2"}, {"size", "5"}, {"ordering", "-upload_date"}};
        expected.insert(expected.end(), row.tail.begin(), row.tail.end());
        EXPECT_EQ(QueryItems(request.query), expected);
        EXPECT_EQ(request.authorization, "Bearer t0k");
    }
}

TEST_F(NetworkApiInterface2Test, TheEndpointIsResolvedAgainstTheBaseUrl)
{
    const struct {
        std::string base;
        std::string path;
    } rows[] = {
        {"/api/v2/", "/api/v2/license-files/filelist/"},
        {"/api/v2", "/api/license-files/filelist/"},
        {"", "/license-files/filelist/"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.base);
        service->reset();
        MakeClient(service->baseUrl() + row.base).FileList(1, 20, Client::ListingType::Show, "");
        EXPECT_EQ(OnlyRequest().path, row.path);
    }
}

TEST_F(NetworkApiInterface2Test, AListingReadsEveryFieldAndSkipsWhatItCannotTake)
{
    ScriptListing(R"({"count": 3, "next": "n", "previous": null, "results": [)" + kFullFile + ", 7, " + kOddFile +
                  "]}");
    const FileListResult result = MakeClient().FileList(1, 20, Client::ListingType::Show, "");
    EXPECT_EQ(result.Code(), 200);
    EXPECT_TRUE(result.Success());
    EXPECT_TRUE(result.ResponseJson().isObject());
    EXPECT_EQ(result.TotalFiles(), 3);
    EXPECT_EQ(result.Next(), "n");
    EXPECT_EQ(result.Previous(), "");
    ASSERT_EQ(result.Files().size(), 2);

    const FileResult& full = result.Files()[0];
    EXPECT_EQ(full.FileUuid(), "f-1");
    EXPECT_EQ(full.FileName(), "Show.showdata");
    EXPECT_EQ(full.VersionMajor(), 3);
    EXPECT_EQ(full.VersionMinor(), 14);
    EXPECT_TRUE(full.Active());
    EXPECT_EQ(full.FileType(), "SHOWDATA");
    EXPECT_EQ(full.FileSize(), 5000000000);
    EXPECT_EQ(full.FileDate(), kWithMs);
    EXPECT_EQ(full.FileDate().timeSpec(), Qt::UTC);
    EXPECT_EQ(full.FileDate().time().msec(), 123);
    EXPECT_EQ(full.CreatedDate(), kWithoutMs);
    EXPECT_EQ(full.CreatedDate().timeSpec(), Qt::UTC);

    // Members of the wrong type or form leave the defaults.
    const FileResult& odd = result.Files()[1];
    EXPECT_EQ(odd.FileUuid(), "f-2");
    EXPECT_TRUE(odd.FileDate().isNull());
    EXPECT_FALSE(odd.Active());
    EXPECT_EQ(odd.VersionMajor(), 0);
    EXPECT_EQ(odd.FileSize(), 0);

    service->reset();
    ScriptListing(R"({"count": "3", "results": []})");
    const FileListResult counted = MakeClient().FileList(1, 20, Client::ListingType::Show, "");
    EXPECT_EQ(counted.TotalFiles(), 0);
    EXPECT_TRUE(counted.Files().isEmpty());
}

TEST_F(NetworkApiInterface2Test, SecureLinksReadEveryField)
{
    service->script("GET", "/license-files/securelinks/",
                    {{200, R"({"count": 1, "next": null, "previous": "p", "results": [)" + kFullLink + "]}"}});
    const SecureLinksResult result = MakeClient().SecureLinks({"l-1"}, 1, 20);
    EXPECT_EQ(result.TotalLinks(), 1);
    EXPECT_EQ(result.Next(), "");
    EXPECT_EQ(result.Previous(), "p");
    ASSERT_EQ(result.Links().size(), 1);
    const FileLink& link = result.Links()[0];
    EXPECT_EQ(link.FileUuid(), "l-1");
    EXPECT_EQ(link.FileName(), "Song.ogg");
    EXPECT_EQ(link.UploadedFile(), "https://files.example/Song.ogg?sig=1");
    EXPECT_EQ(link.VersionMajor(), 1);
    EXPECT_EQ(link.VersionMinor(), 2);
    EXPECT_EQ(link.FileType(), "SONG");
    EXPECT_EQ(link.FileSize(), 5000000000);
    EXPECT_EQ(link.FileDate(), kWithoutMs);
    EXPECT_EQ(link.CreatedDate(), kWithMs);
    EXPECT_EQ(link.Checksum(), "abc");
    EXPECT_EQ(link.ChecksumType(), "md5");
}

TEST_F(NetworkApiInterface2Test, FailuresComeBackAsAStatus)
{
    const struct {
        const char* name;
        FakeReply reply;
        int code;
        QByteArray response;
    } rows[] = {
        {"404", {404, QByteArray("nope"), "text/plain"}, 404, "nope"},
        {"200 not JSON", {200, QByteArray("not json")}, 200, "not json"},
        {"silent", {200, std::nullopt, "application/json", 0, "stall"}, 0, ""},
        {"reset after a 200 status", {200, QByteArray(R"({"count": 3, "results": []})"), "application/json", 0, "reset"},
         0, ""},
    };
    ServiceSettings settings = GetServiceSettings();
    settings.requestTimeout = std::chrono::milliseconds(300);
    SetServiceSettings(settings);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        service->script("GET", "/license-files/filelist/", {row.reply});
        QElapsedTimer clock;
        clock.start();
        const FileListResult result = MakeClient().FileList(1, 20, Client::ListingType::Show, "");
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(result.Code(), row.code);
        EXPECT_EQ(result.Success(), row.code == 200);
        if (row.code != 0) {
            EXPECT_EQ(result.Response(), row.response);
        }
        EXPECT_TRUE(result.ResponseJson().isNull());
        EXPECT_EQ(result.TotalFiles(), 0);
        EXPECT_TRUE(result.Files().isEmpty());
    }

    const FileListResult refused =
        MakeClient(RefusedBaseUrl() + "/").FileList(1, 20, Client::ListingType::Show, "");
    EXPECT_EQ(refused.Code(), 0);
    EXPECT_FALSE(refused.Success());
}

// A token with a line break would start a header of its own; an address with a user
// name and password is printed without them; a listing that never ends stops at the cap.
TEST_F(NetworkApiInterface2Test, HostileTokensAddressesAndListingsAreStopped)
{
    Client injected = MakeClient();
    injected.Token(QStringLiteral("t0k\r\nX-Injected: 1"));
    EXPECT_EQ(injected.FileList(1, 20, Client::ListingType::Show, "").Code(), 0);
    EXPECT_TRUE(service->log().empty());
    EXPECT_EQ(OutLines().at(1), "The request was not sent: its \"Authorization\" header holds a control character.");

    RestartCapture();
    const std::string port = std::to_string(service->port());
    EXPECT_EQ(MakeClient("http://user:password@127.0.0.1:" + port + "/").FileList(1, 20, Client::ListingType::Show, "")
                  .Code(),
              404);
    EXPECT_EQ(OutLines().at(0), "Performing request http://127.0.0.1:" + port +
                                    "/license-files/filelist/?page=1&size=20&ordering=-upload_date&type=show");
    EXPECT_EQ(console->Out().find("password"), std::string::npos);
    EXPECT_EQ(console->Err().find("password"), std::string::npos);

    RestartCapture();
    FakeReply endless{200, QByteArray(R"({"results": [)"), "application/json", 0, "endless"};
    endless.pieceBytes = 64 * 1024;
    service->script("GET", "/license-files/filelist/", {endless});
    const FileListResult stopped = MakeClient().FileList(1, 20, Client::ListingType::Show, "");
    EXPECT_EQ(stopped.Code(), 0);
    EXPECT_TRUE(stopped.Response().isEmpty());
    EXPECT_EQ(OutLines().at(1), "The reply of " + service->baseUrl() +
                                    "/license-files/filelist/ passed the 8 MiB a reply may have; the request was "
                                    "stopped.");
}

// The token goes with a redirect only to where it was given: to the same scheme, host
// and port. Another port or another host name gets the request without it, and so does
// every request after such a redirect, also one that comes back.
TEST_F(NetworkApiInterface2Test, ARedirectToAnotherOriginLeavesTheTokenBehind)
{
    FakeService other;
    const std::string port = std::to_string(service->port());
    const struct {
        const char* name;
        std::string location;
        std::vector<std::optional<std::string>> here;  // the authorization of each request here
        std::vector<std::optional<std::string>> there; // and at the other service
    } rows[] = {
        {"same origin", "/moved", {"Bearer t0k", "Bearer t0k"}, {}},
        {"same origin, the port written out", "http://127.0.0.1:" + port + "/moved", {"Bearer t0k", "Bearer t0k"}, {}},
        {"another port", other.baseUrl() + "/moved", {"Bearer t0k"}, {std::nullopt}},
        {"another host name", "http://localhost:" + port + "/moved", {"Bearer t0k", std::nullopt}, {}},
        {"another port and back", other.baseUrl() + "/back", {"Bearer t0k", std::nullopt}, {std::nullopt}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        service->reset();
        other.reset();
        FakeReply found{302, QByteArray("moved")};
        found.headers = {{"Location", row.location}};
        service->script("GET", "/license-files/filelist/", {found});
        FakeReply back{302, QByteArray("back")};
        back.headers = {{"Location", service->baseUrl() + "/moved"}};
        other.script("GET", "/back", {back});
        for (FakeService* moved : {service.get(), &other})
            moved->script("GET", "/moved", {{200, QByteArray(R"({"count": 0, "results": []})")}});

        EXPECT_EQ(MakeClient().FileList(1, 20, Client::ListingType::Show, "").Code(), 200);
        const auto authorizations = [](FakeService& at) {
            std::vector<std::optional<std::string>> seen;
            for (const LoggedRequest& request : at.log())
                seen.push_back(request.authorization);
            return seen;
        };
        EXPECT_EQ(authorizations(*service), row.here);
        EXPECT_EQ(authorizations(other), row.there);
    }
}

TEST_F(NetworkApiInterface2Test, AListingThatIsAnArrayThrows)
{
    ScriptListing("[1,2]");
    service->script("GET", "/license-files/securelinks/", {{200, QByteArray("[1,2]")}});
    const Client client = MakeClient();
    try {
        client.FileList(1, 20, Client::ListingType::Show, "");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "FileList Response is not a valid JSON object.");
    }
    try {
        client.SecureLinks({"u1"}, 1, 20);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "SecureLinks Response is not a valid JSON object.");
    }
}

TEST_F(NetworkApiInterface2Test, AnUnknownMethodSendsNothingAndStillPrintsBothLines)
{
    RawClient client(QStringLiteral("tessaly"), QString::fromStdString(service->baseUrl() + "/"));
    const QUrl url(QString::fromStdString(service->baseUrl() + "/license-files/filelist/"));
    Result result;
    QElapsedTimer clock;
    clock.start();
    client.PerformRequest_(url, result, static_cast<Client::RequestMethod>(7), {}, QByteArray("body"));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(result.Code(), 0);
    EXPECT_TRUE(result.Response().isEmpty());
    EXPECT_TRUE(service->log().empty());
    const std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Performing request " + url.toString().toStdString());
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("^Request completed in [0-9]+ ms\\.$"))) << lines[1];
}

} // namespace
} // namespace vell::networking::testing
