/*
 * Tests the repository that reads and edits sound-effect events in the active change log. The
 * fixture copies the demo show, makes its log active and stacks show data, editor and repository
 * on it; a test that alters the log file has to do so before Open. Requests are then saved,
 * updated and deleted through the repository, and the results are read back through it, from the
 * song's log or as saved bytes. Undo goes through the editor that the repository was built on.
 */
#include "DemoShowCopy.h"
#include "TempFolder.h"
#include "sfx/ChangeLogSfxRepository.h"
#include "sfx/SfxManifest.h"

#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/Editor.h"
#include "vell_core/ShowData.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using vell::audio::ChangeLogSfxRepository;
using vell::audio::SfxType;
using vell::audio::sfx::SfxDto;

// Builds the JSON of one event as it stands in a song's log. The effect name serves as both
// effectId and name, and the values that the tests do not vary are fixed.
QJsonObject SfxEvent(const QString& id, const QString& effect, int repeats, int tick)
{
    return QJsonObject{{"code", "Q"},
                       {"start", tick},
                       {"end", 0},
                       {"id", id},
                       {"sfx", QJsonObject{{"effectId", effect},
                                           {"effectIdIndex", 0},
                                           {"name", effect},
                                           {"outputPath", ""},
                                           {"volume", 1},
                                           {"pan", 0.5},
                                           {"reverb", 0},
                                           {"repeats", repeats},
                                           {"fadeInMs", 0},
                                           {"fadeOutMs", 0}}}};
}

// The demo show's change log active, with its editor and a repository over it.
class ChangeLogSfxRepositoryTest : public testing::Test {
protected:
    void Open(const QString& changeLog = DemoShowCopy::kChangeLog)
    {
        // The order matters: the log is made active first, then the editor is built on the show
        // data and the repository on the editor.
        CL::CreateChangeLog(show_.FilePath(changeLog).toStdString());
        showData_ = std::make_unique<vell_midi::ShowData>(show_.FilePath("Demo Show.showdata").toStdString());
        editor_ = std::make_unique<CL::Editor>(*showData_);
        repository_ = std::make_unique<ChangeLogSfxRepository>(*editor_);
    }

    std::string Saved(const std::string& name) const
    {
        CL::ActiveChangeLogExclusive access;
        // Saving a copy keeps the active log out of the save, and the returned bytes let two
        // states be compared exactly.
        CL::ChangeLog copy = access.Get();
        copy.Save(folder_ / name);
        return ReadWholeFile(folder_ / name);
    }

    // Members are destroyed in reverse order, so the repository goes before its editor, the editor
    // before the show data, and the folders with the files last.
    DemoShowCopy show_;
    TempFolder folder_;
    std::unique_ptr<vell_midi::ShowData> showData_;
    std::unique_ptr<CL::Editor> editor_;
    std::unique_ptr<ChangeLogSfxRepository> repository_;
};

TEST_F(ChangeLogSfxRepositoryTest, TheDemoShowNamesTwoShippedEffects)
{
    Open();
    const std::vector<SfxDto> dtos = repository_->Get();
    ASSERT_EQ(dtos.size(), 2u);
    EXPECT_EQ(dtos[0].eventId(), "sfx.1");
    EXPECT_EQ(dtos[0].effectId(), "beep");
    EXPECT_EQ(dtos[0].repeats(), 0);
    EXPECT_EQ(dtos[1].eventId(), "sfx.2");
    EXPECT_EQ(dtos[1].effectId(), "rain");
    EXPECT_EQ(dtos[1].repeats(), -1);
    EXPECT_EQ(dtos[1].fadeIn(), 1000);
    EXPECT_EQ(dtos[1].fadeOut(), 2000);

    // The variable is set only while the manifest is constructed and is removed before the
    // lookups, so it does not carry over into later tests.
    setenv("TESSALY_SFX_DATA", SFX_DATA_FOLDER, 1);
    const vell::sfx::SfxManifest manifest;
    unsetenv("TESSALY_SFX_DATA");
    for (const SfxDto& dto : dtos)
        EXPECT_TRUE(manifest.HasEffectId(dto.effectId())) << dto.effectId();
}

TEST_F(ChangeLogSfxRepositoryTest, ASavedRequestReadsBackAndUndoes)
{
    Open();
    const std::string id = repository_->GenerateEventId();
    testing::internal::CaptureStdout();
    // The fractions 0.75, 0.25 and 0.125 are exact in binary, so they can be compared with
    // EXPECT_EQ after the round trip.
    repository_->Save(SfxDto::builder()
                          .name("Bell")
                          .outputPath("main")
                          .effectId("thunder")
                          .effectPath("elsewhere.wav")
                          .effectIdIndex(4)
                          .type(SfxType::USER_PROVIDED)
                          .eventId(id)
                          .volume(0.75f)
                          .pan(0.25f)
                          .reverb(0.125f)
                          .fadeIn(10)
                          .fadeOut(20)
                          .repeats(3)
                          .build());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "event id " + id + "\n");

    const std::optional<SfxDto> read = repository_->GetById(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->eventId(), id);
    EXPECT_EQ(read->effectId(), "thunder");
    EXPECT_EQ(read->name(), "Bell");
    EXPECT_EQ(read->volume(), 0.75f);
    EXPECT_EQ(read->pan(), 0.25f);
    EXPECT_EQ(read->reverb(), 0.125f);
    EXPECT_EQ(read->fadeIn(), 10);
    EXPECT_EQ(read->fadeOut(), 20);
    EXPECT_EQ(read->repeats(), 3);
    // Not everything given to Save comes back. The path is derived from the effect id,
    // "elsewhere.wav" becoming "thunder.sfx", while type, output path and index return as PRIMARY,
    // "" and 0 instead of USER_PROVIDED, "main" and 4.
    EXPECT_EQ(read->effectPath(), "thunder.sfx");
    EXPECT_EQ(read->type(), SfxType::PRIMARY);
    EXPECT_EQ(read->outputPath(), "");
    EXPECT_EQ(read->effectIdIndex(), 0);
    EXPECT_TRUE(read->activeIntervals().empty());

    // A single undo must remove the whole saved event and leave the show's own two.
    editor_->Undo();
    EXPECT_FALSE(repository_->GetById(id));
    EXPECT_EQ(repository_->Get().size(), 2u);
}

TEST_F(ChangeLogSfxRepositoryTest, EventIds)
{
    Open();
    // Previewing does not use up an id. With sfx.1 and sfx.2 in the show the preview is sfx.3, the
    // first generated id is that same one, and after two generated ids the preview has moved on to
    // sfx.5.
    const std::string preview = repository_->PreviewEventId();
    EXPECT_EQ(preview, "sfx.3");
    const std::string first = repository_->GenerateEventId();
    const std::string second = repository_->GenerateEventId();
    EXPECT_EQ(first, preview);
    EXPECT_NE(first, second);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(second.rfind("sfx.", 0), 0u);
    EXPECT_EQ(repository_->PreviewEventId(), "sfx.5");
}

TEST_F(ChangeLogSfxRepositoryTest, IdsMustBeText)
{
    Open();
    // A string literal is stored in std::any as a const char*, not as a std::string, so callers
    // have to wrap ids explicitly. GetById and Delete answer with their own invalid_argument text.
    struct Row {
        const char* expected;
        std::function<void()> call;
    } rows[] = {
        {"ChangeLogSfxRepository::GetById requires a std::string for the event id",
         [this] { repository_->GetById("sfx.1"); }},
        {"ChangeLogSfxRepository::Delete requires a std::string for the event id",
         [this] { repository_->Delete("sfx.1"); }},
    };
    for (const Row& row : rows) {
        try {
            row.call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), row.expected);
        }
    }
    // Update differs from the other two: the failed cast itself comes out, and bad_any_cast is not
    // an invalid_argument, so it cannot share the table.
    EXPECT_THROW(repository_->Update("sfx.1", SfxDto::builder().build()), std::bad_any_cast);
    EXPECT_EQ(repository_->Get().size(), 2u);
}

TEST_F(ChangeLogSfxRepositoryTest, TheFirstEventOfAnIdIsTheOneChanged)
{
    // The file is edited before Open, because Open is what loads it.
    show_.EditChangeLog([](QJsonObject& log) {
        // A song's events never share an id (its log would be refused); two songs' may.
        DemoShowCopy::AddEvents(log, "1", QJsonArray{SfxEvent("twice", "beep", 1, 0)});
        DemoShowCopy::AddEvents(log, "2", QJsonArray{SfxEvent("twice", "click", 2, 960)});
    });
    Open();
    repository_->Update(std::string("twice"), SfxDto::builder().effectId("thunder").name("T").repeats(5).build());
    // Reads the repository anew at each call and gives "effect/repeats" for the events with the
    // shared id, in the order Get returns them.
    auto twice = [this] {
        std::vector<std::string> effects;
        for (const SfxDto& dto : repository_->Get()) {
            if (dto.eventId() == "twice")
                effects.push_back(dto.effectId() + "/" + std::to_string(dto.repeats()));
        }
        return effects;
    };
    // Only the first match changes: beep/1 becomes thunder/5 and click/2 stays. Deleting the same
    // id then removes thunder/5, which leaves song 2's event as the first match for a later call.
    EXPECT_EQ(twice(), (std::vector<std::string>{"thunder/5", "click/2"}));
    repository_->Delete(std::string("twice"));
    EXPECT_EQ(twice(), (std::vector<std::string>{"click/2"}));
}

TEST_F(ChangeLogSfxRepositoryTest, AnUpdateKeepsTheEventsCodeAndId)
{
    Open();
    editor_->SelectSongLogForEditing("2");
    testing::internal::CaptureStdout();
    // The request carries the id "other", and that is what gets printed, but the event is found by
    // the first argument and keeps sfx.2 and its ambient code. Only the effect's properties are
    // replaced.
    repository_->Update(std::string("sfx.2"), SfxDto::builder().eventId("other").effectId("room").repeats(2).build());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "event id other\n");
    CL::ActiveChangeLogExclusive access;
    const auto& sfxs = access.Get().GetSongLog("2").GetSfxs();
    ASSERT_EQ(sfxs.size(), 1u);
    EXPECT_EQ(sfxs.front().code(), CL::Sfx::kAmbientCode);
    EXPECT_EQ(sfxs.front().EventId(), "sfx.2");
    EXPECT_EQ(sfxs.front().sfx_properties().effectId(), "room");
}

TEST_F(ChangeLogSfxRepositoryTest, DeletingAnUnknownIdChangesNothing)
{
    Open();
    const std::string before = Saved("before.logdata");
    // With an unknown id neither call throws or adds an event. The saved bytes stay equal and no
    // undo step appears, so the user never gets an undo that does nothing.
    repository_->Delete(std::string("sfx.99"));
    repository_->Update(std::string("sfx.99"), SfxDto::builder().build());
    EXPECT_EQ(Saved("after.logdata"), before);
    EXPECT_FALSE(editor_->CanUndo());
}

} // namespace
