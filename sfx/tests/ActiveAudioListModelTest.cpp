/*
 * Checks how the list of playing effects keeps its rows: adding, playing, pinning, suspending,
 * inserting and removing them, and the texts and role names it gives a view. One fixture holds the
 * model, and one test runs a table of named lambdas against it in order. Between entries the loop
 * empties the model, so each lambda starts without rows and adds its own. A consistency tester
 * watches the model throughout. A separate test reads the meta-object and role names.
 */
#include "sfx/ActiveAudioListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

using vell::sfx::ActiveAudioListModel;

class ActiveAudioListModelTest : public testing::Test {
protected:
    void Add(quint64 id, const QString& name)
    {
        // A failed ASSERT leaves only this helper; the calling case goes on.
        ASSERT_TRUE(model_.addOrPlayTrack(id, name, "/x/" + name + ".sfx", 1.0, 2.5, 0.5, true, false));
    }
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < model_.rowCount(); ++row)
            names << model_.data(model_.index(row), ActiveAudioListModel::NameRole).toString();
        return names;
    }

    ActiveAudioListModel model_;
    // Declared after model_ because it takes its address: members are built in this order and
    // destroyed in reverse. Fatal ends the test process at the first inconsistency it finds.
    QAbstractItemModelTester tester_{&model_, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ActiveAudioListModelTest, EdgeCases)
{
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a new id appends a row, a known one only plays",
         [this] {
             Add(1, "Beep");
             EXPECT_EQ(model_.rowCount(), 1);
             model_.setData(quint64(1), 0.75, ActiveAudioListModel::ProgressRole);
             model_.setData(model_.index(0), false, ActiveAudioListModel::IsPlayingRole);
             // Id 1 exists, so the other values are ignored: progress stays 0.75 rather than 0,
             // the name stays Beep and the row stays unpinned, while the playing flag cleared
             // above turns true again.
             EXPECT_TRUE(model_.addOrPlayTrack(1, "Other", "/other", 0.1, 9, 0, true, true));
             EXPECT_EQ(model_.rowCount(), 1);
             EXPECT_TRUE(model_.isPlaying(1));
             EXPECT_EQ(model_.progress(1), 0.75);
             EXPECT_EQ(Names(), QStringList{"Beep"});
             EXPECT_FALSE(model_.data(model_.index(0), ActiveAudioListModel::IsPinnedRole).toBool());
         }},
        {"the same value twice changes once",
         [this] {
             Add(1, "Beep");
             QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
             EXPECT_TRUE(model_.setData(model_.index(0), 0.25, ActiveAudioListModel::VolumeRole));
             EXPECT_FALSE(model_.setData(model_.index(0), 0.25, ActiveAudioListModel::VolumeRole));
             EXPECT_EQ(changed.count(), 1);
         }},
        {"the id role changes the id only",
         [this] {
             Add(1, "Beep");
             EXPECT_TRUE(model_.setData(model_.index(0), 9, ActiveAudioListModel::IdRole));
             EXPECT_TRUE(model_.contains(9));
             EXPECT_FALSE(model_.contains(1));
             EXPECT_EQ(Names(), QStringList{"Beep"});
         }},
        {"the pin is relayed with the row's id",
         [this] {
             Add(4, "Beep");
             QSignalSpy pinned(&model_, &ActiveAudioListModel::isPinnedChanged);
             EXPECT_TRUE(model_.setData(model_.index(0), true, ActiveAudioListModel::IsPinnedRole));
             ASSERT_EQ(pinned.count(), 1);
             EXPECT_EQ(pinned.front(), (QVariantList{quint64(4), true}));
         }},
        {"pinned and suspended rows stay",
         [this] {
             Add(1, "Beep");
             Add(2, "Rain");
             model_.setData(quint64(1), true, ActiveAudioListModel::IsPinnedRole);
             EXPECT_FALSE(model_.removeTrack(quint64(1)));
             // Row 0 is pinned, and that refuses the whole range: the unpinned row 1 survives too,
             // or removing id 2 below could not succeed.
             EXPECT_FALSE(model_.removeRows(0, 2));
             EXPECT_TRUE(model_.suspendRemoval(2));
             // Suspensions do not add up: a second one is refused, and a single resume lifts the
             // hold.
             EXPECT_FALSE(model_.suspendRemoval(2));
             EXPECT_FALSE(model_.removeTrack(quint64(2)));
             EXPECT_TRUE(model_.resumeRemoval(2));
             EXPECT_FALSE(model_.resumeRemoval(2));
             EXPECT_TRUE(model_.removeTrack(quint64(2)));
             EXPECT_FALSE(model_.removeTrack(quint64(7)));
             EXPECT_EQ(Names(), QStringList{"Beep"});
         }},
        {"rows inserted inside",
         [this] {
             Add(1, "A");
             Add(2, "B");
             Add(3, "C");
             EXPECT_TRUE(model_.insertRows(1, 2));
             EXPECT_EQ(Names(), (QStringList{"A", "", "", "B", "C"}));
             // With five rows, position 5 would append and 6 lies past the end; a count of 0 is
             // refused as well.
             EXPECT_FALSE(model_.insertRows(6, 1));
             EXPECT_FALSE(model_.insertRows(0, 0));
         }},
        {"the display text",
         [this] {
             Add(7, "Rain");
             EXPECT_EQ(model_.data(model_.index(0), Qt::DisplayRole).toString(),
                       R"({"id": 7, "name": "Rain", "path": "/x/Rain.sfx", "volume": 1, "duration": 2.5, )"
                       R"("progress": 0.5, "isPlaying": 1, "isPinned": 0})");
             EXPECT_FALSE(model_.data(model_.index(3), Qt::DisplayRole).isValid());
         }},
        {"the header",
         [this] {
             EXPECT_EQ(model_.headerData(3, Qt::Vertical).toString(), "Active Audio Tracks");
             // Writing the text the header already has changes nothing and returns false. The new
             // text below stays in the shared model, since the loop resets rows only.
             EXPECT_FALSE(model_.setHeaderData(0, Qt::Horizontal, "Active Audio Tracks"));
             EXPECT_TRUE(model_.setHeaderData(0, Qt::Horizontal, "Playing"));
             EXPECT_EQ(model_.headerData(0, Qt::Horizontal).toString(), "Playing");
         }},
    };
    for (const auto& [name, check] : cases) {
        SCOPED_TRACE(name);
        model_.removeRows(0, model_.rowCount());
        // The removal above refuses when a case left a pinned or suspended row, so each remaining
        // row is unpinned and released here before the second try.
        for (int row = model_.rowCount() - 1; row >= 0; --row) {
            model_.setData(model_.index(row), false, ActiveAudioListModel::IsPinnedRole);
            model_.resumeRemoval(model_.data(model_.index(row), ActiveAudioListModel::IdRole).toULongLong());
        }
        model_.removeRows(0, model_.rowCount());
        ASSERT_EQ(model_.rowCount(), 0);
        check();
    }
}

// The list view reads the rows by these role names; the meta-object carries the class
// information of a QML element.
TEST(ActiveAudioListModel, IsAQmlElementWithNamedRoles)
{
    const QMetaObject& meta = ActiveAudioListModel::staticMetaObject;
    const int info = meta.indexOfClassInfo("QML.Element");
    // A missing entry gives -1, and the test must stop before using that as an index.
    ASSERT_GE(info, 0);
    EXPECT_STREQ(meta.classInfo(info).value(), "auto");
    ActiveAudioListModel model;
    // Qt::UserRole is 256, so 257 is the first custom role and 264 the eighth; reordering the
    // roles fails here.
    EXPECT_EQ(model.roleNames().value(257), "id");
    EXPECT_EQ(model.roleNames().value(264), "isPinned");
}

} // namespace
