/*
 * Checks the fake service by sending it client calls and comparing the answers with its log, its
 * counters and the files on disk. The fixture's tests use the service that ServiceTest provides,
 * while the file tests start their own over a temporary directory. Those point the shared
 * ServiceSettings at their service before making a client and put the defaults back at the end.
 * The last test looks at the service's process instead of its replies.
 */
#include "ServiceTest.h"
#include "vell_networking/NetworkApiInterface.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fstream>

namespace vell::networking::testing {
namespace {

using FakeServiceTest = ServiceTest;

TEST_F(FakeServiceTest, ScriptedRepliesRunInOrderThenTheLastRepeatsUntilReset)
{
    service->script("POST", "/getlatestlog", {{201, QByteArray("one")}, {202, QByteArray("two")}});
    NetworkApiInterface client;
    std::vector<std::string> bodies;
    for (int i = 0; i < 3; ++i) {
        const auto result = client.GetLatestLog();
        bodies.push_back(std::to_string(result.code) + " " + result.GetMessageString());
    }
    // Two replies are scripted for three calls, so the third gets the 202 again.
    EXPECT_EQ(bodies, (std::vector<std::string>{"201 one", "202 two", "202 two"}));
    const std::vector<LoggedRequest> log = service->log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].status, 202);
    EXPECT_LE(log[0].start, log[0].end);
    // The client's calls block, so each request ends before the next starts and no more than one
    // is ever in flight. Control requests count in neither the log nor the statistics.
    EXPECT_LE(log[0].end, log[1].start);
    const FakeServiceStats stats = service->stats();
    EXPECT_EQ(stats.inFlight, 0);
    EXPECT_EQ(stats.maxInFlight, 1);

    service->reset();
    EXPECT_TRUE(service->log().empty());
    EXPECT_EQ(service->stats().maxInFlight, 0);
    const auto defaultReply = client.GetLatestLog();
    EXPECT_EQ(defaultReply.code, 200);
    EXPECT_NE(defaultReply.payload, nullptr);
}

TEST_F(FakeServiceTest, UnknownFunctionsAndMissingFilesAre404)
{
    ServiceSettings settings = GetServiceSettings();
    // Test() goes to testUrl and GetShowInfo() to the address given to the constructor, so one
    // client reaches both a missing file and an unknown function.
    settings.testUrl = service->baseUrl() + "/files";
    SetServiceSettings(settings);
    NetworkApiInterface client(service->baseUrl() + "/nothing");

    const auto unknown = client.GetShowInfo();
    EXPECT_EQ(unknown.code, 404);
    EXPECT_EQ(unknown.GetDisplayMessage(), "no such function");
    const auto missingFile = client.Test(); // GET /files/test
    EXPECT_EQ(missingFile.code, 404);
    EXPECT_NE(missingFile.GetMessageString().find("<html>"), std::string::npos);
}

TEST(FakeServiceFiles, ServesFilesUnderItsRootWithScriptedModes)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The length is explicit because the literal holds a zero byte: 4 + 1 + 5 + 1 = 11. Without it
    // the string would end after "file".
    const std::string bytes("file\0bytes\xff", 11);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the service is asked for them.
    std::ofstream(root.filePath("test").toStdString(), std::ios::binary).write(bytes.data(), 11);

    FakeService service(root.path().toStdString());
    ServiceSettings settings;
    settings.testUrl = service.baseUrl() + "/files";
    SetServiceSettings(settings);
    const NetworkApiInterface client;

    EXPECT_EQ(client.Test().GetMessageString(), bytes);
    // With no scripted body the file's own bytes are sent, and the 203 shows that the script was
    // used.
    service.script("GET", "/files/test", {{203, std::nullopt, "", 0, "chunked"}});
    const auto chunked = client.Test();
    EXPECT_EQ(chunked.code, 203);
    EXPECT_EQ(chunked.GetMessageString(), bytes);
    service.script("GET", "/files/test", {{200, std::nullopt, "", 0, "reset"}});
    // The connection breaks off, so the client reports code 0 and not the scripted 200.
    EXPECT_EQ(client.Test().code, 0);
    SetServiceSettings(ServiceSettings());
}

// A capped link takes at least the bytes over the rate; reset keeps the cap, 0 lifts it.
TEST(FakeServiceFiles, ACappedLinkTakesItsTime)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string bytes(100 * 1024, 'x');
    std::ofstream(root.filePath("test").toStdString(), std::ios::binary).write(bytes.data(), 100 * 1024);

    FakeService service(root.path().toStdString());
    ServiceSettings settings;
    settings.testUrl = service.baseUrl() + "/files";
    SetServiceSettings(settings);
    const NetworkApiInterface client;
    service.setLinkBytesPerSecond(200 * 1024);
    // Resetting after the cap is set is what shows that the cap survives; it also empties the log
    // for the count below.
    service.reset();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(client.Test().GetMessageString().size(), bytes.size());
    const std::vector<LoggedRequest> capped = service.log();
    ASSERT_EQ(capped.size(), 2u);
    // Two files of 100 KiB at 200 KiB per second take about 1 s together; 0.95 leaves a little
    // slack.
    EXPECT_GE(capped[1].end - capped[0].start, 0.95);

    service.setLinkBytesPerSecond(0);
    service.reset();
    EXPECT_EQ(client.Test().GetMessageString().size(), bytes.size());
    SetServiceSettings(ServiceSettings());
}

TEST(FakeServiceLifetime, EndsWhenItsInputClosesAndWithItsOwner)
{
    QProcess process;
    process.start(QStringLiteral(VELL_PYTHON3), {QStringLiteral(VELL_FAKE_SERVICE_SCRIPT)});
    ASSERT_TRUE(process.waitForStarted());
    while (!process.canReadLine())
        ASSERT_TRUE(process.waitForReadyRead(10000));
    EXPECT_TRUE(process.readLine().startsWith("PORT "));
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(10000));
    // A normal exit with code 0 means that the service ended by itself and no signal killed it.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    qint64 pid = 0;
    {
        FakeService service;
        pid = service.processId();
        ASSERT_GT(pid, 0);
    }
    errno = 0;
    // Signal 0 only asks whether the process exists. ESRCH also needs the destructor to have
    // reaped the child, as a zombie would still be found.
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

} // namespace
} // namespace vell::networking::testing
