#include "sfx/CustomAudioParameters.h"
#include "sfx/SfxException.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxPlayerConnectionMediator.h"
#include "sfx/SfxPlayerController.h"
#include "sfx/SfxPlayerControllerImpl.h"
#include "sfx/SfxPlayerProxy.h"
#include "sfx/SfxRepository.h"

#include "EncodeOggVorbis.h"
#include "EventList.h"
#include "SfxBackendWarmUp.h"
#include "StopEveryRun.h"
#include "WaitFor.h"
#include "WriteWav.h"
#include "Signals.h"
#include "TestThread.h"
#include "vell_core/WriteFileAtomically.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using vell::audio::CustomAudioParameters;
using vell::audio::SfxPlayerControllerImpl;
using vell::audio::SfxType;
using vell::audio::sfx::SfxDto;
using vell::sfx::ActiveAudioListModel;
using sfx_test::EventList;
using sfx_test::WaitFor;

namespace {

SfxDto Event(const std::string& eventId, const std::string& effect, float volume = 0.5f, int repeats = 0)
{
    return SfxDto::builder()
        .name(eventId + " name")
        .eventId(eventId)
        .effectId(effect)
        .type(SfxType::PRIMARY)
        .volume(volume)
        .pan(0.5f)
        .repeats(repeats)
        .build();
}

// Log lines of the Qt message handler, for the texts the controller writes.
class LogLines {
public:
    LogLines() { previous_ = qInstallMessageHandler(&LogLines::Handle); }
    ~LogLines() { qInstallMessageHandler(previous_); }
    static bool Has(const QString& text)
    {
        const std::lock_guard guard(lock_);
        for (const auto& line : lines_)
            if (line.contains(text))
                return true;
        return false;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& line)
    {
        const std::lock_guard guard(lock_);
        lines_.push_back(line);
    }
    static inline std::mutex lock_;
    static inline std::vector<QString> lines_;
    QtMessageHandler previous_ = nullptr;
};

// What the receivers of a player's progress reports saw.
struct ReportLog {
    std::atomic<int> reports{0};
    // Reports that reached a receiver on another thread than its own.
    std::atomic<int> elsewhere{0};
    // Reports still running while their receiver was being destroyed.
    std::atomic<int> intoTheEnd{0};
};

// A receiver of one player's progress reports on the test's thread, as a row of a list
// is: made and destroyed while the player plays. A report takes a moment, as a model's
// update does, so that one running on another thread meets the destruction.
class ProgressWatch : public QObject {
public:
    ProgressWatch(vell::audio::SfxPlayerImpl& player, std::shared_ptr<ReportLog> log)
    {
        QObject::connect(
            &player, &vell::audio::SfxPlayerImpl::progress, this,
            [log = std::move(log), alive = alive_, home = QThread::currentThread()] {
                if (QThread::currentThread() != home)
                    ++log->elsewhere;
                QThread::usleep(500);
                if (!*alive)
                    ++log->intoTheEnd;
                ++log->reports;
            },
            Qt::DirectConnection);
    }
    ~ProgressWatch() override { *alive_ = false; }

private:
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

// Each test is its own process, so each has a controller of its own, made here
// over the generated catalogue and an event list of two beeps.
class SfxController : public ::testing::Test {
protected:
    SfxController()
    {
        setenv("TESSALY_SFX_DATA", SFX_DATA_FOLDER, 1);
        auto repository = std::make_unique<EventList>();
        events_ = repository.get();
        events_->events = {Event("sfx.1", "beep"), Event("sfx.2", "click")};
        std::unique_ptr<vell::audio::SfxRepository> given = std::move(repository);
        controller_ = &SfxPlayerControllerImpl::instance(given);
    }
    ~SfxController() override { sfx_test::StopEveryRun(*controller_); }

    // Runs the event loop until the player has pulled sound; an endless effect
    // shows no progress fraction, so the reports are counted.
    bool WaitHeard(uint64_t id)
    {
        auto* player = dynamic_cast<vell::audio::SfxPlayerImpl*>(*controller_->GetPlayer(id));
        auto reports = std::make_shared<std::atomic<int>>(0);
        QObject context;
        QObject::connect(player, &vell::audio::SfxPlayerImpl::progress, &context, [reports] { ++*reports; },
                         Qt::DirectConnection);
        return WaitFor([&] { return reports->load() > 0; });
    }

    void AddMarker(const std::string& name)
    {
        std::erase_if(events_->events, [](const SfxDto& e) { return e.eventId() == "marker"; });
        auto marker = Event("marker", "click");
        marker.setName(name);
        events_->events.push_back(marker);
    }
    void ReloadAs(const std::string& name)
    {
        AddMarker(name);
        controller_->onSoundEffectsChanged();
        ASSERT_TRUE(WaitFor([&] {
            auto player = controller_->GetPlayer("marker");
            return player && (*player)->SfxData().name() == name;
        }));
    }
    // A folder of the test's own among the test artifacts.
    static std::filesystem::path ArtifactFolder()
    {
        const auto folder = std::filesystem::path(VELL_TEST_ARTIFACTS_DIR) / "sfx-controller" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        return folder;
    }
    // The id of an event's player, found among the ids handed out so far.
    uint64_t IdOf(const std::string& eventId)
    {
        const auto player = controller_->GetPlayer(eventId);
        if (!player)
            return 0;
        for (uint64_t id = 1; id < 1000; ++id) {
            try {
                if (*controller_->GetPlayer(id) == *player)
                    return id;
            } catch (const std::out_of_range&) {
            }
        }
        return 0;
    }

    EventList* events_ = nullptr;
    SfxPlayerControllerImpl* controller_ = nullptr;
};

TEST_F(SfxController, InstanceKeepsTheFirstRepository)
{
    std::unique_ptr<vell::audio::SfxRepository> later = std::make_unique<EventList>();
    EXPECT_EQ(&SfxPlayerControllerImpl::instance(later), controller_);
    EXPECT_NE(later, nullptr);
    std::promise<vell::audio::SfxRepository*> repository;
    controller_->onActiveRepositoryRequested(&repository);
    EXPECT_EQ(repository.get_future().get(), events_);
}

TEST_F(SfxController, ReloadRunsOnTheControllersThreadAndReturnsAtOnce)
{
    events_->events.push_back(Event("sfx.3", "beep"));
    controller_->onSoundEffectsChanged();
    EXPECT_FALSE(controller_->GetPlayer("sfx.1")) << "the reload is queued";
    ASSERT_TRUE(WaitFor([&] { return controller_->GetPlayer("sfx.3").has_value(); }));
    for (const std::string event : {"sfx.1", "sfx.2", "sfx.3"}) {
        auto* player = dynamic_cast<QObject*>(*controller_->GetPlayer(event));
        ASSERT_NE(player, nullptr) << event;
        EXPECT_EQ(player->thread(), controller_->thread()) << event;
    }
    EXPECT_NE(*controller_->GetPlayer("sfx.1"), *controller_->GetPlayer("sfx.3"));
    EXPECT_EQ(controller_->GetPlayer("nosuch"), std::nullopt);
    EXPECT_THROW(controller_->GetPlayer(uint64_t{987654}), std::out_of_range);
}

// Right after the controller is made, its media backends are still starting, which takes
// most of a second: a play returns before they have started all the same, and its effect
// sounds once they have. Each test is a process of its own, so each of these plays first.
TEST_F(SfxController, AnEventPlayedRightAfterTheStartReturnsAtOnceAndSounds)
{
    ASSERT_TRUE(vell::audio::SfxBackendWarmUp::Starting());
    const uint64_t id = controller_->play(std::string("sfx.1"));
    EXPECT_TRUE(vell::audio::SfxBackendWarmUp::Starting()) << "the play waited for the backends";
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(WaitHeard(id));
}

TEST_F(SfxController, AUserFilePlayedRightAfterTheStartReturnsAtOnceAndSounds)
{
    const std::string tone = (ArtifactFolder() / "right-after.wav").string();
    sfx_catalogue::WriteWav(tone, sfx_catalogue::Sine(22050, 2, 44100, 440, 8000, 100), 2, 44100);
    auto model = controller_->getActiveAudioList();
    ASSERT_TRUE(vell::audio::SfxBackendWarmUp::Starting());
    controller_->play(CustomAudioParameters::builder().name("right after").file(QString::fromStdString(tone)).build());
    EXPECT_TRUE(vell::audio::SfxBackendWarmUp::Starting()) << "the play waited for the backends";
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_TRUE(WaitHeard(model->data(model->index(0), ActiveAudioListModel::IdRole).toULongLong()));
}

TEST_F(SfxController, ReloadFollowsTheEvents)
{
    ReloadAs("first");
    const uint64_t beepId = IdOf("sfx.1");
    ASSERT_NE(beepId, 0u);

    // A changed volume keeps the player and replaces its request.
    events_->events[0] = Event("sfx.1", "beep", 0.25f);
    ReloadAs("second");
    EXPECT_EQ(IdOf("sfx.1"), beepId);
    EXPECT_EQ((*controller_->GetPlayer("sfx.1"))->SfxData().volume(), 0.25f);

    // A changed effect gives a new player, which play by event id then starts.
    events_->events[0] = Event("sfx.1", "thunder");
    ReloadAs("third");
    const uint64_t thunderId = IdOf("sfx.1");
    EXPECT_NE(thunderId, beepId);
    EXPECT_THROW(controller_->GetPlayer(beepId), std::out_of_range) << "pruned";
    EXPECT_EQ(controller_->play(std::string("sfx.1")), thunderId);
    EXPECT_EQ((*controller_->GetPlayer(thunderId))->SfxData().effectId(), "thunder");

    // A deleted event loses its player.
    events_->events.erase(events_->events.begin() + 1);
    ReloadAs("fourth");
    EXPECT_EQ(controller_->GetPlayer("sfx.2"), std::nullopt);
    EXPECT_THROW(controller_->play(std::string("sfx.2")), std::out_of_range);
}

TEST_F(SfxController, AnUnknownEffectSkipsOnlyItsEvent)
{
    LogLines log;
    events_->events.insert(events_->events.begin(), Event("sfx.0", "nosuch"));
    ReloadAs("first");
    EXPECT_TRUE(LogLines::Has("Unknown sound effect nosuch for event sfx.0"));
    EXPECT_EQ(controller_->GetPlayer("sfx.0"), std::nullopt);
    EXPECT_TRUE(controller_->GetPlayer("sfx.1").has_value());
    EXPECT_TRUE(controller_->GetPlayer("sfx.2").has_value());
}

TEST_F(SfxController, TheFirstPlayByEventIdLoadsTheEventsAndPlays)
{
    const uint64_t id = controller_->play(std::string("sfx.1"));
    EXPECT_GE(id, 1u) << "ids start at 1; 0 means failure";
    EXPECT_EQ((*controller_->GetPlayer("sfx.1"))->SfxData().effectId(), "beep");
    EXPECT_TRUE(controller_->getActiveAudioList()->contains(id));
    EXPECT_TRUE(WaitFor([&] { return controller_->Done(id); }));
    EXPECT_TRUE(WaitFor([&] { return !controller_->getActiveAudioList()->contains(id); }))
        << "the row leaves when the run has ended";
}

TEST_F(SfxController, PruningARunningPlayerStopsItBeforeDeletingIt)
{
    events_->events = {Event("sfx.1", "thunder", 0.5f, -1)};
    ReloadAs("first");
    const uint64_t id = controller_->play(std::string("sfx.1"));
    ASSERT_NE(id, 0u);
    auto* player = dynamic_cast<vell::audio::SfxPlayerImpl*>(*controller_->GetPlayer(id));
    ASSERT_TRUE(WaitHeard(id));
    QObject watcher;
    bool destroyed = false;
    std::atomic<int> finished{0};
    int finishedBeforeDeletion = -1;
    QObject::connect(player, &vell::audio::SfxPlayerImpl::sfxFinished, &watcher, [&] { ++finished; },
                     Qt::DirectConnection);
    QObject::connect(player, &QObject::destroyed, &watcher, [&] {
        destroyed = true;
        finishedBeforeDeletion = finished;
    });
    events_->events.clear();
    ReloadAs("second");
    EXPECT_THROW(controller_->GetPlayer(id), std::out_of_range);
    EXPECT_FALSE(controller_->getActiveAudioList()->contains(id));
    // The pruned player is deleted by the controller only once it has ended.
    EXPECT_TRUE(WaitFor([&] { return destroyed; }));
    EXPECT_EQ(finishedBeforeDeletion, 1);
}

TEST_F(SfxController, PlayingByIdResumesOrRestarts)
{
    events_->events = {Event("sfx.1", "thunder", 0.5f, -1)};
    ReloadAs("first");
    const uint64_t id = IdOf("sfx.1");
    auto model = controller_->getActiveAudioList();

    // A playing row restarts: it stays and shows playing again 10 ms later.
    ASSERT_TRUE(controller_->play(id));
    ASSERT_TRUE(WaitHeard(id));
    ASSERT_TRUE(controller_->play(id));
    EXPECT_TRUE(model->contains(id));
    EXPECT_TRUE(model->isPlaying(id));
    ASSERT_TRUE(WaitHeard(id)) << "the new run plays";

    // An idle row with progress 0.4 resumes there.
    controller_->stop(true);
    ASSERT_TRUE(WaitFor([&] { return controller_->Done(id); }));
    model->addOrPlayTrack(id, "held", "", 0.5, 2.0, 0.0, false, true);
    model->setData(id, false, ActiveAudioListModel::IsPlayingRole);
    model->setData(id, 0.4, ActiveAudioListModel::ProgressRole);
    LogLines log;
    ASSERT_TRUE(controller_->play(id));
    EXPECT_TRUE(LogLines::Has("Starting from 40"));
}

// On a slow machine the end of the run that a restart ended arrives after the
// restart's own protection of the row has lapsed; the row stays while the new run plays.
TEST_F(SfxController, ARestartedRowOutlivesALateEndOfItsOldRun)
{
    events_->events = {Event("sfx.1", "thunder", 0.5f, -1)};
    ReloadAs("first");
    const uint64_t id = IdOf("sfx.1");
    auto model = controller_->getActiveAudioList();
    auto* player = dynamic_cast<vell::audio::SfxPlayerImpl*>(*controller_->GetPlayer(id));
    ASSERT_TRUE(controller_->play(id));
    ASSERT_TRUE(WaitHeard(id));
    ASSERT_TRUE(controller_->play(id));
    WaitFor([] { return false; }, 100);
    emit player->sfxFinished(QStringLiteral("sfx.1"));
    WaitFor([] { return false; }, 100);
    EXPECT_TRUE(model->contains(id));
    EXPECT_TRUE(model->isPlaying(id));
    ASSERT_TRUE(WaitHeard(id)) << "the new run plays";
    EXPECT_TRUE(model->contains(id));

    // The row still leaves when the new run ends.
    controller_->stop(true);
    EXPECT_TRUE(WaitFor([&] { return controller_->Done(id) && !model->contains(id); }));
}

// The rows in the list whose player the controller no longer has.
std::vector<uint64_t> RowsOfGonePlayers(SfxPlayerControllerImpl& controller, const ActiveAudioListModel& model)
{
    std::vector<uint64_t> gone;
    for (int row = 0; row < model.rowCount(); ++row) {
        const uint64_t id = model.data(model.index(row), ActiveAudioListModel::IdRole).toULongLong();
        try {
            controller.GetPlayer(id);
        } catch (const std::out_of_range&) {
            gone.push_back(id);
        }
    }
    return gone;
}

// A restart holds its row for the end of the old run; a reload that takes the player away
// within that time, its effect changed, takes the row too, pinned or not, and the
// restart's own end does not bring it back.
TEST_F(SfxController, ARowLeavesWithItsPlayerAlsoRightAfterARestart)
{
    auto model = controller_->getActiveAudioList();
    const std::string effects[] = {"thunder", "beep"};
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        events_->events = {Event("sfx.1", effects[round % 2], 0.5f, -1)};
        ReloadAs("round " + std::to_string(round));
        const uint64_t id = controller_->play(std::string("sfx.1"));
        ASSERT_NE(id, 0u);
        if (round >= 5)
            model->setData(id, true, ActiveAudioListModel::IsPinnedRole);
        ASSERT_TRUE(WaitHeard(id));
        ASSERT_EQ(controller_->play(std::string("sfx.1")), id);
        events_->events = {Event("sfx.1", effects[(round + 1) % 2], 0.5f, -1)};
        // The reload is on the event loop's queue ahead of the restart's 10 ms.
        controller_->onSoundEffectsChanged();
        QCoreApplication::sendPostedEvents();
        EXPECT_THROW(controller_->GetPlayer(id), std::out_of_range) << "pruned";
        WaitFor([] { return false; }, 100);
        EXPECT_EQ(RowsOfGonePlayers(*controller_, *model), std::vector<uint64_t>{});
    }
}

// A restart whose new run ends before the restart's 10 ms are over: the run's end takes
// the row away, or, for a pinned row, shows it stopped, and the restart does not show it
// playing again. The runs end without the event loop, so their ends are all queued
// when the loop turns.
TEST_F(SfxController, ARestartWhoseNewRunEndsAtOnceLeavesNoRowPlaying)
{
    events_->events = {Event("sfx.1", "thunder", 0.5f, -1)};
    ReloadAs("first");
    const uint64_t id = IdOf("sfx.1");
    auto model = controller_->getActiveAudioList();
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "pinned" : "not pinned");
        ASSERT_TRUE(controller_->play(id));
        model->setData(id, pinned, ActiveAudioListModel::IsPinnedRole);
        ASSERT_TRUE(WaitHeard(id));
        ASSERT_TRUE(controller_->play(id));
        controller_->onStopSfx(id, true);
        QElapsedTimer waited;
        waited.start();
        while (!controller_->Done(id) && waited.elapsed() < 15000)
            QThread::msleep(1);
        ASSERT_TRUE(controller_->Done(id));
        QCoreApplication::sendPostedEvents();
        WaitFor([] { return false; }, 100);
        EXPECT_EQ(model->contains(id), pinned);
        EXPECT_FALSE(model->isPlaying(id));
        model->setData(id, false, ActiveAudioListModel::IsPinnedRole);
        ASSERT_TRUE(WaitFor([&] { return !model->contains(id); }));
    }
}

// Effects started, restarted and stopped, urgently or not, while their streams are read,
// with a receiver of their progress made and destroyed in every cycle: no report reaches
// a receiver off its thread, so none runs into its destruction.
TEST_F(SfxController, ProgressReachesItsReceiversOnTheirThreadThroughRestartsAndStops)
{
    events_->events = {Event("sfx.1", "thunder", 0.5f, -1), Event("sfx.2", "beep", 0.5f, -1)};
    ReloadAs("first");
    const uint64_t ids[] = {IdOf("sfx.1"), IdOf("sfx.2")};
    auto log = std::make_shared<ReportLog>();
    // Each player in turn: started, restarted, restarted and stopped, started and
    // stopped urgently; the other one plays on meanwhile.
    for (int cycle = 0; cycle < 40; ++cycle) {
        SCOPED_TRACE(cycle);
        const uint64_t id = ids[cycle % 2];
        auto* player = dynamic_cast<vell::audio::SfxPlayerImpl*>(*controller_->GetPlayer(id));
        const int before = log->reports;
        auto watch = std::make_unique<ProgressWatch>(*player, log);
        ASSERT_TRUE(controller_->play(id));
        ASSERT_TRUE(WaitFor([&] { return log->reports > before; }));
        watch.reset();
        const int step = cycle / 2 % 4;
        if (step == 2)
            controller_->stop(id);
        else if (step == 3)
            controller_->onStopSfx(id, true);
    }
    sfx_test::StopEveryRun(*controller_);
    EXPECT_EQ(log->elsewhere, 0) << "of " << log->reports << " reports";
    EXPECT_EQ(log->intoTheEnd, 0);
}

TEST_F(SfxController, TextsThatNameNoPlayer)
{
    LogLines log;
    ReloadAs("first");
    EXPECT_THROW(controller_->play(std::string("nosuch")), std::out_of_range);
    controller_->stop(std::string("abc"));
    EXPECT_TRUE(LogLines::Has("Invalid request from OSC: cannot stop sound effect player with id abc"));
    const uint64_t id = IdOf("sfx.2");
    ASSERT_TRUE(controller_->play(id));
    controller_->stop(std::to_string(id));
    EXPECT_TRUE(WaitFor([&] { return controller_->Done(id); }));
    EXPECT_THROW(controller_->stop(std::string("987654")), std::out_of_range);
}

// An event id whose player now carries another event id and name: nothing starts.
TEST_F(SfxController, AnEventEntryThatNoPlayerCarriesIsALoggedFailure)
{
    LogLines log;
    vell::audio::SfxPlayerProxy proxy(Event("proxy", "click"));
    proxy.ReplaceSfxData(Event("renamed", "click"));
    EXPECT_EQ(controller_->play(std::string("proxy")), 0u);
    EXPECT_TRUE(LogLines::Has("Invalid request from OSC: cannot play sound effect player with event id proxy"));
    EXPECT_EQ(controller_->getActiveAudioList()->rowCount(), 0);
}

TEST_F(SfxController, AnEventIdThatIsAlsoANameStartsBoth)
{
    events_->events.push_back(Event("sfx.3", "click"));
    events_->events.back().setName("sfx.2");
    ReloadAs("first");
    const uint64_t last = controller_->play(std::string("sfx.2"));
    const uint64_t second = IdOf("sfx.2");
    const uint64_t third = IdOf("sfx.3");
    EXPECT_TRUE(last == second || last == third);
    EXPECT_TRUE(controller_->getActiveAudioList()->contains(second));
    EXPECT_TRUE(controller_->getActiveAudioList()->contains(third));
}

TEST_F(SfxController, FailingRequestsReachTheirCallers)
{
    ReloadAs("first");
    QSignalSpy errors(controller_, &SfxPlayerControllerImpl::soundEffectError);

    // A queued request for an unknown player ends as an error notice.
    QMetaObject::invokeMethod(controller_, [this] { controller_->onPlaySfx(987654); }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitFor([&] { return errors.count() == 1; }));
    EXPECT_EQ(errors.at(0).at(0).toString(), "error");
    EXPECT_EQ(errors.at(0).at(1).toString(), "Sound effect request failed");

    // A question about an unknown player carries the exception; without a promise it throws.
    auto volume = std::make_shared<std::promise<float>>();
    controller_->onVolume(987654, volume);
    EXPECT_THROW(volume->get_future().get(), std::out_of_range);
    controller_->onVolume(987654, nullptr);
    EXPECT_EQ(errors.count(), 2) << "a question without a promise is an error notice, not an exception";

    // A proxy's player for an effect outside the catalogue, or under a taken id.
    struct Row {
        uint64_t id;
        std::string effect;
        std::string message;
    };
    const uint64_t taken = IdOf("sfx.1");
    const Row rows[] = {
        {SfxPlayerControllerImpl::NewPlayerId(), "nosuch", "Cannot create sound effect player for nosuch: "},
        {taken, "beep", "Cannot create sound effect player for beep: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.effect);
        auto created = std::make_shared<std::promise<void>>();
        auto request = Event("proxy", row.effect);
        controller_->createSfxPlayer(row.id, request, created);
        try {
            created->get_future().get();
            ADD_FAILURE() << "no exception";
        } catch (const vell::audio::SfxException& e) {
            EXPECT_EQ(std::string(e.what()).rfind(row.message, 0), 0u) << e.what();
        }
    }
    std::promise<const vell::audio::SfxFileInterface*> file;
    controller_->onSfxFileRequested("nosuch", file);
    EXPECT_EQ(file.get_future().get(), nullptr);
}

TEST_F(SfxController, PreloadingKeepsOneFilePerPath)
{
    QSignalSpy errors(controller_, &SfxPlayerControllerImpl::soundEffectError);
    // A user file that fails its two attempts is one notice; capitals make no shipped file.
    controller_->PreloadFile("/nonexistent/a.wav");
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), "warning");
    EXPECT_EQ(errors.at(0).at(1).toString(), "Error decoding audio file: 1");
    controller_->PreloadFile("/nonexistent/B.SFX");
    EXPECT_EQ(errors.count(), 2);

    const std::string shipped = std::string(SFX_DATA_FOLDER) + "/vell_data/sfx/effects/beep.sfx";
    const auto kept = [&] {
        std::promise<const vell::audio::SfxFileInterface*> file;
        controller_->onSfxFileRequested(shipped, file);
        return file.get_future().get();
    };
    controller_->PreloadFile(shipped);
    const auto* first = kept();
    ASSERT_NE(first, nullptr);
    controller_->PreloadFile(shipped);
    EXPECT_EQ(kept(), first);
    EXPECT_EQ(errors.count(), 2);

    // Pruning drops the unused shipped file and keeps nothing else of it.
    ReloadAs("first");
    EXPECT_EQ(kept(), nullptr);
}

TEST_F(SfxController, UserFilesReuseAnIdlePlayerOfTheSameRequest)
{
    const auto folder = ArtifactFolder();
    const std::string tone = (folder / "tone.wav").string();
    sfx_catalogue::WriteWav(tone, sfx_catalogue::Sine(8820, 2, 44100, 440, 8000, 100), 2, 44100);
    auto model = controller_->getActiveAudioList();
    const auto request = [&](double volume) {
        return CustomAudioParameters::builder().name("tone").file(QString::fromStdString(tone)).volume(volume).build();
    };
    const auto rowsNamed = [&](const QString& name) {
        int rows = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            rows += model->data(model->index(row), ActiveAudioListModel::NameRole).toString() == name;
        return rows;
    };

    controller_->play(request(0.5));
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(rowsNamed(QString::fromStdString(tone)), 1) << "a new user row is named by its path";
    const uint64_t first = model->data(model->index(0), ActiveAudioListModel::IdRole).toULongLong();
    ASSERT_TRUE(WaitFor([&] { return model->rowCount() == 0; }));

    controller_->play(request(0.5));
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0), ActiveAudioListModel::IdRole).toULongLong(), first)
        << "an idle player of the same request plays again";
    controller_->play(request(0.5));
    EXPECT_EQ(model->rowCount(), 2) << "the first still plays, so a second player starts";
    ASSERT_TRUE(WaitFor([&] { return model->rowCount() == 0; }));
    controller_->play(request(0.5));
    ASSERT_EQ(model->rowCount(), 1) << "both are idle: one press plays once";
    EXPECT_EQ(model->data(model->index(0), ActiveAudioListModel::IdRole).toULongLong(), first);
    ASSERT_TRUE(WaitFor([&] { return model->rowCount() == 0; }));
    controller_->play(request(0.1));
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_NE(model->data(model->index(0), ActiveAudioListModel::IdRole).toULongLong(), first)
        << "0.1 is not exact as a float, so it never matches";
    ASSERT_TRUE(WaitFor([&] { return model->rowCount() == 0; }));

    // The next reload prunes the players of user files.
    ReloadAs("first");
    EXPECT_THROW(controller_->GetPlayer(first), std::out_of_range);
}

// A move asked for while the effect is still starting is where it starts. The file
// decodes through this thread's event loop, which runs only after the move: until
// then the run waits for the file, before it has a stream to move.
TEST_F(SfxController, AMoveDuringTheStartIsWhereTheEffectStarts)
{
    const std::string tone = (ArtifactFolder() / "four-seconds.wav").string();
    sfx_catalogue::WriteWav(tone, sfx_catalogue::Sine(4 * 44100, 2, 44100, 440, 8000, 100), 2, 44100);
    auto model = controller_->getActiveAudioList();
    controller_->play(CustomAudioParameters::builder().name("long").file(QString::fromStdString(tone)).build());
    ASSERT_EQ(model->rowCount(), 1);
    const uint64_t id = model->data(model->index(0), ActiveAudioListModel::IdRole).toULongLong();
    auto* player = dynamic_cast<vell::audio::SfxPlayerImpl*>(*controller_->GetPlayer(id));
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->File()->Decoded());
    auto first = std::make_shared<std::atomic<double>>(-1.0);
    QObject context;
    QObject::connect(player, &vell::audio::SfxPlayerImpl::progress, &context,
                     [first](double progress) {
                         double none = -1.0;
                         first->compare_exchange_strong(none, progress);
                     },
                     Qt::DirectConnection);

    controller_->SetPosition(id, 0.75);
    ASSERT_TRUE(WaitFor([&] { return first->load() >= 0.0; }));
    EXPECT_GE(first->load(), 0.75) << "the first sound pulled came from before the move";
}

// A user file that cannot be decoded says so once, naming its path, and its row leaves;
// the same path, mended, is decoded anew and plays.
TEST_F(SfxController, AnUndecodableUserFileIsReportedAndAMendedOnePlays)
{
    const auto folder = ArtifactFolder();
    const std::vector<uint8_t> ogg = sfx_catalogue::EncodeOggVorbis(sfx_catalogue::Sine(22050, 2, 44100, 440, 8000, 100), 2, 44100);
    std::string damaged(ogg.begin(), ogg.end());
    // The setup header of the Vorbis stream, which the decoder needs before any sound.
    std::fill(damaged.begin() + 80, damaged.begin() + 400, '\x5a');
    struct Row {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {
        {"empty.ogg", ""},
        {"text.ogg", "These are words, not sound.\n"},
        {"damaged.ogg", damaged},
    };
    auto model = controller_->getActiveAudioList();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = (folder / row.name).string();
        vell::WriteFileAtomically(path, row.bytes);
        const auto request = CustomAudioParameters::builder().name(row.name).file(QString::fromStdString(path)).build();
        QSignalSpy errors(controller_, &SfxPlayerControllerImpl::soundEffectError);
        EXPECT_NO_THROW(controller_->play(request));
        ASSERT_TRUE(WaitFor([&] { return errors.count() > 0 && model->rowCount() == 0; }));
        WaitFor([] { return false; }, 300);
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.at(0).at(0).toString(), "warning");
        EXPECT_TRUE(errors.at(0).at(1).toString().startsWith("Error decoding audio file: "))
            << errors.at(0).at(1).toString().toStdString();
        EXPECT_EQ(errors.at(0).at(2).toString().toStdString(), path);

        vell::WriteFileAtomically(path, std::string(ogg.begin(), ogg.end()));
        EXPECT_NO_THROW(controller_->play(request));
        ASSERT_EQ(model->rowCount(), 1);
        const uint64_t id = model->data(model->index(0), ActiveAudioListModel::IdRole).toULongLong();
        EXPECT_TRUE(WaitHeard(id));
        ASSERT_TRUE(WaitFor([&] { return model->rowCount() == 0; }));
        EXPECT_EQ(errors.count(), 1);
    }

    // The end of a dropped player's run may still be queued once the player is deleted: it
    // comes without a sender, for an event that has no entry any more, and is no error.
    QSignalSpy late(controller_, &SfxPlayerControllerImpl::soundEffectError);
    QMetaObject::invokeMethod(controller_, "onPlayerDone", Qt::QueuedConnection, Q_ARG(QString, "{gone}"));
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(late.count(), 0);
}

TEST_F(SfxController, UnpinningRemovesOnlyADoneRow)
{
    events_->events = {Event("sfx.1", "thunder", 0.5f, -1)};
    ReloadAs("first");
    const uint64_t id = controller_->play(std::string("sfx.1"));
    auto model = controller_->getActiveAudioList();
    model->setData(id, true, ActiveAudioListModel::IsPinnedRole);
    model->setData(id, false, ActiveAudioListModel::IsPinnedRole);
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->contains(id)) << "it still plays";
    model->setData(id, true, ActiveAudioListModel::IsPinnedRole);
    ASSERT_TRUE(WaitHeard(id));
    controller_->stop(true);
    ASSERT_TRUE(WaitFor([&] { return controller_->Done(id) && !model->isPlaying(id); }));
    EXPECT_TRUE(model->contains(id)) << "pinned";
    model->setData(id, false, ActiveAudioListModel::IsPinnedRole);
    EXPECT_TRUE(WaitFor([&] { return !model->contains(id); }));
}

// Players driven through proxies; the main thread runs the controller's event loop.
class SfxProxy : public SfxController {
protected:
    // Runs body on a worker thread while the event loop turns here.
    void OnWorker(std::function<void()> body)
    {
        std::atomic<bool> finished{false};
        TestThread worker("proxy worker", [&] {
            try {
                body();
            } catch (...) {
                finished = true;
                throw;
            }
            finished = true;
        });
        ASSERT_TRUE(WaitFor([&] { return finished.load(); }));
        worker.Join();
    }
};

TEST_F(SfxProxy, AQuestionFromAWorkerIsAnsweredAfterItsSetter)
{
    float volume = 0.0f;
    uint64_t ids[2] = {};
    OnWorker([&] {
        vell::audio::SfxPlayerProxy first(Event("proxy", "beep"));
        vell::audio::SfxPlayerProxy second(Event("proxy", "beep"));
        first.SetVolume(0.25f);
        volume = first.Volume();
        ids[0] = first.Id();
        ids[1] = second.Id();
    });
    EXPECT_EQ(volume, 0.25f);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(*controller_->GetPlayer(ids[0]), *controller_->GetPlayer(ids[1])) << "two real players";
}

TEST_F(SfxProxy, AProxyOnTheControllersThreadAnswersAtOnce)
{
    vell::audio::SfxPlayerProxy proxy(Event("proxy", "click"));
    EXPECT_TRUE(proxy.Done());
    EXPECT_EQ(proxy.SfxData().effectId(), "click");
    EXPECT_EQ(&proxy.SfxData(), *controller_->SfxData(proxy.Id()));
}

TEST_F(SfxProxy, AnEffectOutsideTheCatalogueFailsTheConstructor)
{
    OnWorker([] {
        EXPECT_THROW(vell::audio::SfxPlayerProxy(Event("proxy", "nosuch")), vell::audio::SfxException);
    });
    std::promise<const vell::audio::SfxFileInterface*> file;
    controller_->onSfxFileRequested("nosuch", file);
    EXPECT_EQ(file.get_future().get(), nullptr) << "no file is opened under the effect id";
}

TEST_F(SfxProxy, WaitUntilDoneOnAWorkerLeavesTheControllersThreadFree)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    uint64_t id = 0;
    bool doneAfterWait = false;
    OnWorker([&] {
        vell::audio::SfxPlayerProxy proxy(Event("proxy", "beep"));
        id = proxy.Id();
        proxy.Play(0.7);
        proxy.WaitUntilDone();
        doneAfterWait = proxy.Done();
    });
    EXPECT_TRUE(doneAfterWait);
    EXPECT_TRUE(controller_->Done(id));
    EXPECT_GT(ticks, 0) << "the timer fired while the worker waited";
}

TEST_F(SfxProxy, DeletingAProxyLeavesItsPlayerPlaying)
{
    auto proxy = std::make_unique<vell::audio::SfxPlayerProxy>(Event("proxy", "thunder", 0.5f, -1));
    const uint64_t id = proxy->Id();
    proxy->Play(0.0);
    ASSERT_TRUE(WaitHeard(id));
    proxy.reset();
    EXPECT_FALSE(controller_->Done(id));
    EXPECT_TRUE(controller_->getActiveAudioList()->contains(id));
}

TEST(SfxProxyWithoutController, TheConstructorOnAWorkerSaysSo)
{
    vell::audio::SfxPlayerConnectionMediator::instance();
    std::atomic<bool> finished{false};
    std::string message;
    TestThread worker("proxy worker", [&] {
        try {
            vell::audio::SfxPlayerProxy proxy(Event("proxy", "beep"));
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        finished = true;
    });
    ASSERT_TRUE(WaitFor([&] { return finished.load(); }));
    worker.Join();
    EXPECT_EQ(message, "No sound effect player controller registered");
}

TEST_F(SfxProxy, ControllerFacadesShareTheFirstController)
{
    std::unique_ptr<vell::audio::SfxRepository> other = std::make_unique<EventList>();
    vell::audio::SfxPlayerController first(other);
    vell::audio::SfxPlayerController second;
    EXPECT_NE(other, nullptr) << "the repository stays with its caller";
    EXPECT_EQ(first.getActiveAudioList(), controller_->getActiveAudioList());
    EXPECT_EQ(second.getActiveAudioList(), controller_->getActiveAudioList());
    EXPECT_THROW(first.play(std::string("nosuch")), std::out_of_range) << "the controller's exceptions pass";
}

TEST_F(SfxProxy, PlayerFacadesStartAtTheBeginningAndHaveTheirOwnPlayers)
{
    std::unique_ptr<vell::audio::SfxPlayerInterface> first(vell::audio::sfx::GetSfxPlayer(Event("proxy", "beep")));
    std::unique_ptr<vell::audio::SfxPlayerInterface> second(vell::audio::sfx::GetSfxPlayer(Event("proxy", "beep")));
    EXPECT_NE(&first->SfxData(), &second->SfxData()) << "two real players";

    auto model = controller_->getActiveAudioList();
    first->Play(0.7);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0), ActiveAudioListModel::ProgressRole).toDouble(), 0.0);
    first->WaitUntilDone();

    vell::audio::SfxPlayer moved(Event("proxy", "click"));
    vell::audio::SfxPlayer taker(std::move(moved));
    EXPECT_EQ(taker.SfxData().effectId(), "click");
    const std::function<void()> calls[] = {[&] { moved.Done(); }, [&] { moved.Volume(); }, [&] { moved.Stop(); }};
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const vell::audio::SfxException& e) {
            EXPECT_STREQ(e.what(), "No SFX Implementation Available");
        }
    }
}

TEST(SfxProxyWithoutController, GetSfxPlayerSaysSo)
{
    try {
        delete vell::audio::sfx::GetSfxPlayer(Event("proxy", "beep"));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No sound effect player controller registered");
    }
}

} // namespace
