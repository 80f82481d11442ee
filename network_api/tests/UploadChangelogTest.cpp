/*
 * Runs UploadChangelog against the local test service and checks three things per call: the return
 * value, the lines printed and the requests the service logged. The fixture writes a small file
 * that each test uploads through one helper, and a test swaps the path, the base URL or the
 * scripted answer to reach a failure. Bad arguments throw, while file, connection and service
 * failures return false.
 */
#include "ServiceTest.h"
#include "vell_networking/UploadChangelog.h"

#include <QTemporaryDir>

#include <fstream>
#include <stdexcept>

namespace vell::networking::testing {
namespace {

const std::string kPerforming = "Performing Network Request http://127.0.0.1/sendchangelogbyversion (POST)";

class UploadChangelogTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The temporary stream below closes at the end of its statement, so the bytes are on disk
        // before a test uploads them.
        path = folder.filePath("Show-4.0.logdata").toStdString();
        std::ofstream(path, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }

    bool Upload(int major = 4, int minor = 0, const std::string& editorCode = "ed 1")
    {
        return UploadChangelog(editorCode, path, major, minor, kCredential, vell::LicenseType::Tessaly);
    }

    QTemporaryDir folder;
    // The length is explicit because the text holds a zero byte: without it the string would end
    // after "CL", 2 bytes instead of 10. The zero and 0xff also reveal any handling of the file as
    // text.
    const std::string contents{"CL\0\xff\x01 body", 10};
    std::string path;
};

TEST_F(UploadChangelogTest, AcceptedUploadSendsTheFileAsStored)
{
    EXPECT_TRUE(Upload(4, 0));

    EXPECT_EQ(OutLines(), std::vector<std::string>{kPerforming});
    const std::vector<LoggedRequest> log = service->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].body, QByteArray(contents.data(), static_cast<qsizetype>(contents.size())));
    // The space in "ed 1" must arrive as %20. Hash and timestamp are compared through the markers
    // <H> and <T>.
    EXPECT_EQ(MarkedQuery(log[0].query),
              "director_code=ed%201&hash=<H>&timestamp=<T>&type=tessaly&version_major=4&version_minor=0");
}

TEST_F(UploadChangelogTest, AnyOtherAnswerFailsWithTheServiceMessage)
{
    // 201 is also a success code in HTTP, yet it must count as failure here. The single log entry
    // below shows that the upload is not retried.
    service->script("POST", "/sendchangelogbyversion", {{201, QByteArray(R"({"message":"busy"})")}});
    EXPECT_FALSE(Upload());
    EXPECT_EQ(OutLines(), (std::vector<std::string>{kPerforming, "result.code = 201", "result.message = busy"}));
    EXPECT_EQ(service->log().size(), 1u);
}

TEST_F(UploadChangelogTest, RefusedConnectionFailsWithStatusZero)
{
    ServiceSettings settings = GetServiceSettings();
    // The file is readable here, so the request line is still printed. With no HTTP answer the
    // code stays 0 and the message is the connection error.
    settings.baseUrl = RefusedBaseUrl();
    SetServiceSettings(settings);
    EXPECT_FALSE(Upload());
    EXPECT_EQ(OutLines(),
              (std::vector<std::string>{kPerforming, "result.code = 0", "result.message = Connection refused"}));
    EXPECT_TRUE(service->log().empty());
}

// The values sit just outside the range at both ends. Narrowed to eight bits, 256 would become 0
// and -1 would become 255, each passing for a valid version.
TEST_F(UploadChangelogTest, VersionOutsideEightBitsThrowsBeforeAnythingHappens)
{
    const struct {
        int major;
        int minor;
        const char* text;
    } rows[] = {
        {256, 0, "Change-log version 256.0 cannot be uploaded: major and minor must each be 0 to 255."},
        {1, 256, "Change-log version 1.256 cannot be uploaded: major and minor must each be 0 to 255."},
        {-1, 0, "Change-log version -1.0 cannot be uploaded: major and minor must each be 0 to 255."},
    };
    for (const auto& row : rows) {
        try {
            // Without an editor code as well: the version is checked first.
            Upload(row.major, row.minor, "");
            // Reached only when the call returns; an exception of another type leaves the loop and
            // fails the test.
            ADD_FAILURE() << "no exception for " << row.text;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), row.text);
        }
    }
    // 255 is the highest accepted value for both parts. This upload leaves a request and output
    // behind, so both records are cleared before the silent failure of 300 is checked.
    EXPECT_TRUE(Upload(255, 255));
    service->reset();
    RestartCapture();

    EXPECT_THROW(Upload(300, 0), std::out_of_range);
    EXPECT_EQ(console->Out(), "");
    EXPECT_TRUE(service->log().empty());
}

TEST_F(UploadChangelogTest, MissingEditorCodeThrowsBeforeTheFileIsRead)
{
    // With a file that does not exist, reading first would give the file message and false instead
    // of this exception.
    path = folder.filePath("missing.logdata").toStdString();
    try {
        Upload(1, 0, "");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Editor call made without including Editor Code.");
    }
    EXPECT_EQ(console->Out(), "");
    EXPECT_TRUE(service->log().empty());
}

TEST_F(UploadChangelogTest, EmptyOrUnreadableFileIsNeverSent)
{
    const std::string empty = folder.filePath("empty.logdata").toStdString();
    std::ofstream(empty).close();
    const std::string missing = folder.filePath("missing.logdata").toStdString();
    // The third path is the folder itself, which exists but cannot be read as a file. The expected
    // output has no request line, so the file is checked before the request is announced.
    for (const std::string& file : {empty, missing, folder.path().toStdString()}) {
        SCOPED_TRACE(file);
        path = file;
        RestartCapture();
        EXPECT_FALSE(Upload());
        EXPECT_EQ(OutLines(), (std::vector<std::string>{
                                  "result.code = 0",
                                  "result.message = The change-log file is empty or cannot be read: " + file}));
    }
    EXPECT_TRUE(service->log().empty());
}

} // namespace
} // namespace vell::networking::testing
