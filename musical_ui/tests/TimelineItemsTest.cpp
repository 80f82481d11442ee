// The timeline strip's items over this product's player interface on a copy of the demo
// show with one event of each kind: each kind in its row, colour and place, labels that
// give way, drags reported in ticks, and the selection.
#include "DemoShowCopy.h"
#include "RecorderDestination.h"
#include "TimelineFixture.h"

#include "musical_ui/controllers/EventRegionColors.h"
#include "musical_ui/controllers/TimeLineCaesuraController.h"
#include "musical_ui/controllers/TimeLineGlyphController.h"
#include "musical_ui/controllers/TimeLineGlyphQml.h"
#include "musical_ui/controllers/TimeLineMarkerController.h"
#include "musical_ui/controllers/TimeLineMarkerQml.h"
#include "musical_ui/controllers/TimeRegionController.h"
#include "musical_ui/controllers/TimeRegionQml.h"
#include "vell_tessaly/Tessaly2Interface.h"

#include "vell_core/Caesura.h"
#include "vell_core/Marker.h"
#include "vell_core/SongLog.h"

#include <QColor>
#include <QJsonArray>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <memory>
#include <string>
#include <vector>

using vell::qt::TimelineController;
using vell::qt::VellEventController;
namespace view = vell::qt::time_line;
namespace region = vell::qt::time_region;
namespace marker = vell::qt::time_line_marker;
namespace glyph = vell::qt::time_line_glyph;

namespace {

// One base unit of the strip is 25 ticks, and the fraction is dropped: 3840 ticks are 153.6 units
// and give 153. Turning units back into ticks can therefore fall short by up to 24.
int BaseUnits(uint32_t ticks)
{
    return static_cast<int>(ticks / 25.0);
}

// Gives null if the controller's QML object is not a visual item; callers use the result
// unchecked.
QQuickItem* Item(const VellEventController& controller)
{
    return qobject_cast<QQuickItem*>(controller.GetQmlObject());
}

QString Label(const std::unique_ptr<vell::qt::TimeLineMarkerController>& label)
{
    return label->GetQmlObject()->property(marker::kLabelText).toString();
}

// Keeps the order of the controllers, so the expected lists have to name the labels in that order.
QStringList Labels(const std::vector<std::unique_ptr<vell::qt::TimeLineMarkerController>>& labels)
{
    QStringList texts;
    for (const auto& label : labels)
        texts << Label(label);
    return texts;
}

} // namespace

// init() prepares a show copy with the fixture's events and an empty strip, and each case then
// calls Open() itself, which leaves room to change the copy first. The cases compare the
// timeline's controllers and their QML items with the player's song log, or send mouse events and
// check what the timeline reports.
class TimelineItemsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoShowCopy> show_;
    QTemporaryDir settings_;
    std::unique_ptr<TimelineFixture> strip_;

    // The strip over the product's player of the copy, with song "1" loaded.
    TimelineController& Open()
    {
        // Reads the show from the copy's folder, so changes to the change log must be made before
        // this call. The returned controller belongs to the fixture and lives until cleanup().
        TimelineController& controller = strip_->Open(std::make_shared<vell::Tessaly2Interface>(
            show_->Folder().toStdString(), settings_.path().toStdString(), nullptr));
        strip_->LoadSong("1");
        return controller;
    }
    // To be called after Open(): the log is that of the song loaded there, and it is dereferenced
    // without a check.
    const CL::SongLog& Log() { return *strip_->Player().GetSongLog(); }
    QQuickItem* Row(const char* name) { return strip_->Property(name).value<QQuickItem*>(); }

    // Works for regions, caesuras, markers and glyphs alike. Items without an event are passed
    // over, and the result is null if no event has the id.
    template <typename Controllers>
    const VellEventController* ItemOf(const Controllers& items, const std::string& id)
    {
        for (const auto& item : items)
            if (item->GetEvent() && item->GetEvent()->EventId() == id)
                return item.get();
        return nullptr;
    }
    // The starting point is in the item's own coordinates, the distance in window pixels. The
    // point is mapped once, before the press, because the item moves under the mouse during the
    // drag.
    void Drag(QQuickItem* item, QPointF from, int by)
    {
        QQuickWindow& window = strip_->Window();
        const QPoint start = item->mapToScene(from).toPoint();
        QTest::mousePress(&window, Qt::LeftButton, {}, start);
        // Ten moves, as a hand would make them, rather than one jump. Multiplying before dividing
        // makes the last one exact: a distance of 50 gives 5, 10 and so on up to 50.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&window, start + QPoint(by * step / 10, 0));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(by, 0));
    }
    // Aims at the centre of the item, which must be inside the visible part of the strip.
    void Click(QQuickItem* item)
    {
        QTest::mouseClick(&strip_->Window(), Qt::LeftButton, {},
                          item->mapToScene(item->boundingRect().center()).toPoint());
    }

private slots:
    void initTestCase() { UseRecorderDestination(); }
    void init()
    {
        show_ = std::make_unique<DemoShowCopy>();
        // Adds the events whose ids begin with "fixture." while no player has the show open yet.
        show_->EditChangeLog(DemoShowCopy::AddEditingEvents);
        strip_ = std::make_unique<TimelineFixture>();
    }
    void cleanup()
    {
        // The strip holds the player that was opened on the copy's folder, so it goes before the
        // copy.
        strip_.reset();
        show_.reset();
    }

    void everyEventKindHasItsItem()
    {
        TimelineController& controller = Open();
        const CL::SongLog& log = Log();
        // Expected colour and row by event code. Edits share one row, while transpositions, tempo
        // scales and clicks stand in the rows of key, tempo and meter.
        const std::map<unsigned char, std::pair<const char*, const char*>> regions = {
            {'M', {"#6e3493", view::kEditsBar}},         {'@', {"#00BFFF", view::kEditsBar}},
            {'B', {"#DC143C", view::kEditsBar}},         {'A', {"#DAA520", view::kEditsBar}},
            {'C', {"#FFFF00", view::kKeyMarkersBar}},    {'D', {"#0d6d97", view::kTempoMarkersBar}},
            {'L', {"#3da893", view::kMeterMarkersBar}},
        };
        // The seven lists of the log that become regions, one for each code in the table above.
        QCOMPARE(controller.GetRegions().size(), log.GetFermatas().size() + log.GetVamps().size() +
                                                     log.GetCuts().size() + log.GetRepeats().size() +
                                                     log.GetTranspositions().size() + log.GetTempoScales().size() +
                                                     log.GetClicks().size());
        std::map<unsigned char, int> kinds;
        for (const auto& item : controller.GetRegions()) {
            const cmn::VellEvent& event = *item->GetEvent();
            // A region with a code outside the table makes at() throw instead of passing
            // unnoticed.
            const auto& [colour, row] = regions.at(event.code());
            ++kinds[event.code()];
            QQuickItem* qml = Item(*item);
            QCOMPARE(qml->parentItem(), Row(row));
            QCOMPARE(qml->property(region::kBaseColor).value<QColor>(), QColor(colour));
            QCOMPARE(qml->property(region::kBasePosition).toInt(), BaseUnits(event.abs_time()));
            // Start and length are cut to whole units separately, so start plus width can lie a
            // little before the event's real end.
            QCOMPARE(qml->property(region::kBaseWidth).toInt(), BaseUnits(event.GetLengthTicks()));
            QVERIFY(qml->property(region::kEditable).toBool());
        }
        // Shows that each of the seven kinds turned up; the loop alone would pass for a kind that
        // had no region.
        QCOMPARE(kinds.size(), regions.size());

        // The demo's caesura and the fixture's of this product; not the other product's.
        QCOMPARE(controller.GetCaesuras().size(), size_t(2));
        // The log keeps all three caesuras: the one of the other product is left out by the strip,
        // not by the log.
        QCOMPARE(log.GetCaesuras().size(), size_t(3));
        QVERIFY(ItemOf(controller.GetCaesuras(), "fixture.caesura"));
        QVERIFY(!ItemOf(controller.GetCaesuras(), "fixture.caesura-other"));
        for (const auto& item : controller.GetCaesuras()) {
            QCOMPARE(Item(*item)->parentItem(), Row(view::kEditsBar));
            QCOMPARE(Item(*item)->property(region::kBasePosition).toInt(), BaseUnits(item->GetEvent()->abs_time()));
        }

        QCOMPARE(controller.GetSongMarkers().size(), log.GetMarkers().size());
        for (const auto& item : controller.GetSongMarkers()) {
            QCOMPARE(Item(*item)->parentItem(), Row(view::kMarkersBar));
            // The label shows the marker's value with a space in front, as the key, tempo and
            // meter labels do below.
            QCOMPARE(Label(item).toStdString(), " " + item->GetEvent()->value());
            QVERIFY(Item(*item)->property(marker::kEditable).toBool());
            QCOMPARE(Item(*item)->property(marker::kBasePosition).toInt(), BaseUnits(item->GetEvent()->abs_time()));
        }
        QVERIFY(ItemOf(controller.GetSongMarkers(), "fixture.marker"));

        QCOMPARE(Labels(controller.GetKeyLabels()), QStringList{" C"});
        QCOMPARE(Labels(controller.GetTempoLabels()), (QStringList{" 120.00", " 96.00"}));
        QCOMPARE(Labels(controller.GetMeterLabels()), QStringList{" 4/4"});
        const struct {
            // A reference, because the vectors hold unique pointers and cannot be copied.
            const std::vector<std::unique_ptr<vell::qt::TimeLineMarkerController>>& labels;
            const char* row;
        } songLabels[] = {{controller.GetKeyLabels(), view::kKeyMarkersBar},
                          {controller.GetTempoLabels(), view::kTempoMarkersBar},
                          {controller.GetMeterLabels(), view::kMeterMarkersBar}};
        for (const auto& labels : songLabels) {
            for (const auto& label : labels.labels) {
                // These labels describe the song itself and have no event behind them, so they
                // cannot be edited and code that walks them must allow for null.
                QVERIFY(!label->GetEvent());
                QCOMPARE(Item(*label)->parentItem(), Row(labels.row));
                QVERIFY(!Item(*label)->property(marker::kEditable).toBool());
            }
        }
        // The second tempo begins after twelve spans of 1920 ticks: 23040 / 25 = 921.6, so it
        // stands at 921.
        QCOMPARE(Item(*controller.GetTempoLabels()[1])->property(marker::kBasePosition).toInt(), BaseUnits(12 * 1920));

        QCOMPARE(controller.GetGlyphs().size(), log.GetOscs().size());
        const VellEventController* osc = ItemOf(controller.GetGlyphs(), "fixture.osc");
        QVERIFY(osc);
        QQuickItem* oscItem = Item(*osc);
        QCOMPARE(oscItem->parentItem(), Row(view::kEffectBar));
        QCOMPARE(oscItem->property(glyph::kGlyphPath).toUrl(), QUrl("qrc:/images/lan.svg"));
        // OSC is off for this product: the glyph keeps its place in the row but is drawn faintly.
        QVERIFY(!oscItem->property(glyph::kEnableOsc).toBool());
        QCOMPARE(oscItem->findChild<QObject*>(QLatin1String(glyph::kImage))->property("opacity").toDouble(), 0.3);
        QCOMPARE(oscItem->property(glyph::kBasePosition).toInt(), BaseUnits(9600));

        const uint32_t length = strip_->Player().GetSongLength("1");
        // The strip reaches to the later of the song's end and its audio's end, with 200 base
        // units to spare.
        QCOMPARE(strip_->Property(view::kBaseWidth).toInt(),
                 BaseUnits(std::max(length, strip_->Player().GetSongAudioEndTick("1"))) + 200);
    }

    void aRegionTypeWithoutColourIsGrey()
    {
        // Type 9 has no colour of its own and gets the grey fallback; the click region on the next
        // line shows that a known type does not.
        QCOMPARE(vell::qt::RegionColor(9), std::string("#cccccc"));
        QCOMPARE(vell::qt::RegionColor(vell::qt::kClickRegion), std::string("#3da893"));
        Open();
        // A region can be built without an event, from a position, a width and a type. At the
        // strip's initial scale a base unit is one pixel, so 10 and 20 come back as x and width.
        vell::qt::TimeRegionController unknown(nullptr, false, 10, 20, 9, &strip_->Engine(), Row(view::kEditsBar));
        QCOMPARE(Item(unknown)->property(region::kBaseColor).value<QColor>(), QColor("#cccccc"));
        QCOMPARE(Item(unknown)->x(), 10.0);
        QCOMPARE(Item(unknown)->width(), 20.0);
        // Its right handle stands at its right edge.
        QCOMPARE(Item(unknown)->findChild<QQuickItem*>(QLatin1String(region::kRightHandle))->x(), 17.0);
    }

    void crowdedLabelsLeaveTheirDiamonds()
    {
        // Runs before Open(), on the log that init() has already extended. JSON values are copied
        // when read, so each changed level has to be written back into the one above it.
        show_->EditChangeLog([](QJsonObject& log) {
            QJsonArray songs = log[QStringLiteral("songs")].toArray();
            // The loop variable refers to the array's element, so the assignment at the end of the
            // body replaces the song in the array.
            for (auto&& entry : songs) {
                QJsonObject song = entry.toObject();
                if (song[QStringLiteral("number")].toString() != QLatin1String("1"))
                    continue;
                QJsonArray kept;
                // Drops each event with code E, the fixture's marker included, so that the three
                // added below are the song's only markers.
                for (const auto& event : song[QStringLiteral("events")].toArray())
                    if (event.toObject()[QStringLiteral("code")].toString() != QLatin1String("E"))
                        kept.append(event);
                song[QStringLiteral("events")] = kept;
                entry = song;
            }
            // The array is a copy; without this line the log would keep its old markers.
            log[QStringLiteral("songs")] = songs;
            // In base units the markers stand at 0, 4 and 800: the first two are too close for
            // both labels, and the third has room.
            DemoShowCopy::AddEvents(log, QStringLiteral("1"),
                                    QJsonArray{
                                        QJsonObject{{"code", "E"}, {"start", 0}, {"text", "Overture A"}},
                                        QJsonObject{{"code", "E"}, {"start", 100}, {"text", "Overture B"}},
                                        QJsonObject{{"code", "E"}, {"start", 20000}, {"text", "Overture C"}},
                                    });
        });
        TimelineController& controller = Open();
        const auto& markers = controller.GetSongMarkers();
        QCOMPARE(markers.size(), size_t(3));
        // Reads the property at each call, so the same lambda serves again after the zoom.
        auto visible = [&markers](size_t i) {
            return markers[i]->GetQmlObject()->property(marker::kVisibleLabel).toBool();
        };
        // Of two crowded labels the earlier one gives way and the later one stays.
        QVERIFY(!visible(0));
        QVERIFY(visible(1));
        QVERIFY(visible(2));
        QQuickItem* first = Item(*markers[0]);
        // Only the text is hidden; the diamond still marks the place.
        QVERIFY(first->findChild<QQuickItem*>(QLatin1String(marker::kDiamond))->isVisible());
        QVERIFY(!first->findChild<QQuickItem*>(QLatin1String(marker::kLabel))->isVisible());
        // Zoomed out as far as it goes, the first still gives way and the last still shows.
        strip_->Timeline()->setProperty(view::kViewScale, 0.15);
        // At scale 0.15 the first two markers are 0.6 pixels apart, while the third is still 120
        // pixels from the start.
        QVERIFY(!visible(0));
        QVERIFY(visible(2));
    }

    void dragsAreReportedInTicks()
    {
        TimelineController& controller = Open();
        // Two pixels for each base unit, so a drag of 50 pixels is 25 units, or 625 ticks.
        strip_->Timeline()->setProperty(view::kViewScale, 2.0);
        QSignalSpy dragged(&controller, &TimelineController::EditDraggedSignal);
        // Counts the scroll requests that get through to the QML strip, which is where a held
        // scroll can be told from one let through.
        QSignalSpy reached(strip_->Timeline(), SIGNAL(setViewStart(int)));

        // The demo's vamp from 0 to 3840, moved by 50 pixels, 25 base units. The strip
        // holds its width in whole base units (153), so the end it reports lies 15 ticks
        // short of the vamp's own length: the main window keeps the event's length.
        const VellEventController* vamp = nullptr;
        for (const auto& item : controller.GetRegions())
            if (item->GetEvent()->code() == '@' && item->GetEvent()->abs_time() == 0)
                vamp = item.get();
        QVERIFY(vamp);
        QQuickItem* item = Item(*vamp);
        // Takes hold of the middle, 153 pixels in, well away from the handles at both ends that
        // would resize the vamp.
        Drag(item, QPointF(item->width() / 2, 8), 50);
        QCOMPARE(dragged.size(), 1);
        // The report names the event itself, by address, followed by the new start, the new end
        // and one flag each for the left and the right handle.
        QCOMPARE(dragged[0][0].value<const cmn::VellEvent*>(), vamp->GetEvent());
        // The start is 25 units, 625 ticks, and the end is (25 + 153) * 25 = 4450. Both flags are
        // false because the whole region was moved.
        QCOMPARE(dragged[0].mid(1), (QList<QVariant>{625, 4450, false, false}));
        // The rebuild that follows does not scroll the strip for 100 ms.
        emit controller.SetViewStart_(0);
        // Checked at once, while the hold still lasts: the scroll just sent must not have reached
        // the strip.
        QCOMPARE(reached.size(), 0);
        // The comma expression sends the scroll again at each poll and then looks at the count, so
        // it passes once the hold has ended.
        QTRY_VERIFY_WITH_TIMEOUT((emit controller.SetViewStart_(0), reached.size() > 0), 1000);
    }

    void regionHandlesResizeIt()
    {
        TimelineController& controller = Open();
        strip_->Timeline()->setProperty(view::kViewScale, 2.0);
        QSignalSpy dragged(&controller, &TimelineController::EditDraggedSignal);
        const VellEventController* cut = ItemOf(controller.GetRegions(), "fixture.cut");
        QVERIFY(cut);
        QQuickItem* item = Item(*cut);
        // The cut from 11520 to 13440 starts at 920 pixels: in view from 800 on.
        emit controller.SetViewStart_(400);
        // Taken from the item and not from the event, since the strip reports whole units: 11520
        // becomes 460 * 25 = 11500, and with a width of 76 units the end is 13400.
        const int start = item->property(region::kBasePosition).toInt() * 25;
        const int end = start + item->property(region::kBaseWidth).toInt() * 25;

        QQuickItem* right = item->findChild<QQuickItem*>(QLatin1String(region::kRightHandle));
        Drag(right, QPointF(1.5, 8), 30);
        QCOMPARE(dragged.size(), 1);
        // A drag of the right handle leaves the start alone. The 30 pixels are 15 units at scale
        // 2, so the end moves by 375 ticks.
        QCOMPARE(dragged[0].mid(1, 1), QList<QVariant>{start});
        QCOMPARE(dragged[0].mid(2), (QList<QVariant>{end + 375, false, true}));

        // The left handle dragged past the right one stops 3 pixels before it.
        QQuickItem* left = item->findChild<QQuickItem*>(QLatin1String(region::kLeftHandle));
        // The distance is the item's whole width and 100 pixels more, so the pointer ends well
        // beyond the right handle.
        Drag(left, QPointF(1.5, 8), int(item->width()) + 100);
        QCOMPARE(dragged.size(), 2);
        QCOMPARE(dragged[1][3].toBool(), true);
        QCOMPARE(dragged[1][4].toBool(), false);
        // The start stays at least 75 ticks, 3 base units, before the end. At scale 2 that is the
        // width of 6 pixels checked next.
        QVERIFY(dragged[1][1].toInt() <= dragged[1][2].toInt() - 75);
        QCOMPARE(item->width(), 6.0);
    }

    void aCaesuraReportsWhereItWasMoved()
    {
        TimelineController& controller = Open();
        strip_->Timeline()->setProperty(view::kViewScale, 2.0);
        QSignalSpy dragged(&controller, &TimelineController::EditDraggedSignal);
        const VellEventController* caesura = ItemOf(controller.GetCaesuras(), "fixture.caesura");
        QVERIFY(caesura);
        QQuickItem* item = Item(*caesura);
        // The caesura stands at 614 units, 1228 pixels, beyond the 1200 pixels of the window.
        // Scrolled by 500 units it lies at 228 and can be reached by the mouse.
        emit controller.SetViewStart_(500);
        Drag(item, QPointF(5, 8), 50);
        QCOMPARE(dragged.size(), 1);
        // The reported tick is the item's position after the drag, turned back into whole base
        // units.
        QCOMPARE(dragged[0][1].toInt(), int(item->x() / 2.0) * 25);
        // That is (614 + 25) * 25 = 15975, where the exact sum 15360 + 625 would be 15985: the
        // caesura lands on a whole unit.
        QCOMPARE(dragged[0][1].toInt(), (BaseUnits(15360) + 25) * 25);
        QCOMPARE(dragged[0][4].toBool(), false);
    }

    void aClickSelectsTheItemAlone()
    {
        TimelineController& controller = Open();
        QSignalSpy selected(&controller, &TimelineController::EditSelectedSignal);
        // Relies on the second region being a vamp; the next line checks it, so a change in the
        // order or the demo show fails here first.
        const VellEventController* vamp = controller.GetRegions()[1].get();
        QCOMPARE(vamp->GetEvent()->code(), '@');
        // The demo's caesura at bar 13.
        const VellEventController* caesura = controller.GetCaesuras().front().get();
        Click(Item(*caesura));
        QCOMPARE(selected.size(), 1);
        QVERIFY(caesura->IsSelected());

        // Regions and caesuras share one selection: choosing the vamp must release the caesura, in
        // the controller as well as in the QML item.
        Click(Item(*vamp));
        QCOMPARE(selected.size(), 2);
        QCOMPARE(selected[1][0].value<const cmn::VellEvent*>(), vamp->GetEvent());
        QVERIFY(vamp->IsSelected());
        QVERIFY(Item(*vamp)->property(region::kSelected).toBool());
        QVERIFY(!caesura->IsSelected());
        QVERIFY(!Item(*caesura)->property(region::kSelected).toBool());
        // Clicked again, it stays selected.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        Click(Item(*vamp));
        // The signal is sent for each click, even when the item was selected already.
        QCOMPARE(selected.size(), 3);
        QVERIFY(vamp->IsSelected());

        // The song's own labels are no events.
        Click(Item(*controller.GetKeyLabels().front()));
        // A key label has no event to report, so clicking it sends nothing.
        QCOMPARE(selected.size(), 3);
    }
};

QTEST_MAIN(TimelineItemsTest)
#include "TimelineItemsTest.moc"
