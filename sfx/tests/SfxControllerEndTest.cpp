// A process that plays sound effects and ends while they still play. The controller lives
// to the process's end; Qt Multimedia's connection to the sound server goes with the
// process's static objects, and a sink still open then brought the process down inside
// the sound server's client library.
#include "sfx/SfxDto.h"
#include "sfx/SfxPlayerControllerImpl.h"
#include "sfx/SfxRepository.h"

#include "EventList.h"
#include "TestChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// How long the child plays before it ends.
constexpr int kPlayMs = 3000;
constexpr int kPlayEveryMs = 50;
constexpr char kPlayed[] = "effects played: ";

vell::audio::sfx::SfxDto Endless(const std::string& eventId, const std::string& effect)
{
    return vell::audio::sfx::SfxDto::builder()
        .name(eventId)
        .eventId(eventId)
        .effectId(effect)
        .type(vell::audio::SfxType::PRIMARY)
        .volume(0.5f)
        .repeats(-1)
        .build();
}

// A process ends with status 0 after it played endless effects, each played again (a
// restart) every 150 ms, and ended while all of them still played; ten processes in a row.
TEST(SfxControllerEnd, AProcessEndingWhileEffectsPlayExitsWithStatusZero)
{
    for (int run = 1; run <= 10; ++run) {
        SCOPED_TRACE(run);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(sfx_test::kChild)});
        ASSERT_TRUE(child.waitForStarted());
        // The limit only ends a failing test.
        const bool ended = child.waitForFinished(60000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        const std::string said = child.readAllStandardError().toStdString();
        ASSERT_TRUE(ended) << said;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(child.exitCode(), 0) << said;
        EXPECT_NE(said.find(kPlayed), std::string::npos) << said;
    }
}

} // namespace

int sfx_test::RunChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setenv("TESSALY_SFX_DATA", SFX_DATA_FOLDER, 1);
    auto events = std::make_unique<EventList>();
    events->events = {Endless("sfx.1", "thunder"), Endless("sfx.2", "beep"), Endless("sfx.3", "click")};
    std::unique_ptr<vell::audio::SfxRepository> repository = std::move(events);
    vell::audio::SfxPlayerControllerImpl& controller = vell::audio::SfxPlayerControllerImpl::instance(repository);
    int plays = 0;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, &app, [&] {
        controller.play("sfx." + std::to_string(plays % 3 + 1));
        ++plays;
    });
    player.start(kPlayEveryMs);
    QTimer::singleShot(kPlayMs, &app, &QCoreApplication::quit);
    const int status = app.exec();
    std::fprintf(stderr, "%s%d\n", kPlayed, plays);
    return status;
}
