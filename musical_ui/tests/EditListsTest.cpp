// The rows of the marker list and the event list: their records, texts and models.
#include "DemoShowCopy.h"
#include "StreamCapture.h"

#include "harness/HeadlessInterface.h"
#include "musical_ui/ShowManager.h"
#include "controllers/editing/EditModel.h"
#include "controllers/lists/EventInfoItem.h"
#include "controllers/lists/EventListModel.h"
#include "controllers/lists/MarkerInfoItem.h"
#include "controllers/lists/MarkerListModel.h"

#include "vell_core/Caesura.h"
#include "vell_core/Click.h"
#include "vell_core/Cut.h"
#include "vell_core/Fermata.h"
#include "vell_core/Marker.h"
#include "vell_core/Osc.h"
#include "vell_core/Repeat.h"
#include "vell_core/Sfx.h"
#include "vell_core/TempoScale.h"
#include "vell_core/Transpose.h"
#include "vell_core/Vamp.h"

#include <QAbstractItemModelTester>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <memory>
#include <sstream>

using vell::qt::EventInfoItem;
using vell::qt::EventListModel;
using vell::qt::MarkerInfoItem;
using vell::qt::MarkerListModel;

// Lets a shared pointer to an event travel inside a QVariant, which the event column of
// eventItemsShowTheirValues_data and its QFETCH depend on.
Q_DECLARE_METATYPE(std::shared_ptr<cmn::VellEvent>)

namespace {

// Builds marker items in the given order, each named after its place: ticks 0, 480, 480 give M0,
// M1 and M2. The size is read before the push, so counting starts at 0 and markers sharing a tick
// still have different names.
std::vector<MarkerInfoItem> Markers(const std::vector<uint32_t>& ticks)
{
    std::vector<MarkerInfoItem> items;
    for (const uint32_t tick : ticks)
        items.push_back({"M" + std::to_string(items.size()), "loc", tick});
    return items;
}

// Reads a cell through the model's public interface as text. An invalid variant also becomes an
// empty string here, so tests that must tell "no data" from "empty text" ask isValid() themselves.
QString Data(const QAbstractListModel& model, int row, int role)
{
    return model.data(model.index(row), role).toString();
}

CL::SfxProperties SfxNamed(const std::string& name)
{
    CL::SfxProperties properties;
    properties.setName(name);
    return properties;
}

} // namespace

// Each test makes its own model or items, so the tests can run alone or in any order; the metatype
// registrations in initTestCase are the one thing they share. Methods ending in _data supply the
// rows for the test of the same name.
class EditListsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<MarkerInfoItem>("MarkerInfoItem");
        qRegisterMetaType<EventInfoItem>("EventInfoItem");
    }

    void thePassedMarkerIsTheLastAtOrBeforeTheTick_data()
    {
        QTest::addColumn<std::vector<uint32_t>>("ticks");
        QTest::addColumn<uint32_t>("tick");
        QTest::addColumn<int>("row");
        // Two markers share tick 480, in rows 1 and 2, so the rows below can show how a tie is
        // settled: tick 480 and tick 959 both give row 2.
        const std::vector<uint32_t> shared{0, 480, 480, 960};
        QTest::newRow("479") << shared << 479u << 0;
        QTest::newRow("480: the later of two") << shared << 480u << 2;
        QTest::newRow("959") << shared << 959u << 2;
        QTest::newRow("960") << shared << 960u << 3;
        QTest::newRow("5000") << shared << 5000u << 3;
        // -1 stands for "no marker passed yet", both when the tick lies before the first marker
        // and when the list is empty.
        QTest::newRow("before the first") << std::vector<uint32_t>{100, 200} << 50u << -1;
        QTest::newRow("empty") << std::vector<uint32_t>{} << 0u << -1;
    }
    void thePassedMarkerIsTheLastAtOrBeforeTheTick()
    {
        QFETCH(std::vector<uint32_t>, ticks);
        QFETCH(uint32_t, tick);
        QFETCH(int, row);
        MarkerListModel model;
        // Made before the reset, so that it watches the model's signals and indexes during the
        // change and reports a broken model contract as a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.Reset(Markers(ticks));
        QCOMPARE(model.PassedIndexAt(tick), row);
    }

    void markersAreSortedStablyAndFoundByNameAndTick()
    {
        MarkerListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &MarkerListModel::modelReset);
        // Given out of order on purpose. Sorting by tick yields 0, 480, 480, 480, 960; the three
        // at 480 keep their given order, "Same" at 1|1, then Twin a, then Twin b. An unstable sort
        // could swap them.
        model.Reset({{"Late", "9|1", 960}, {"Same", "1|1", 480}, {"Same", "5|1", 0}, {"Twin", "a", 480},
                     {"Twin", "b", 480}});
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 5);
        const QStringList names{"Same", "Same", "Twin", "Twin", "Late"};
        const QStringList locations{"5|1", "1|1", "a", "b", "9|1"};
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(Data(model, row, 257), names[row]);
            QCOMPARE(Data(model, row, 258), locations[row]);
        }
        // The lookup compares name and tick and ignores the location: the row found holds "1|1"
        // although the key's location is empty. Of the two Twins at 480 the first, row 2, is
        // returned.
        QCOMPARE(model.IndexOf({"Same", "", 480}), 1);
        QCOMPARE(model.IndexOf({"Same", "", 0}), 0);
        QCOMPARE(model.IndexOf({"Twin", "other", 480}), 2);
        // Name and tick must match in one and the same row: "Same" exists and 960 exists, but not
        // together. The name is also compared with regard to case.
        QCOMPARE(model.IndexOf({"Same", "", 960}), -1);
        QCOMPARE(model.IndexOf({"same", "", 480}), -1);
        QCOMPARE(model.ItemAt(4).location, std::string("9|1"));
        // A row past either end gives a default item, with an empty name and tick 0, so callers
        // need no range check before asking.
        QCOMPARE(model.ItemAt(5).name, std::string());
        QCOMPARE(model.ItemAt(-1).tick, 0u);

        const QHash<int, QByteArray> roles{{257, "name"}, {258, "location"}};
        QCOMPARE(model.roleNames(), roles);
        QVERIFY(!model.data(model.index(0), 259).isValid());
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());

        model.Reset({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.IndexOf({"Late", "", 960}), -1);
    }

    void aMarkerItemHasTheMarkersNameAndTickOnly()
    {
        // The location stays empty because a marker carries a tick and no bar text; whoever shows
        // the item has to fill it in. The marker's id isn't carried over either.
        const MarkerInfoItem item = vell::qt::MakeMarkerInfoItem(CL::Marker(9600, "Letter A", "id"));
        QCOMPARE(item.name, std::string("Letter A"));
        QCOMPARE(item.location, std::string());
        QCOMPARE(item.tick, 9600u);
    }

    void eventItemsShowTheirValues_data()
    {
        QTest::addColumn<std::shared_ptr<cmn::VellEvent>>("event");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasEnd");
        // Takes ownership of the raw event: the shared pointer stored in the test table keeps it
        // alive until the row has run.
        const auto row = [](const char* name, cmn::VellEvent* event, const QString& text, bool hasEnd) {
            QTest::newRow(name) << std::shared_ptr<cmn::VellEvent>(event) << text << hasEnd;
        };
        // A count of 0 means endless and is shown as the infinity sign, not as "0x".
        row("vamp 0", new CL::Vamp(10, 20, 0), QStringLiteral("\u221E"), true);
        row("vamp 3", new CL::Vamp(10, 20, 3), "3x", true);
        row("repeat 2", new CL::Repeat(10, 20, 2), "2x", true);
        row("transpose 0", new CL::Transpose(10, 20, 0), "+0", true);
        row("transpose 2", new CL::Transpose(10, 20, 2), "+2", true);
        row("transpose -3", new CL::Transpose(10, 20, -3), "-3", true);
        // The scale is shown as a percentage rounded to the nearest whole number: 1.125 gives
        // 112.5 and so 113%, 0.975 gives 97.5 and so 98%. Cutting the fraction off would show 112%
        // and 97%.
        row("tempo 1.125", new CL::TempoScale(10, 20, 1.125f), "113%", true);
        row("tempo 0.975", new CL::TempoScale(10, 20, 0.975f), "98%", true);
        row("tempo 0.95", new CL::TempoScale(10, 20, 0.95f), "95%", true);
        row("caesura 0", new CL::Caesura(10, 0), "", false);
        row("caesura 1", new CL::Caesura(10, 1), "T|Y Only", false);
        row("caesura 2", new CL::Caesura(10, 2), "P|M Only", false);
        // These three cover a range but have no text, not even the click with its value of 8.
        row("cut", new CL::Cut(10, 20), "", true);
        row("skip", new CL::Fermata(10, 20), "", true);
        row("click", new CL::Click(10, 20, 8), "", true);
        row("osc", new CL::Osc(10, CL::OscProperties("/vell/volume 0.5", "lx")), "Volume Change", false);
        row("sfx", new CL::Sfx(10, "id", SfxNamed("Thunder")), "Thunder", false);
    }
    void eventItemsShowTheirValues()
    {
        QFETCH(std::shared_ptr<cmn::VellEvent>, event);
        QFETCH(QString, text);
        QFETCH(bool, hasEnd);
        const EventInfoItem item = vell::qt::MakeEventInfoItem(*event);
        QCOMPARE(item.text, text);
        QCOMPARE(item.hasEnd, hasEnd);
        // Start, end and code are taken over as the event reports them, also for events without an
        // end, so hasEnd alone tells whether endTick means anything.
        QCOMPARE(item.startTick, event->start());
        QCOMPARE(item.endTick, event->end());
        QCOMPARE(item.code, event->code());
    }

    void oscMessagesAreShortened_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // Play and stop turn into a symbol and the sound's name. The action is matched without
        // regard to case, as STOP shows, while the address before it is case-sensitive, as the
        // "upper case" row shows.
        QTest::newRow("play") << "/vell/sfx/thunder/play" << QStringLiteral("\u25B6 thunder") << "";
        QTest::newRow("stop") << "/vell/sfx/thunder/STOP" << QStringLiteral("\u23F9 thunder") << "";
        // The arguments -6 and 2 are dropped from the text. An action without wording of its own,
        // such as pause below, is capitalised and put before the name.
        QTest::newRow("fade") << "/vell/sfx/rain/fadeto -6 2"
                              << "Fade rain"
                              << "";
        QTest::newRow("other") << "/vell/sfx/rain/pause"
                               << "Pause rain"
                               << "";
        // With no slash after the sound's name there is no action to read, so the message comes
        // back whole and a line goes to std::cerr.
        QTest::newRow("no slash") << "/vell/sfx/noslash"
                                  << "/vell/sfx/noslash"
                                  << "Invalid format: Unable to find the ending '/'\n";
        QTest::newRow("volume") << "  /vell/volume 0.5  "
                                << "Volume Change"
                                << "";
        QTest::newRow("fade to") << "/vell/fadeto -10 3"
                                 << "Fade To..."
                                 << "";
        QTest::newRow("upper case") << "/VELL/SFX/a/play"
                                    << "/VELL/SFX/a/play"
                                    << "";
        QTest::newRow("other address") << "/cue/1/go"
                                       << "/cue/1/go"
                                       << "";
    }
    void oscMessagesAreShortened()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(QString, error);
        // Has to exist before the call, since it gathers what the call writes to std::cerr. Rows
        // with an empty error check that nothing is written.
        Capture errors(std::cerr);
        QCOMPARE(vell::qt::OscAddressDisplayText(message.toStdString()), text);
        QCOMPARE(QString::fromStdString(errors.Text()), error);
    }

    void eventItemsAreEqualInAllFiveFields()
    {
        const EventInfoItem item{10, 20, '@', "3x", true};
        QCOMPARE(QVariant::fromValue(item), QVariant::fromValue(EventInfoItem{10, 20, '@', "3x", true}));
        // Each of these differs from the item in one field alone, so a field left out of the
        // comparison fails in its own round. "3X" shows that the text is compared with case.
        for (const EventInfoItem& other :
             {EventInfoItem{11, 20, '@', "3x", true}, EventInfoItem{10, 21, '@', "3x", true},
              EventInfoItem{10, 20, 'A', "3x", true}, EventInfoItem{10, 20, '@', "3X", true},
              EventInfoItem{10, 20, '@', "3x", false}}) {
            QVERIFY(!(item == other));
            QVERIFY(QVariant::fromValue(item) != QVariant::fromValue(other));
        }
    }

    void eventRowsShowTypeOutAndValue()
    {
        // Without an edit model there is no player to ask for bar texts. That suffices here: no
        // existing row is asked for its "in" text, and "out" is read for the caesura alone, which
        // has no end and shows "-".
        EventListModel model(nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The start ticks 40, 10, 5, 1, 1 are out of order and the rows stay that way: unlike the
        // marker list, this model doesn't sort.
        const std::vector<EventInfoItem> rows{
            vell::qt::MakeEventInfoItem(CL::Caesura(40, 1)),        vell::qt::MakeEventInfoItem(CL::Fermata(10, 20)),
            vell::qt::MakeEventInfoItem(CL::TempoScale(5, 9, 0.95f)), EventInfoItem{1, 2, 'Z', "odd", true},
            EventInfoItem{1, 2, 'Z', "odd", true}};
        model.Reset(rows);
        QCOMPARE(model.rowCount(), 5);
        const QHash<int, QByteArray> roles{{257, "in"}, {258, "out"}, {259, "type"}, {260, "count"}};
        QCOMPARE(model.roleNames(), roles);
        QCOMPARE(Data(model, 0, 258), QString("-"));
        QCOMPARE(Data(model, 0, 259), QString("Caesura"));
        QCOMPARE(Data(model, 0, 260), QString("T|Y Only"));
        QCOMPARE(Data(model, 1, 259), QString("Skip"));
        QCOMPARE(Data(model, 2, 259), QString("Tempo"));
        QCOMPARE(Data(model, 2, 260), QString("95%"));
        QCOMPARE(Data(model, 3, 259), QString());
        // A code without a known type name gives an empty but valid text, whereas an unknown role
        // or a row past the end gives an invalid variant.
        QVERIFY(model.data(model.index(3), 259).isValid());
        QVERIFY(!model.data(model.index(3), 261).isValid());
        QVERIFY(!model.data(model.index(5), 257).isValid());
        // Rows 3 and 4 are equal and the first is returned. The key with another hasEnd isn't
        // found, so the lookup compares more than the ticks, code and text.
        QCOMPARE(model.IndexOf(rows[3]), 3);
        QCOMPARE(model.IndexOf(EventInfoItem{1, 2, 'Z', "odd", false}), -1);
        QCOMPARE(model.ItemAt(-1), EventInfoItem());
        QCOMPARE(model.ItemAt(5), EventInfoItem());
        QCOMPARE(model.ItemAt(2), rows[2]);
    }

    // The texts are asked of the player at every read: another song's bars show at once.
    void theInTextFollowsThePlayersBarsAtTheNextRead()
    {
        DemoShowCopy show;
        QTemporaryDir settings;
        QQmlEngine engine;
        auto player = std::make_shared<HeadlessInterface>(show.Folder().toStdString(), settings.path().toStdString());
        player->LoadSong("1");
        auto manager = std::make_shared<vell::ShowManager>(player, &engine);
        vell::qt::EditModel editModel(manager, true);
        EventListModel model(&editModel);
        // 1920 * 15 is 28800, the first beat of bar 16 in song "1", with 1920 ticks to a 4/4 bar.
        const uint32_t tick = 1920 * 15;
        model.Reset({vell::qt::MakeEventInfoItem(CL::Cut(tick, tick + 1920))});

        const QString songOne = QString::fromStdString(player->GetBarString(tick));
        QCOMPARE(Data(model, 0, 257), songOne);
        QCOMPARE(Data(model, 0, 258), QString::fromStdString(player->GetBarString(tick + 1920)));
        player->LoadSong("2");
        const QString songTwo = QString::fromStdString(player->GetBarString(tick));
        // Guards the last check: if both songs named this bar alike, a text kept from the first
        // read would pass unnoticed. The model isn't reset between the two loads.
        QVERIFY2(songTwo != songOne, qPrintable(songOne));
        QCOMPARE(Data(model, 0, 257), songTwo);
    }
};

QTEST_MAIN(EditListsTest)
#include "EditListsTest.moc"
