/*
 * Drives the sound effect manager at two levels. The first tests hand it players that only note
 * their calls, over a temporary catalogue, so that path numbers, ignored ids and single fade steps
 * can be compared exactly. The manager owns those players, so a shared Notes object carries what
 * they saw back to the test. The fixture tests at the end let the manager make real players
 * through the controller and wait on the event loop for their rows and progress. In both cases the
 * data folder's environment variable has to be set before a manager is made, because its
 * constructor already reads the catalogue.
 */
#include "sfx/AudioPath.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayerControllerImpl.h"
#include "sfx/SfxPlayerImpl.h"
#include "sfx/SfxWorker.h"

#include "EventList.h"
#include "TempFolder.h"
#include "StopEveryRun.h"
#include "WaitFor.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using vell::audio::SfxManager;
using vell::audio::SfxPlayerControllerImpl;
using vell::audio::SfxPlayerInterface;
using vell::audio::SfxType;
using vell::audio::sfx::SfxDto;
using vell::sfx::ActiveAudioListModel;
using sfx_test::WaitFor;

namespace {

// The name doubles as the event id, so two requests with the same name, effect, type and repeats
// are equal. The volume of 0.5 matches the start value in Notes.
SfxDto Request(const std::string& name, const std::string& effect, SfxType type, int repeats = 0)
{
    return SfxDto::builder().name(name).eventId(name).effectId(effect).type(type).volume(0.5f).repeats(repeats).build();
}

vell::core::DataVector Bytes(const std::string& text)
{
    return vell::core::DataVector(text.data(), text.size());
}

// What a player was asked, shared with the test while the manager owns the player.
struct Notes {
    // Hands out a copy taken under the lock, so a test can compare it while a fade is still
    // writing to the notes.
    std::vector<std::string> Calls()
    {
        const std::lock_guard guard(lock);
        return calls;
    }
    std::vector<float> Volumes()
    {
        const std::lock_guard guard(lock);
        return volumes;
    }
    std::mutex lock;
    std::vector<std::string> calls;
    std::vector<float> volumes;
    // The ambient fade starts from the value that Volume() returns, so this 0.5 decides the size
    // of its steps: 0.5 to 1.0 in 50 steps is 0.01 each.
    float volume = 0.5f;
    // Done() is the negation of this. A player that was never played therefore counts as done, and
    // a played one stays not done until a Stop, since no sound runs out here.
    bool playing = false;
};

// A player that only notes its calls; volumes are noted apart from the other calls.
class NotingPlayer : public SfxPlayerInterface {
public:
    NotingPlayer(std::shared_ptr<Notes> notes, SfxDto sfx) : notes_(std::move(notes)), sfx_(std::move(sfx)) {}
    void Play(double) override { Note("Play", true); }
    void Stop(bool) override { Note("Stop", false); }
    void Stop() override { Note("Stop", false); }
    void SetOutputDevice(const wchar_t* deviceId) override
    {
        // The wide id is narrowed one character at a time, which keeps plain ASCII ids such as
        // house-device intact. A change of device hands the playing state on as it is, unlike Play
        // and Stop, which set it.
        Note("SetOutputDevice " + std::string(deviceId, deviceId + std::wcslen(deviceId)), notes_->playing);
    }
    void SetVolume(float volume) override
    {
        const std::lock_guard guard(notes_->lock);
        // Kept out of the call list because a fade sets the volume up to 51 times; the exact
        // comparisons of Calls() would otherwise depend on timing.
        notes_->volumes.push_back(volume);
        notes_->volume = volume;
    }
    float Volume() override
    {
        const std::lock_guard guard(notes_->lock);
        return notes_->volume;
    }
    void SetReverb(float) override {}
    void SetPan(float) override {}
    void SetSfxPath(const std::string&) override {}
    void ReplaceSfxData(const SfxDto&) override {}
    float GetDuration() override { return 1.0f; }
    void FadeTo(float, unsigned) override {}
    bool Done() override
    {
        const std::lock_guard guard(notes_->lock);
        return !notes_->playing;
    }
    // Returns at once, even while Done() is false, so waiting for all players in these tests lasts
    // as long as the fades and not as long as a sound.
    void WaitUntilDone() override {}
    bool PlaysSameSfx(const SfxDto& sfx) override { return sfx_ == sfx; }
    const SfxDto& SfxData() const override { return sfx_; }

private:
    void Note(const std::string& call, bool playing)
    {
        const std::lock_guard guard(notes_->lock);
        notes_->calls.push_back(call);
        notes_->playing = playing;
    }

    std::shared_ptr<Notes> notes_;
    SfxDto sfx_;
};

// The shipped-data folder pointed at a temporary catalogue while it lives.
class Catalogue {
public:
    // Without a manifest the catalogue folder still exists but is empty, which is the "not found"
    // case; a text that is not valid JSON is a different case with its own message. An instance
    // has to be made before the manager that is to read it.
    explicit Catalogue(const std::optional<std::string>& manifest)
    {
        setenv("TESSALY_SFX_DATA", folder_.Path().c_str(), 1);
        std::filesystem::create_directories(Folder());
        if (manifest)
            WriteWholeFile(Folder() + "/manifest.json", *manifest);
    }
    ~Catalogue() { unsetenv("TESSALY_SFX_DATA"); }
    std::string Folder() const { return folder_ / "vell_data/sfx"; }

private:
    TempFolder folder_;
};

// The primary list keeps a backslash from the manifest while the ambient list turns it into a
// slash. Neither effect file exists in the folder, so the manager's lists are also shown to load
// without looking for the files.
TEST(SfxManager, CatalogueListsKeepTheirOwnSeparators)
{
    // In the raw string the doubled backslash is JSON's escape for a single one, so the manifest's
    // path is effects, one backslash, a.sfx. The expected text below doubles it again for C++.
    const Catalogue catalogue(R"({"metadata": {"version": "1.1", "count": 1, "ambientCount": 1},
        "sfx": [{"id": "a", "name": "A", "path": "effects\\a.sfx"}],
        "ambient": [{"id": "b", "name": "B", "path": "ambient\\b.sfx"}]})");
    SfxManager manager;
    ASSERT_EQ(manager.GetSfxList().Count(), 1u);
    ASSERT_EQ(manager.GetAmbientList().Count(), 1u);
    EXPECT_STREQ(manager.GetSfxList().Get(0), "a");
    EXPECT_EQ(std::string(manager.GetSfxList().GetPath(0)), catalogue.Folder() + "/effects\\a.sfx");
    EXPECT_STREQ(manager.GetAmbientList().Get(0), "b");
    EXPECT_EQ(std::string(manager.GetAmbientList().GetPath(0)), catalogue.Folder() + "/ambient/b.sfx");
}

// A failed load is printed by the constructor and does not escape it. What differs afterwards is
// whether asking for the primary list loads it again, and so throws, or returns what is there.
TEST(SfxManager, ACatalogueThatDoesNotLoadIsReportedAndTheManagerIsMade)
{
    const std::string failed = "The Population of SFX Manager has failed: ";
    // Printed once for each of the two lists, which is why the row without a manifest expects it
    // twice. A missing manifest counts as loaded and empty, so it is not an error later.
    const std::string missing = "No SFX Manifest Found. Returning with no SFX in Manager.\n";
    const std::string ambient = R"("ambient": [{"id": "b", "name": "B", "path": "b.sfx"}])";
    const std::string sfx = R"("sfx": [{"id": "a", "name": "A", "path": "a.sfx"}])";
    struct Row {
        std::optional<std::string> manifest;
        std::string printed;
        size_t primary;
        size_t ambient;
        // True where the constructor's failure left the primary list unloaded: GetSfxList() then
        // tries again and lets the exception out to its caller.
        bool primaryLoadsAgain;
    } rows[] = {
        {std::nullopt, missing + missing, 0, 0, false},
        {R"({"metadata": {"version": "1.0"}, )" + sfx + ", " + ambient + "}",
         failed + "Unsupported sfx manifest version\n", 0, 0, true},
        {R"({"metadata": {}, )" + sfx + "}", failed + "Unsupported sfx manifest version\n", 0, 0, true},
        {"not json", failed + "Error parsing sound effects manifest\n", 0, 0, true},
        {"{" + sfx + "}", failed + "No metadata available for sound effects\n", 0, 0, true},
        {R"({"metadata": {"version": "1.1"}})", failed + "No sound effects available\n", 0, 0, true},
        // The primary list is loaded, so only the ambient one is tried again.
        {R"({"metadata": {"version": "1.1", "count": 1}, )" + sfx + "}", failed + "No sound effects available\n", 1,
         0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.printed);
        const Catalogue catalogue(row.manifest);
        testing::internal::CaptureStdout();
        std::optional<SfxManager> manager;
        // Constructed here and not at the declaration, so that only the constructor's output falls
        // between the start and the end of the capture.
        manager.emplace();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), row.printed);
        if (row.primaryLoadsAgain) {
            EXPECT_THROW(manager->GetSfxList(), std::runtime_error);
        } else {
            // An empty capture proves that the list came from memory, since another load of a
            // missing manifest would print its message again.
            testing::internal::CaptureStdout();
            EXPECT_EQ(manager->GetSfxList().Count(), row.primary);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "not loaded again";
        }
        // The ambient list may either be empty or throw on its new attempt; both are accepted. The
        // capture only keeps the repeated messages out of the test's output.
        testing::internal::CaptureStdout();
        try {
            EXPECT_EQ(manager->GetAmbientList().Count(), row.ambient);
        } catch (const std::runtime_error&) {
        }
        testing::internal::GetCapturedStdout();
    }
}

// Path ids count up from 1000 and stay valid, while a name leads to the latest path added under
// it.
TEST(SfxManager, PathsAreNumberedAndFoundByName)
{
    const Catalogue catalogue(std::nullopt);
    SfxManager manager;
    const vell::audio::AudioDevice house(L"house-device", "House", "house-device");
    const vell::audio::AudioDevice monitor(L"monitor-device", "Monitor", "monitor-device");
    EXPECT_EQ(manager.AddPath(vell::audio::AudioPath("house", house)), 1000);
    // Asking for an unknown name answers 0 and does not throw. The question is put twice because
    // the first one must not change the answer, nor keep the later AddPath from giving the name
    // its real id, 1001.
    EXPECT_EQ(manager.GetPathIdType(Bytes("monitor")), 0) << "unknown";
    EXPECT_EQ(manager.GetPathIdType(Bytes("monitor")), 0) << "now known with 0";
    EXPECT_EQ(manager.AddPath(vell::audio::AudioPath("monitor", monitor)), 1001);
    EXPECT_EQ(manager.GetPathIdType(Bytes("monitor")), 1001);
    EXPECT_EQ(manager.AddPath(vell::audio::AudioPath("house", monitor)), 1002);
    EXPECT_EQ(manager.GetPathIdType(Bytes("house")), 1002) << "a later path takes over the name";
    // The name house now leads to 1002, yet id 1000 still resolves to its own device, so ids
    // handed out earlier survive a reused name.
    EXPECT_EQ(std::wstring(manager.GetPathManager().GetDeviceIdFromPathId(1000)), L"house-device");
}

// Calls with an unknown player or path id do nothing, whereas asking for the request of an unknown
// id or adding a null player throws. The one real player must see none of the ignored calls.
TEST(SfxManager, IdsWithoutAPlayerAreIgnored)
{
    const Catalogue catalogue(std::nullopt);
    SfxManager manager;
    const int pathId = manager.AddPath(
        vell::audio::AudioPath("house", vell::audio::AudioDevice(L"house-device", "House", "house-device")));
    auto notes = std::make_shared<Notes>();
    ASSERT_EQ(manager.AddPlayer(std::make_unique<NotingPlayer>(notes, Request("a", "a", SfxType::PRIMARY))), 0);
    // A request that cannot be played gets the id -1 from AddPlayer, so a caller may pass that
    // straight on to Play.
    manager.Play(-1, 0);
    manager.Play(5, 0);
    manager.Play(5, 1000);
    manager.Stop(5, 0);
    manager.SetPlayerOutputPath(5, pathId);
    // Here the player exists and the path does not: path ids start at 1000, so 999 was never given
    // out and no device may be set.
    manager.SetPlayerOutputPath(0, 999);
    manager.SetAmbient(5);
    manager.StopAmbient();
    manager.WaitForAllToComplete();
    EXPECT_TRUE(notes->Calls().empty());
    EXPECT_THROW(manager.GetSfxDto(5), std::out_of_range);
    EXPECT_THROW(manager.AddPlayer(std::unique_ptr<SfxPlayerInterface>()), std::invalid_argument);

    manager.SetPlayerOutputPath(0, pathId);
    // A fade of 0 ms plays without touching the volume, which is why the notes hold no volume at
    // all below.
    manager.Play(0, 0);
    EXPECT_EQ(notes->Calls(), (std::vector<std::string>{"SetOutputDevice house-device", "Play"}));
    EXPECT_TRUE(notes->Volumes().empty()) << "no fade";
    EXPECT_EQ(manager.GetSfxDto(0).effectId(), "a");
}

// The ambient fade takes 50 steps of 20 ms, one second in all. Setting the current effect again is
// ignored, and switching cuts the running fade short without waiting for its end.
TEST(SfxManager, TheAmbientEffectFadesInOnceAndSwitches)
{
    const Catalogue catalogue(std::nullopt);
    SfxManager manager;
    auto first = std::make_shared<Notes>();
    auto second = std::make_shared<Notes>();
    const int a = manager.AddPlayer(std::make_unique<NotingPlayer>(first, Request("a", "a", SfxType::AMBIENT)));
    const int b = manager.AddPlayer(std::make_unique<NotingPlayer>(second, Request("b", "b", SfxType::AMBIENT)));

    manager.SetAmbient(a);
    manager.SetAmbient(a);
    // About 10 of the 50 steps fit into 200 ms, so the switch surely meets a fade that has begun
    // and is far from its end.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Switching ends the first one's fade at its next step and stops it at full volume.
    QElapsedTimer clock;
    clock.start();
    manager.SetAmbient(b);
    // Some 800 ms of the first fade are left at this point, so a switch that waited for it to
    // finish would break this limit.
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_EQ(first->Calls(), (std::vector<std::string>{"Play", "Stop"})) << "played once";
    // A complete fade leaves 51 volumes, so fewer prove that it was cut. The last one is still
    // 1.0, because the cut fade jumps to its target before the stop.
    EXPECT_LT(first->Volumes().size(), 51u);
    EXPECT_EQ(first->Volumes().back(), 1.0f);

    manager.WaitForAllToComplete();
    EXPECT_EQ(second->Calls(), (std::vector<std::string>{"Play"}));
    const std::vector<float> volumes = second->Volumes();
    ASSERT_EQ(volumes.size(), 51u) << "the start volume, then 50 steps of 20 ms";
    EXPECT_EQ(volumes.front(), 0.5f);
    // Each step is compared with the one before it, so a skipped or doubled step shows at its
    // index. From 0.5, 50 steps of 0.01 end at 1.0.
    for (size_t i = 1; i < volumes.size(); ++i)
        EXPECT_NEAR(volumes[i] - volumes[i - 1], 0.01f, 1e-5f) << i;
    EXPECT_NEAR(volumes.back(), 1.0f, 1e-5f);

    // A stopped ambient effect stays the current one.
    manager.StopAmbient();
    // The stop did not clear the current id, so this counts as setting the same effect again and
    // adds no second Play.
    manager.SetAmbient(b);
    manager.WaitForAllToComplete();
    EXPECT_EQ(second->Calls(), (std::vector<std::string>{"Play", "Stop"}));
}

// A worker that runs until it is asked to stop.
class Spinning : public vell::audio::SfxWorker {
public:
    // The thread has to be joined here and not in the base class: by the time a base destructor
    // runs, the Spinning part is gone, and the thread would still be inside its Run().
    ~Spinning() override { StopAndJoin(); }

protected:
    void Run() override
    {
        while (!StopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// A refused second start leaves the running thread untouched: it is still joinable, and can be
// stopped and joined as usual.
TEST(SfxWorker, StartsOnceAndEndsWhenAskedToStop)
{
    Spinning worker;
    worker.Start();
    EXPECT_THROW(worker.Start(), std::logic_error) << "a second thread would end the process";
    EXPECT_TRUE(worker.Joinable());
    worker.RequestStop();
    worker.Join();
    EXPECT_FALSE(worker.Joinable());
}

// Players made through the controller, playing on the program's own sound server.
class SfxManagerOnTheSink : public ::testing::Test {
protected:
    SfxManagerOnTheSink()
    {
        setenv("TESSALY_SFX_DATA", SFX_DATA_FOLDER, 1);
        // The controller takes a reference to a pointer of the interface type, so the event list
        // needs a named variable of exactly that type. Its list of events is left as it comes,
        // since these tests make their players through the manager.
        std::unique_ptr<vell::audio::SfxRepository> repository = std::make_unique<sfx_test::EventList>();
        controller_ = &SfxPlayerControllerImpl::instance(repository);
    }
    ~SfxManagerOnTheSink() override { sfx_test::StopEveryRun(*controller_); }

    // The controller's id of the row of that name; 0 while there is none.
    uint64_t RowId(const QString& name) const
    {
        auto model = controller_->getActiveAudioList();
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto index = model->index(row);
            if (model->data(index, ActiveAudioListModel::NameRole).toString() == name)
                return model->data(index, ActiveAudioListModel::IdRole).toULongLong();
        }
        // Zero can stand for "no row" because the controller numbers its players from 1.
        return 0;
    }

    SfxPlayerControllerImpl* controller_ = nullptr;
};

// An equal request gets its old id back, and a request whose effect is not in the list of its own
// type gets -1. The ids stay without gaps because the failures take no number: 0, 0, 1, 2, then -1
// four times.
TEST_F(SfxManagerOnTheSink, PlayersAreNumberedFromZeroAndReusedForTheSameRequest)
{
    SfxManager manager;
    EXPECT_EQ(manager.GetSfxList().Count(), 3u);
    EXPECT_EQ(manager.GetAmbientList().Count(), 2u);
    // Requests as a caller builds them from the manager's catalogue, with the path
    // that the player's file also gives its request.
    const auto shipped = [&](const std::string& name, const std::string& effect, SfxType type) {
        SfxDto request = Request(name, effect, type);
        // Any type but PRIMARY is looked up in the ambient list. The user-provided beep is not
        // there, so it keeps no path, just like an unknown effect.
        const auto& list = type == SfxType::PRIMARY ? manager.GetSfxList() : manager.GetAmbientList();
        const size_t index = list.Find(effect.c_str());
        // Find() answers with the largest size_t when the id is absent; passing that to GetPath()
        // would throw.
        if (index != std::numeric_limits<size_t>::max())
            request.setEffectPath(list.GetPath(index));
        return request;
    };
    struct Row {
        SfxDto request;
        int id;
    } rows[] = {
        {shipped("one", "beep", SfxType::PRIMARY), 0},
        {shipped("one", "beep", SfxType::PRIMARY), 0},
        {shipped("two", "thunder", SfxType::PRIMARY), 1},
        {shipped("three", "rain", SfxType::AMBIENT), 2},
        {shipped("four", "rain", SfxType::PRIMARY), -1},
        {shipped("five", "beep", SfxType::AMBIENT), -1},
        {shipped("six", "beep", SfxType::USER_PROVIDED), -1},
        {shipped("seven", "nosuch", SfxType::PRIMARY), -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(manager.AddPlayer(row.request), row.id) << row.request.name();
    std::vector<int> ids;
    manager.ForEachPlayer([&](int id) { ids.push_back(id); });
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2})) << "nothing stored for -1";
    EXPECT_EQ(manager.GetSfxDto(1).effectId(), "thunder");
    EXPECT_THROW(manager.GetSfxDto(3), std::out_of_range);
}

TEST_F(SfxManagerOnTheSink, SwitchingTheAmbientEffectStopsTheFirstAndPlaysTheSecond)
{
    // The switch stops the first at once: it fades out over its own fade-out and ends,
    // well before the second's fade-in of a second is through.
    constexpr int kFadeOutMs = 300;
    constexpr int kSwitchFadeMs = 1000;
    SfxManager manager;
    // With -1 repeats the effect never ends by itself, so an end seen later can only come from the
    // switch.
    SfxDto looping = Request("first", "rain", SfxType::AMBIENT, -1);
    looping.setFadeOut(kFadeOutMs);
    const int a = manager.AddPlayer(looping);
    const int b = manager.AddPlayer(Request("second", "room", SfxType::AMBIENT, -1));
    auto model = controller_->getActiveAudioList();

    manager.SetAmbient(a);
    ASSERT_TRUE(WaitFor([&] { return RowId("first") != 0; }));
    const uint64_t first = RowId("first");
    // Heard: its run has started its output and pulls sound.
    int reports = 0;
    // The context object lives on this thread, so reports sent from another thread are queued to
    // its event loop. That lets the callback use a plain int, and the connection ends with the
    // object.
    QObject context;
    QObject::connect(dynamic_cast<vell::audio::SfxPlayerImpl*>(*controller_->GetPlayer(first)),
                     &vell::audio::SfxPlayerImpl::progress, &context, [&] { ++reports; });
    ASSERT_TRUE(WaitFor([&] { return reports > 0; }));
    QElapsedTimer switched;
    switched.start();
    manager.SetAmbient(b);
    // The first loops for ever: only the switch ends it.
    ASSERT_TRUE(WaitFor([&] { return controller_->Done(first); }, 10000));
    // The wait above allows ten seconds so that a late end still shows up here as a measured time.
    // A fade-out of 300 ms fits well below the limit of 1000 ms; an end that waited for the
    // second's fade-in would not.
    EXPECT_LT(switched.elapsed(), kSwitchFadeMs) << "the first ran on after the switch";
    ASSERT_TRUE(WaitFor([&] { return RowId("second") != 0 && !controller_->Done(RowId("second")); }));
    const uint64_t second = RowId("second");

    // After StopAmbient, the same id is still the current one and is not played again.
    manager.StopAmbient();
    // Both conditions are needed, as the row leaves the list only after the run has ended. Going
    // on earlier could mistake the old row for a new play.
    ASSERT_TRUE(WaitFor([&] { return controller_->Done(second) && !model->contains(second); }));
    manager.SetAmbient(b);
    // The condition is never true, so this just turns the event loop for 300 ms and gives an
    // unwanted second play time to appear.
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(controller_->Done(second));
    EXPECT_FALSE(model->contains(second));
}

} // namespace
