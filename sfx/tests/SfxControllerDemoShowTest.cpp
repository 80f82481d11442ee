/*
 * Drives the controller through real show data: the tests save, change and delete events in a
 * copied show, tell the controller, and look at which players and files it then holds. The fixture
 * builds the chain from change log to editor to repository and hands the repository to the
 * controller, keeping a plain pointer for its own edits. The controller takes up changes after
 * onSoundEffectsChanged with some delay, so a test has to wait for a visible result before it
 * checks anything else. Players are told apart by id, files by effect id or path.
 */
#include "sfx/ChangeLogSfxRepository.h"
#include "sfx/SfxPlayerControllerImpl.h"

#include "DemoShowCopy.h"
#include "Signals.h"
#include "StopEveryRun.h"
#include "WaitFor.h"
#include "WriteWav.h"

#include "vell_core/CreateChangeLog.h"
#include "vell_core/Editor.h"
#include "vell_core/ShowData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using vell::audio::SfxPlayerControllerImpl;
using vell::audio::SfxType;
using vell::audio::sfx::SfxDto;
using sfx_test::WaitFor;

namespace {

// The controller over the events of a copy of the demo show: "sfx.1" plays "beep",
// "sfx.2" plays "rain" endlessly. Each test is its own process, so each has a
// controller of its own; the show outlives every use the controller makes of it.
class SfxControllerOverADemoShow : public ::testing::Test {
protected:
    SfxControllerOverADemoShow()
    {
        // The data folder has to be set before the controller exists, so that no lookup of an
        // effect can miss it.
        setenv("TESSALY_SFX_DATA", SFX_DATA_FOLDER, 1);
        CL::CreateChangeLog(show_.FilePath(DemoShowCopy::kChangeLog).toStdString());
        showData_ = std::make_unique<vell_midi::ShowData>(show_.FilePath("Demo Show.showdata").toStdString());
        editor_ = std::make_unique<CL::Editor>(*showData_);
        auto repository = std::make_unique<vell::audio::ChangeLogSfxRepository>(*editor_);
        // The pointer is taken before the move, as the local unique_ptr is null afterwards. The
        // fixture only borrows the repository from here on.
        repository_ = repository.get();
        std::unique_ptr<vell::audio::SfxRepository> given = std::move(repository);
        controller_ = &SfxPlayerControllerImpl::instance(given);
    }
    // The body runs before the members are destroyed, so the runs are stopped while the editor and
    // the show still exist.
    ~SfxControllerOverADemoShow() override { sfx_test::StopEveryRun(*controller_); }

    // Good only for an event that has no player yet. For one that already has a player the
    // condition holds at once, and the wait would say nothing about the reload.
    void Reload(const std::string& untilEvent)
    {
        controller_->onSoundEffectsChanged();
        ASSERT_TRUE(WaitFor([&] { return controller_->GetPlayer(untilEvent).has_value(); }));
    }
    void ReloadUntilGone(const std::string& event)
    {
        controller_->onSoundEffectsChanged();
        ASSERT_TRUE(WaitFor([&] { return !controller_->GetPlayer(event).has_value(); }));
    }
    // Finds the living players by trying each id below a newly drawn one; ids of pruned players
    // throw and are skipped. Ids in the result may have gaps.
    std::vector<uint64_t> PlayerIds() const
    {
        std::vector<uint64_t> ids;
        const uint64_t next = SfxPlayerControllerImpl::NewPlayerId();
        for (uint64_t id = 1; id < next; ++id) {
            try {
                controller_->GetPlayer(id);
                ids.push_back(id);
            } catch (const std::out_of_range&) {
            }
        }
        return ids;
    }
    // Finds the id by comparing player pointers. Ids start at 1, so 0 means that the event has no
    // player.
    uint64_t IdOf(const std::string& eventId) const
    {
        const auto player = controller_->GetPlayer(eventId);
        for (const uint64_t id : PlayerIds())
            if (player && *controller_->GetPlayer(id) == *player)
                return id;
        return 0;
    }
    // Asks for a file and blocks until the promise is answered; null means that the controller has
    // no file under that key. No event loop runs during the wait, so the answer must not depend on
    // one in this thread.
    const vell::audio::SfxFileInterface* File(const std::string& key) const
    {
        std::promise<const vell::audio::SfxFileInterface*> file;
        controller_->onSfxFileRequested(key, file);
        return file.get_future().get();
    }
    SfxDto Event(const std::string& eventId, const std::string& effect, float volume = 0.5f) const
    {
        return SfxDto::builder()
            .name(eventId)
            .eventId(eventId)
            .effectId(effect)
            .type(SfxType::PRIMARY)
            .volume(volume)
            .pan(0.5f)
            .build();
    }

    DemoShowCopy show_;
    std::unique_ptr<vell_midi::ShowData> showData_;
    std::unique_ptr<CL::Editor> editor_;
    vell::audio::ChangeLogSfxRepository* repository_ = nullptr;
    SfxPlayerControllerImpl* controller_ = nullptr;
};

TEST_F(SfxControllerOverADemoShow, TheFirstPlayByEventIdLoadsTheShowAndGetsTheFirstId)
{
    EXPECT_EQ(controller_->play(std::string("sfx.1")), 1u);
    // Playing one event has loaded the whole show, so the other event has its player too. An
    // unknown event id gives an empty result, while an unknown player id throws.
    EXPECT_EQ(PlayerIds().size(), 2u);
    EXPECT_EQ((*controller_->GetPlayer("sfx.2"))->SfxData().effectId(), "rain");
    EXPECT_EQ(controller_->GetPlayer("nosuch"), std::nullopt);
    EXPECT_THROW(controller_->GetPlayer(uint64_t{987654}), std::out_of_range);
}

TEST_F(SfxControllerOverADemoShow, TwoAddedEventsOfOneEffectGiveTwoPlayersAndOneFile)
{
    Reload("sfx.2");
    ASSERT_EQ(PlayerIds().size(), 2u);
    EXPECT_NE(File("beep"), nullptr);
    EXPECT_NE(File("rain"), nullptr);
    EXPECT_EQ(File("thunder"), nullptr);

    repository_->Save(Event(repository_->GenerateEventId(), "thunder"));
    const std::string fourth = repository_->GenerateEventId();
    repository_->Save(Event(fourth, "thunder"));
    Reload(fourth);
    const std::vector<uint64_t> ids = PlayerIds();
    EXPECT_EQ(ids.size(), 4u);
    const auto* thunder = File("thunder");
    ASSERT_NE(thunder, nullptr);
    // Counts the players whose effect and path both match the one thunder file. The players of
    // beep and rain add nothing, so 2 means that both new events read the same file.
    int readingThunder = 0;
    for (const uint64_t id : ids) {
        const auto& sfx = **controller_->SfxData(id);
        readingThunder += sfx.effectId() == "thunder" && sfx.effectPath() == thunder->Path();
        // Queued slots and events of a QObject run in the thread it belongs to, so players and
        // files alike have to belong to the controller's.
        EXPECT_EQ(dynamic_cast<QObject*>(*controller_->GetPlayer(id))->thread(), controller_->thread()) << id;
    }
    EXPECT_EQ(readingThunder, 2);
    for (const char* key : {"beep", "rain", "thunder"})
        EXPECT_EQ(dynamic_cast<const QObject*>(File(key))->thread(), controller_->thread()) << key;
}

TEST_F(SfxControllerOverADemoShow, AChangedEventKeepsOrReplacesItsPlayer)
{
    Reload("sfx.2");
    const uint64_t beep = IdOf("sfx.1");
    repository_->Update(std::string("sfx.1"), Event("sfx.1", "beep", 0.25f));
    controller_->onSoundEffectsChanged();
    // The event has a player before and after the change, so the wait looks at the changed value
    // itself. A new volume is taken over by the same player, which keeps its id.
    ASSERT_TRUE(WaitFor([&] { return (*controller_->GetPlayer("sfx.1"))->SfxData().volume() == 0.25f; }));
    EXPECT_EQ(IdOf("sfx.1"), beep);
    EXPECT_EQ(PlayerIds().size(), 2u);

    repository_->Update(std::string("sfx.1"), Event("sfx.1", "thunder"));
    controller_->onSoundEffectsChanged();
    // A new effect needs another file, so here the event gets a new player with a new id and the
    // old one goes.
    ASSERT_TRUE(WaitFor([&] { return (*controller_->GetPlayer("sfx.1"))->SfxData().effectId() == "thunder"; }));
    const uint64_t thunder = IdOf("sfx.1");
    EXPECT_NE(thunder, beep);
    EXPECT_THROW(controller_->GetPlayer(beep), std::out_of_range) << "pruned";
    EXPECT_EQ(PlayerIds().size(), 2u);
    EXPECT_EQ(controller_->play(std::string("sfx.1")), thunder);
}

TEST_F(SfxControllerOverADemoShow, ADeletedEventLosesItsPlayerAndUnusedShippedFilesButNotUserFiles)
{
    Reload("sfx.2");
    const auto folder = std::filesystem::path(VELL_TEST_ARTIFACTS_DIR) / "sfx-controller-demo" /
                        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    const std::string tone = (folder / "tone.wav").string();
    sfx_catalogue::WriteWav(tone, sfx_catalogue::Sine(4410, 2, 44100, 440, 8000, 100), 2, 44100);
    const std::string shipped = std::string(SFX_DATA_FOLDER) + "/vell_data/sfx/effects/thunder.sfx";
    // Files preloaded by path are found under that path. No event refers to either of them, so the
    // reload below is free to drop both.
    controller_->PreloadFile(tone);
    controller_->PreloadFile(shipped);
    // Both files must be there before the deletion; otherwise finding the shipped one gone later
    // would prove nothing.
    ASSERT_NE(File(tone), nullptr);
    ASSERT_NE(File(shipped), nullptr);

    repository_->Delete(std::string("sfx.1"));
    ReloadUntilGone("sfx.1");
    EXPECT_EQ(PlayerIds().size(), 1u);
    // Playing an unknown event throws, unlike GetPlayer, which gives an empty result.
    EXPECT_THROW(controller_->play(std::string("sfx.1")), std::out_of_range) << "its entry is gone too";
    EXPECT_TRUE(controller_->GetPlayer("sfx.2").has_value());
    EXPECT_EQ(File(shipped), nullptr) << "no event plays it";
    EXPECT_NE(File(tone), nullptr) << "user files stay";
}

} // namespace
