// The mixer's list models: the string-value choice list, the instrument catalogues and
// the section and track models with their request signals.
#include "musical_ui/controllers/GeneralMidiMaps.h"
#include "musical_ui/controllers/MixerModel.h"
#include "musical_ui/controllers/MixerSectionItem.h"
#include "musical_ui/controllers/MixerTracksModel.h"
#include "musical_ui/controllers/StringValueListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <set>

using vell::qt::MixerModel;
using vell::qt::MixerSectionItem;
using vell::qt::MixerTrackItem;
using vell::qt::MixerTracksModel;

namespace {

// The models with an index of any row, also one outside the list.
template <typename Model>
class Indexable : public Model {
public:
    using Model::createIndex;
};

// Builds a track with just its id and mute flag set; the other fields keep their defaults. The
// caller owns the item until AddTrack takes the pointer over.
std::unique_ptr<MixerTrackItem> Track(int id, bool muted = false)
{
    auto item = std::make_unique<MixerTrackItem>();
    item->trackId = id;
    item->isMuted = muted;
    return item;
}

} // namespace

// Each slot builds its own models, so no state passes between tests and they can run in any order.
// Roles are written as plain numbers, which pins their values: renumbering a role fails here even
// if C++ callers would still compile.
class MixerModelsTest : public QObject {
    Q_OBJECT

private slots:
    void stringValueListAnswersItsRoles()
    {
        // The Indexable wrapper is needed for the check one row past the end, because index()
        // itself hands back an invalid index for such a row and data() would never see the number.
        Indexable<StringValueListModel> model;
        // The tester watches the model's signals and checks its structure after each change,
        // reporting a breach as a test failure. It must be attached before the first AddItem to
        // see the insertions.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.AddItem({QStringLiteral("Piano"), 0});
        model.AddItem({QStringLiteral("Banjo"), 105});
        model.AddItem({QStringLiteral("Accordion"), 21});

        QCOMPARE(inserted.size(), 3);
        // rowsInserted carries parent, first row and last row. The second insertion has first row
        // 1, so items are appended and not put in front.
        QCOMPARE(inserted.at(1).at(1).toInt(), 1);
        QCOMPARE(model.data(model.index(0), 257).toInt(), 0);
        // The type is checked as well, because toInt() gives 0 for an invalid variant too, and the
        // value expected on the line before is 0.
        QCOMPARE(model.data(model.index(0), 257).typeId(), QMetaType::Int);
        QCOMPARE(model.data(model.index(0), 258).toString(), QStringLiteral("Piano"));
        QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("Piano"));
        QVERIFY(!model.data(model.index(0), 259).isValid());
        QVERIFY(!model.data(model.createIndex(model.rowCount(), 0), 257).isValid());
        // The list is read-only, even through its value role.
        QVERIFY(!model.setData(model.index(0), 3, 257));
        // Insertion order, not sorted.
        QCOMPARE(model.data(model.index(1), 258).toString(), QStringLiteral("Banjo"));
        QCOMPARE(model.data(model.index(2), 258).toString(), QStringLiteral("Accordion"));
        // The whole table is compared, so an added role fails as well as a renamed one. QML
        // delegates reach the values by these names.
        const QHash<int, QByteArray> names{{257, "value"}, {258, "displayname"}};
        QCOMPARE(model.roleNames(), names);
    }

    void melodicListCoversEveryProgramInNameOrder()
    {
        const QMap<QString, int> map = MakeGeneralMidiMap();
        QCOMPARE(map.size(), 128);
        // The set drops duplicates. 128 distinct values with 0 as the lowest and 127 as the
        // highest leave no gap, so each program number occurs exactly once.
        std::set<int> values;
        for (const int value : map)
            values.insert(value);
        QCOMPARE(values.size(), size_t{128});
        QCOMPARE(*values.begin(), 0);
        QCOMPARE(*values.rbegin(), 127);

        const QStringList keys = map.keys();
        QCOMPARE(keys.mid(0, 3), (QStringList{"Accordion", "Acoustic Bass", "Acoustic Grand Piano"}));
        QCOMPARE(map.value("Accordion"), 21);
        QCOMPARE(map.value("Acoustic Bass"), 32);
        QCOMPARE(map.value("Acoustic Grand Piano"), 0);
        QCOMPARE(keys.last(), QStringLiteral("Xylophone"));
        QCOMPARE(map.value("Xylophone"), 13);
        // QMap sorts by QString's operator<, which compares character codes: the capital X of "FX"
        // comes before the small i of "Fiddle". A sort that ignores case would swap the two.
        QVERIFY(keys.indexOf("FX 1 (Rain)") < keys.indexOf("Fiddle"));
        QCOMPARE(map.value("Honky Tonk Piano"), 3);
        QCOMPARE(map.value("Gunshot"), 127);
        QCOMPARE(map.value("Lead 8 (Bass + Lead)"), 87);
    }

    void drumKitsInNameOrder()
    {
        const QMap<QString, int> map = MakeDrumKitMap();
        // Digits sort before letters, so "808/909 Drums" leads, and a name that is the start of
        // another, such as "Standard Drums", comes before the longer one.
        const QStringList expected{"808/909 Drums",         "Brush Drums", "Dance Drums", "Electronic Drums",
                                   "Jazz Drums",            "Orchestral Percussion",      "Power Drums",
                                   "Room Drums",            "SFX Kit",     "Standard Drums",
                                   "Standard Drums 2"};
        QCOMPARE(map.keys(), expected);
        // values() follows the order of the keys, so each number belongs to the name at the same
        // place above: 25 to "808/909 Drums", 0 to "Standard Drums" and 1 to "Standard Drums 2".
        const QList<int> programs{25, 40, 26, 24, 32, 48, 16, 8, 56, 0, 1};
        QCOMPARE(map.values(), programs);
    }

    // Qt Test calls this first and then runs the slot of the same name once per row. The model
    // there holds one track, so rows 1 and -1 lie just outside it on either side, while the first
    // two cases use a valid row with a role that cannot be written.
    void tracksModelRefusesWithoutSignals_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::newRow("instrumentModel") << 0 << 265;
        QTest::newRow("unknown role") << 0 << 266;
        QTest::newRow("row beyond the count") << 1 << 257;
        QTest::newRow("negative row") << -1 << 257;
    }

    void tracksModelRefusesWithoutSignals()
    {
        QFETCH(int, row);
        QFETCH(int, role);
        Indexable<MixerTracksModel> model;
        model.AddTrack(Track(3));
        // The spies start after AddTrack, so they count only what the refused write causes.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy muted(&model, &MixerTracksModel::muteTrackRequested);
        QVERIFY(!model.setData(model.createIndex(row, 0), true, role));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(muted.size(), 0);
        // Reading is refused like writing, except for role 265, which is exempt here because it
        // may be readable although it cannot be written.
        QVERIFY(!model.data(model.createIndex(row, 0), role).isValid() || role == 265);
    }

    // A write must do two things: change what the model answers and ask for the change through the
    // signal that belongs to the role. The signals name the track by its id, here 7, and not by
    // its row, 0.
    void tracksModelTurnsWritesIntoRequests()
    {
        MixerTracksModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.AddTrack(Track(7));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy muted(&model, &MixerTracksModel::muteTrackRequested);
        QSignalSpy volume(&model, &MixerTracksModel::volumeTrackRequested);
        QSignalSpy pan(&model, &MixerTracksModel::panTrackRequested);
        QSignalSpy instrument(&model, &MixerTracksModel::instrumentTrackRequested);
        QSignalSpy solo(&model, &MixerTracksModel::soloTrackRequested);

        QVERIFY(model.setData(model.index(0), true, 257));
        QCOMPARE(muted.size(), 1);
        QCOMPARE(muted.at(0).at(0).toInt(), 7);
        QCOMPARE(muted.at(0).at(1).toBool(), true);
        // One write announces itself twice, first with an empty role list, which in Qt means that
        // any role may have changed, and then with the written role alone.
        QCOMPARE(changed.size(), 2);
        QVERIFY(changed.at(0).at(2).value<QList<int>>().isEmpty());
        QCOMPARE(changed.at(1).at(2).value<QList<int>>(), QList<int>{257});
        QCOMPARE(model.data(model.index(0), 257).toBool(), true);

        QVERIFY(model.setData(model.index(0), 1.0, 259));
        QCOMPARE(volume.at(0).at(1).toDouble(), 1.0);
        // The signal does not carry the written number unchanged. 1.0 stays 1.0, but 0.04076220398
        // arrives as about 0.0001, so the conversion is a curve and not a plain factor.
        QVERIFY(model.setData(model.index(0), 0.04076220398, 259));
        QVERIFY(qAbs(volume.at(1).at(1).toDouble() - 0.0001) < 1e-7);

        QVERIFY(model.setData(model.index(0), -0.5, 260));
        QCOMPARE(pan.at(0).at(1).toDouble(), -0.5);
        QVERIFY(model.setData(model.index(0), 24, 263));
        QCOMPARE(instrument.at(0).at(1).toInt(), 24);
        QVERIFY(model.setData(model.index(0), true, 258));
        QCOMPARE(solo.at(0).at(1).toBool(), true);
        QVERIFY(model.setData(model.index(0), "Harp", 264));
        QCOMPARE(model.data(model.index(0), 264).toString(), QStringLiteral("Harp"));
        // One mute, one solo, two volumes, one pan and one instrument make 6. The write of "Harp"
        // therefore sends none of these requests, and no other write sends one too many.
        QCOMPARE(muted.size() + solo.size() + volume.size() + pan.size() + instrument.size(), 6);
    }

    void sectionFlagsAndLookups()
    {
        // With no tracks, both "all" questions are answered with true, as no track contradicts
        // them.
        MixerSectionItem empty(nullptr, "Vocal Parts", "tip");
        QVERIFY(empty.AllTracksMuted());
        QVERIFY(empty.AllTracksSoloed());
        QCOMPARE(empty.TrackCount(), 0);

        auto* section = new MixerSectionItem(nullptr, "Instruments", "");
        section->GetTracksModel()->AddTrack(Track(1, true));
        section->GetTracksModel()->AddTrack(Track(9, false));
        QVERIFY(!section->AllTracksMuted());
        // TrackAt gives a reference to the stored item, and the section's answer follows the
        // changed field without being told of it.
        section->GetTracksModel()->TrackAt(1).isMuted = true;
        QVERIFY(section->AllTracksMuted());
        QVERIFY(section->ContainsTrack(9));

        MixerModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The section was made without a parent. From here the model owns it and deletes it with
        // itself.
        section->setParent(&model);
        model.AddSection(section);
        // The lookup answers with the section's row, and with -1 when no section holds the track.
        QCOMPARE(model.FindSectionOfTrack(9), 0);
        QCOMPARE(model.FindSectionOfTrack(4), -1);
        QCOMPARE(model.data(model.index(0), 257).toString(), QStringLiteral("Instruments"));
        // Role 260 hands out the section's own tracks model, compared here by address, so QML
        // works on the same tracks as the C++ side.
        QCOMPARE(model.data(model.index(0), 260).value<QObject*>(), section->GetTracksModel());
    }

    void mixerModelRequestsAndRefusals()
    {
        Indexable<MixerModel> model;
        auto* section = new MixerSectionItem(&model, "Instruments", "");
        model.AddSection(section);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy mute(&model, &MixerModel::muteSectionRequested);
        QSignalSpy solo(&model, &MixerModel::soloSectionRequested);

        for (const int role : {260, 261, 262})
            QVERIFY(!model.setData(model.index(0), true, role));
        // The model has one section, so row 1 is the first row outside it, tried with a role that
        // is writable on row 0.
        QVERIFY(!model.setData(model.createIndex(1, 0), true, 258));
        QCOMPARE(changed.size(), 0);

        QVERIFY(model.setData(model.index(0), true, 258));
        QVERIFY(model.setData(model.index(0), true, 259));
        QCOMPARE(mute.size(), 1);
        // A section request carries the row of the section, unlike a track request, which carries
        // the track's id.
        QCOMPARE(mute.at(0).at(0).toInt(), 0);
        QCOMPARE(solo.size(), 1);
        QVERIFY(section->GetIsMuted());
        QVERIFY(section->GetIsSolo());
        // Two writes give two dataChanged signals, one each with the written role. The tracks
        // model sends two per write.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{258});
    }
};

// The models need no window, so the tests run with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(MixerModelsTest)
#include "MixerModelsTest.moc"
