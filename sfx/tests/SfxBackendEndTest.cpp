#include "SfxBackendWarmUp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr char kTwoApplications[] = "--two-applications";
constexpr char kGivenUp[] = "The audio backends are still starting; the program ends without them.";

// A sound server's socket that takes every connection and never says a word: the
// connections wait in its queue, unanswered.
class StalledSoundServer {
public:
    explicit StalledSoundServer(const std::string& path) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        listening_ = socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                     ::listen(socket_, 64) == 0;
    }
    ~StalledSoundServer()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    StalledSoundServer(const StalledSoundServer&) = delete;
    StalledSoundServer& operator=(const StalledSoundServer&) = delete;

    bool Listening() const { return listening_; }

private:
    int socket_;
    bool listening_ = false;
};

// The child: the backends start under a first application object, on a sound server
// that never answers, and the process makes a second application object after the
// first has ended. Each end says when it has given up waiting.
int RunTwoApplications(int argc, char** argv)
{
    {
        QCoreApplication first(argc, argv);
        // Kept for the process's life, as the controller keeps it.
        new vell::audio::SfxBackendWarmUp;
        std::fprintf(stderr, "first application ends\n");
    }
    {
        QCoreApplication second(argc, argv);
        std::fprintf(stderr, "second application ends\n");
    }
    std::fprintf(stderr, "both applications ended\n");
    // Qt Multimedia's own end at the process's exit waits for the stalled start in turn.
    std::fflush(stderr);
    return 0;
}

// The media backends' start on a sound server that never answers holds the end of each
// application object for a while, and only for a while: the end of the first goes on, and
// so does the end of a second one made later in the same process.
TEST(SfxBackendEnd, AStalledStartHoldsTheEndOfEachApplicationForAWhileOnly)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "stalled-sound-server";
    std::filesystem::create_directories(folder);
    const std::string socket = (folder / "native").string();
    std::filesystem::remove(socket);
    StalledSoundServer server(socket);
    ASSERT_TRUE(server.Listening());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + QString::fromStdString(socket));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kTwoApplications)});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    // The time limit only ends a failing test: each end gives up after two seconds.
    while (!said.contains("both applications ended") && clock.elapsed() < 20000 &&
           child.state() == QProcess::Running) {
        child.waitForReadyRead(100);
        said += child.readAllStandardError();
    }
    child.kill();
    child.waitForFinished();
    said += child.readAllStandardError();

    std::vector<std::string> ends;
    for (const QByteArray& line : said.split('\n'))
        if (line == "first application ends" || line == "second application ends" ||
            line == "both applications ended" || line == kGivenUp)
            ends.push_back(line.toStdString());
    EXPECT_EQ(ends, (std::vector<std::string>{"first application ends", kGivenUp, "second application ends",
                                              kGivenUp, "both applications ended"}))
        << said.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kTwoApplications) == 0)
        return RunTwoApplications(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
