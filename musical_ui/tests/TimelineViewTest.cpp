// The timeline strip's view over the headless player: clicks seek to the nearest beat and
// draw the selection band, the playhead follows, the strip zooms, scrolls and pans, the
// bar and beat lines thin out as it zooms and are drawn where they stand, a long song costs
// the strip what a short one does, the audio regions are shaded, and a view-start pause
// holds the strip still.
#include "DemoShowCopy.h"
#include "RecordingPlayer.h"
#include "TimelineFixture.h"
#include "WrittenShow.h"

#include "controllers/bars/BarLines.h"
#include "controllers/bars/BarsBeatsEventSequence.h"
#include "controllers/bars/BarsBeatsViewController.h"
#include "controllers/timeline/PlayheadQml.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using vell::qt::BarLines;
using vell::qt::TimelineController;
namespace view = vell::qt::time_line;

namespace {

constexpr int kBeat = 480;

// Every object of the item's tree, by its children and its child items.
size_t ObjectsUnder(QObject* root)
{
    std::set<QObject*> seen;
    std::vector<QObject*> left{root};
    while (!left.empty()) {
        QObject* object = left.back();
        left.pop_back();
        if (!seen.insert(object).second)
            continue;
        for (QObject* child : object->children())
            left.push_back(child);
        if (auto* item = qobject_cast<QQuickItem*>(object))
            for (QQuickItem* child : item->childItems())
                left.push_back(child);
    }
    return seen.size();
}

} // namespace

class TimelineViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoShowCopy> show_;
    std::unique_ptr<WrittenShow> written_;
    QTemporaryDir settings_;
    QTemporaryDir basic_;
    std::unique_ptr<TimelineFixture> strip_;
    RecordingPlayer* recorder_ = nullptr;

    // The strip over a recording player of the folder, with the song loaded.
    TimelineController& Open(const QString& folder, const std::string& song, bool audioFadeEnabled = false)
    {
        auto player = std::make_shared<RecordingPlayerInterface>(folder.toStdString(), settings_.path().toStdString());
        recorder_ = &player->Recorder();
        TimelineController& controller = strip_->Open(player, audioFadeEnabled);
        strip_->LoadSong(song);
        recorder_->Forget();
        return controller;
    }
    TimelineController& OpenDemo() { return Open(show_->Folder(), "1"); }
    QObject* Flickable() const { return strip_->Find(view::kFlickable); }
    double ContentX() const { return Flickable()->property("contentX").toDouble(); }
    int ViewStart() const { return strip_->Property(view::kViewStart).toInt(); }
    double Scale() const { return strip_->Property(view::kViewScale).toDouble(); }
    void SetScale(double scale) { strip_->Timeline()->setProperty(view::kViewScale, scale); }
    // Scrolls so that base position x is the first shown.
    void ScrollTo(int x) { emit strip_->Controller().SetViewStart_(x); }

    // A left click at base position x of the strip, which must be in view: its first
    // pixel, rounded into the unit.
    void ClickAt(int x)
    {
        const QPoint at = strip_->ContentPoint(x * Scale() + 0.25);
        QTest::mouseClick(&strip_->Window(), Qt::LeftButton, {}, at);
    }
    void Wheel(QPoint angle, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF at = strip_->Find(view::kFlickable)->mapToScene(QPointF(300, 100));
        QWheelEvent event(at, strip_->Window().mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&strip_->Window(), &event);
    }
    const BarLines& Lines() const { return strip_->Controller().GetBarsView().GetLines(); }
    // Every beat line is shown with its line drawn, or hidden with its line faded out.
    bool AllBeatLines(bool shown) const
    {
        const auto& view = strip_->Controller().GetBarsView();
        for (size_t i = 0; i < Lines().Count(); ++i)
            if (!Lines().IsBar(i) && (Lines().Shown(i) != shown || view.LineOpacity(i) != (shown ? 1.0 : 0.0)))
                return false;
        return true;
    }
    size_t BeatLines() const
    {
        size_t beats = 0;
        for (size_t i = 0; i < Lines().Count(); ++i)
            beats += Lines().IsBar(i) ? 0 : 1;
        return beats;
    }
    // The colour of the strip's content at its pixel x, below the rows.
    QColor ContentPixel(const QImage& image, qreal x) const { return image.pixelColor(strip_->ContentPoint(x)); }

private slots:
    void init()
    {
        show_ = std::make_unique<DemoShowCopy>();
        strip_ = std::make_unique<TimelineFixture>();
    }
    void cleanup()
    {
        strip_.reset();
        written_.reset();
        show_.reset();
    }

    void aClickSeeksToTheNearestBeat_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("scrollTo");
        QTest::addColumn<QString>("seek");
        QTest::newRow("the first beat") << 0 << 0 << QStringLiteral("Seek(0)");
        QTest::newRow("tick 225, the earlier beat") << 9 << 0 << QStringLiteral("Seek(0)");
        QTest::newRow("tick 250, the later beat") << 10 << 0 << QStringLiteral("Seek(480)");
        QTest::newRow("past the last beat") << 1530 << 1000 << QStringLiteral("Seek(37920)");
        QTest::newRow("beyond the song's length") << 1600 << 1000 << QStringLiteral("Seek(37920)");
    }
    void aClickSeeksToTheNearestBeat()
    {
        QFETCH(int, x);
        QFETCH(int, scrollTo);
        QFETCH(QString, seek);
        TimelineController& controller = OpenDemo();
        QCOMPARE(strip_->Model().barsBeats->GetNearestTick(kBeat + 1), uint32_t(kBeat));
        ScrollTo(scrollTo);
        QSignalSpy clicked(&controller, &TimelineController::timelineClicked);
        ClickAt(x);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(recorder_->Calls(), std::vector<std::string>{seek.toStdString()});
        QVERIFY(!strip_->Property(view::kSelectionActive).toBool());
    }

    void aDragDrawsTheBandAndSeeksNothing_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("by");
        QTest::newRow("rightwards") << 100 << 40;
        QTest::newRow("leftwards") << 300 << -40;
    }
    void aDragDrawsTheBandAndSeeksNothing()
    {
        QFETCH(int, from);
        QFETCH(int, by);
        OpenDemo();
        QQuickWindow& window = strip_->Window();
        QTest::mousePress(&window, Qt::LeftButton, {}, strip_->ContentPoint(from));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(&window, strip_->ContentPoint(from + by * step / 4));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, strip_->ContentPoint(from + by));
        QVERIFY(recorder_->Calls().empty());
        QVERIFY(strip_->Property(view::kSelectionActive).toBool());
        QCOMPARE(strip_->Property(view::kSelectionStart).toInt(), std::min(from, from + by));
        QCOMPARE(strip_->Property(view::kSelectionEnd).toInt(), std::max(from, from + by));
        QVERIFY(strip_->Find(view::kSelectionBand)->isVisible());

        // A click inside the band hides it and seeks.
        ClickAt(from + by / 2);
        QVERIFY(!strip_->Property(view::kSelectionActive).toBool());
        QCOMPARE(recorder_->Calls().size(), size_t(1));
    }

    void aClickBeforeAnySongSeeksNothing()
    {
        TimelineController& controller = OpenDemo();
        // As before the first song load: no bars and beats yet.
        strip_->Model().barsBeats.reset();
        QSignalSpy clicked(&controller, &TimelineController::timelineClicked);
        ClickAt(10);
        QCOMPARE(clicked.size(), 1);
        QVERIFY(recorder_->Calls().empty());
    }

    // A failure of the player stays in the slot.
    void aFailedSeekIsReportedNotThrown()
    {
        OpenDemo();
        recorder_->throwOn = "Seek";
        ClickAt(10);
        QCOMPARE(recorder_->Calls(), std::vector<std::string>{"Seek(480)"});
    }

    void thePlayheadFollowsAndBringsItsTickIntoView()
    {
        TimelineController& controller = OpenDemo();
        QQuickItem* playhead = strip_->Property(view::kPlayheadItem).value<QQuickItem*>();
        controller.SetPlayheadPosition(1008);
        QCOMPARE(playhead->property(vell::qt::playhead::kBasePos).toInt(), 40);
        QCOMPARE(playhead->x(), 40.0);
        QCOMPARE(ViewStart(), 0);

        const int end = strip_->Property(view::kViewEnd).toInt();
        controller.SetPlayheadPosition(end * 25);
        QCOMPARE(ViewStart(), 0);
        controller.SetPlayheadPosition(end * 25 + 1);
        QCOMPARE(ViewStart(), (end * 25 + 1) / 25);
        // Before the view start it comes first as well.
        controller.SetPlayheadPosition(1008);
        QCOMPARE(ViewStart(), 40);
    }

    void zoomStaysWithinItsLimits()
    {
        OpenDemo();
        QObject* timeline = strip_->Timeline();
        SetScale(3.5);
        QMetaObject::invokeMethod(timeline, "zoomin", Q_ARG(QVariant, 0.6), Q_ARG(QVariant, false));
        QCOMPARE(Scale(), 4.0);
        SetScale(0.5);
        QMetaObject::invokeMethod(timeline, "zoomout", Q_ARG(QVariant, 0.6), Q_ARG(QVariant, false));
        QCOMPARE(Scale(), 0.15);
        // The buttons animate: the scale arrives at its end value.
        SetScale(1.0);
        QQuickItem* zoomIn = strip_->Find(view::kZoomInButton);
        QTest::mouseClick(&strip_->Window(), Qt::LeftButton, {},
                          zoomIn->mapToScene(zoomIn->boundingRect().center()).toPoint());
        QVERIFY(Scale() < 1.6);
        QTRY_COMPARE(Scale(), 1.6);
        QCOMPARE(strip_->Controller().GetViewScale(), Scale());
    }

    void ctrlWheelZoomsAtOnce()
    {
        OpenDemo();
        Wheel(QPoint(0, 120), Qt::ControlModifier);
        QCOMPARE(Scale(), 1.0 + 1.0 / 12);
        Wheel(QPoint(0, -120), Qt::ControlModifier);
        QCOMPARE(Scale(), 1.0);
    }

    void theWheelScrollsWithinTheContent()
    {
        OpenDemo();
        Wheel(QPoint(0, 120));
        QCOMPARE(ContentX(), 25.0);
        Wheel(QPoint(0, -120));
        QCOMPARE(ContentX(), 0.0);
        Wheel(QPoint(0, -120));
        QCOMPARE(ContentX(), 0.0);
        // A purely horizontal wheel scrolls nothing.
        Wheel(QPoint(120, 0));
        QCOMPARE(ContentX(), 0.0);
        // Content narrower than the view stays where it starts.
        strip_->Timeline()->setProperty(view::kBaseWidth, 100);
        Wheel(QPoint(0, 120));
        QCOMPARE(ContentX(), 0.0);
    }

    void aRightDragPansWithinTheEnds()
    {
        OpenDemo();
        QQuickWindow& window = strip_->Window();
        const double widest = Flickable()->property("contentWidth").toDouble() - Flickable()->property("width").toDouble();
        QVERIFY(widest > 100);
        const QPoint start = strip_->ContentPoint(600);
        QTest::mousePress(&window, Qt::RightButton, {}, start);
        QTest::mouseMove(&window, start - QPoint(50, 0));
        QCOMPARE(ContentX(), 50.0);
        QTest::mouseMove(&window, start - QPoint(1100, 0));
        QCOMPARE(ContentX(), widest);
        QTest::mouseRelease(&window, Qt::RightButton, {}, start - QPoint(1100, 0));

        const QPoint back = strip_->ContentPoint(ContentX() + 100);
        QTest::mousePress(&window, Qt::RightButton, {}, back);
        QTest::mouseMove(&window, back + QPoint(1100, 0));
        QCOMPARE(ContentX(), 0.0);
        QTest::mouseRelease(&window, Qt::RightButton, {}, back + QPoint(1100, 0));
        QVERIFY(recorder_->Calls().empty());
    }

    void zoomingKeepsTheFirstVisiblePosition()
    {
        OpenDemo();
        ScrollTo(400);
        QCOMPARE(ViewStart(), 400);
        SetScale(1.6);
        QCOMPARE(ViewStart(), 400);
        QCOMPARE(ContentX(), 640.0);
        SetScale(1.1);
        QCOMPARE(ViewStart(), 400);
    }

    void theBarsViewDrawsEveryBarAndBeatOfTheSong()
    {
        OpenDemo();
        const uint32_t length = strip_->Player().GetSongLength("1");
        const BarLines& lines = Lines();
        const auto& bars = *strip_->Model().barsBeats;
        size_t i = 0;
        for (size_t b = 0; b < bars.GetBarCount(); ++b) {
            const auto barAt = bars.GetBarAt(b);
            std::vector<std::pair<std::string, uint32_t>> expected;
            if (barAt.GetTick() < length)
                expected.emplace_back(barAt.GetBarNumber(), barAt.GetTick());
            for (size_t beat = 1; beat < barAt.GetBeatCount(); ++beat)
                if (barAt.GetBeatTick(barAt.GetBeatName(beat)) < length)
                    expected.emplace_back(barAt.GetBeatName(beat), barAt.GetBeatTick(barAt.GetBeatName(beat)));
            for (size_t e = 0; e < expected.size(); ++e, ++i) {
                QVERIFY(i < lines.Count());
                QCOMPARE(lines.Label(i), expected[e].first);
                QCOMPARE(lines.BasePos(i), int(expected[e].second / 25));
                QCOMPARE(lines.IsBar(i), e == 0 && barAt.GetTick() < length);
            }
        }
        QCOMPARE(lines.Count(), i + 1);
        // Twenty bars and the end line, whatever the song's click adds as beats.
        size_t barLines = 0;
        for (size_t n = 0; n < lines.Count(); ++n)
            barLines += lines.IsBar(n) ? 1 : 0;
        QCOMPARE(barLines, size_t(21));
        const size_t end = lines.Count() - 1;
        QVERIFY(lines.IsEnd(end));
        QCOMPARE(lines.Label(end), std::string());
        QCOMPARE(lines.BasePos(end), int(length / 25));
        QQuickItem* drawn = strip_->Find(view::kBarLinesArea)->childItems().value(0);
        QVERIFY(drawn);
        QVERIFY(strip_->Find(view::kAudioFadeBox)->z() < drawn->z());
    }

    // Lines stand at their base positions times the scale in the content, wherever the
    // strip is scrolled: bar lines in "#505050", beat lines in "#343434"; the end line is
    // double. (The song: 50 bars of 3840 ticks, beats of 960.)
    void theLinesAreDrawnWhereTheyStand()
    {
        written_ = std::make_unique<WrittenShow>(std::vector<WrittenShow::Song>{{"1", 0, 192000, 192000, {}}});
        Open(written_->Folder(), "1");
        const QColor bar("#505050");
        const QColor beat("#343434");
        QImage image = strip_->Window().grabWindow();
        // Bar 3 at tick 7680, bar 2's beat 2 at 4800.
        QCOMPARE(ContentPixel(image, 7680 / 25), bar);
        QCOMPARE(ContentPixel(image, 4800 / 25), beat);
        QCOMPARE(ContentPixel(image, 4800 / 25 + 1), ContentPixel(image, 4800 / 25 + 10));

        ScrollTo(3000);
        QTRY_COMPARE(ViewStart(), 3000);
        image = strip_->Window().grabWindow();
        // Bar 21 at tick 76800, its beat 3 at 78720.
        QCOMPARE(ContentPixel(image, 3072), bar);
        QCOMPARE(ContentPixel(image, 3148), beat);
        QVERIFY(ContentPixel(image, 3071) != bar);

        SetScale(2.0);
        ScrollTo(7300);
        QTRY_COMPARE(ViewStart(), 7300);
        image = strip_->Window().grabWindow();
        // Bars 49 and 50 at ticks 184320 and 188160; the end line at 192000, with its
        // second line 3 pixels after it.
        QCOMPARE(ContentPixel(image, 7372 * 2), bar);
        QCOMPARE(ContentPixel(image, 7526 * 2), bar);
        QCOMPARE(ContentPixel(image, 7680 * 2), bar);
        QVERIFY(ContentPixel(image, 7680 * 2 + 1) != bar);
        for (int x = 3; x < 6; ++x)
            QCOMPARE(ContentPixel(image, 7680 * 2 + x), bar);
    }

    // The strip of a song of 50,000 beats is made of as many objects as that of a song of
    // eight bars, at its start and at its end, zoomed in and out.
    void aLongSongCostsWhatAShortOneDoes()
    {
        written_ = std::make_unique<WrittenShow>(std::vector<WrittenShow::Song>{
            {"1", 0, 30720, 30720, {}}, {"2", 0, 50000 * 960, 50000 * 960, {}}});
        TimelineController& controller = Open(written_->Folder(), "1");
        QCOMPARE(Lines().Count(), size_t(8 * 4 + 1));
        const size_t shortSong = ObjectsUnder(strip_->Timeline());

        strip_->LoadSong("2");
        QCOMPARE(Lines().Count(), size_t(50000 + 1));
        // The first song's labels go once the event loop runs.
        QTRY_COMPARE(ObjectsUnder(strip_->Timeline()), shortSong);
        controller.SetPlayheadPosition(50000 * 960 - 960);
        SetScale(0.15);
        QCOMPARE(ObjectsUnder(strip_->Timeline()), shortSong);
        // Bar lines are drawn at the song's end.
        const QImage image = strip_->Window().grabWindow();
        int barPixels = 0;
        for (int x = 0; x < image.width(); ++x)
            barPixels += image.pixelColor(x, strip_->ContentPoint(0).y()) == QColor("#505050") ? 1 : 0;
        QVERIFY(barPixels >= 10);
    }

    void beatLinesFadeOutBelowTheNaturalScale()
    {
        OpenDemo();
        QVERIFY(BeatLines() > 0);
        QVERIFY(AllBeatLines(true));
        SetScale(0.5);
        QTRY_VERIFY_WITH_TIMEOUT(AllBeatLines(false), 1000);
        SetScale(1.0);
        QTRY_VERIFY_WITH_TIMEOUT(AllBeatLines(true), 1000);
    }

    void aPickupStartsWithAnUnknownBar()
    {
        written_ = std::make_unique<WrittenShow>(std::vector<WrittenShow::Song>{
            {"1", 0, 7680, 7680,
             {TL::BarsBeats(0, "1", 3), TL::BarsBeats(960, "1", 4), TL::BarsBeats(1920, "2", 1),
              TL::BarsBeats(2880, "2", 2), TL::BarsBeats(3840, "2", 3), TL::BarsBeats(4800, "2", 4)}}});
        Open(written_->Folder(), "1");
        const BarLines& lines = Lines();
        QVERIFY(lines.Count() >= 2);
        QVERIFY(lines.IsBar(0));
        QCOMPARE(lines.Label(0), std::string("Unk"));
        QCOMPARE(lines.BasePos(0), 0);
        // The pickup's second beat is a beat line; its first is the bar line.
        QVERIFY(!lines.IsBar(1));
        QCOMPARE(lines.BasePos(1), 960 / 25);
    }

    void crowdedBarLinesGiveWayButNotTheEndLine()
    {
        // At scale 1 the bars at 0 and 400 ticks stand 16 pixels apart, and so do the last
        // bar and the song's end.
        written_ = std::make_unique<WrittenShow>(std::vector<WrittenShow::Song>{
            {"1", 0, 4400, 4400, {TL::BarsBeats(0, "1", 1), TL::BarsBeats(400, "2", 1), TL::BarsBeats(4000, "3", 1)}}});
        Open(written_->Folder(), "1");
        const BarLines& lines = Lines();
        QCOMPARE(lines.Count(), size_t(4));
        QVERIFY(lines.Shown(0));
        QVERIFY(!lines.Shown(1));
        QVERIFY(!lines.Shown(2));
        QVERIFY(lines.Shown(3));
        QVERIFY(lines.IsEnd(3));
    }

    void aCrowdedBeatLabelHidesTheLabelsOfItsBar()
    {
        // Bar 1's beats 2 and 3 stand one pixel apart; bar 2's beats are far apart.
        written_ = std::make_unique<WrittenShow>(std::vector<WrittenShow::Song>{
            {"1", 0, 10000, 10000,
             {TL::BarsBeats(0, "1", 1), TL::BarsBeats(1000, "1", 2), TL::BarsBeats(1025, "1", 3),
              TL::BarsBeats(2500, "1", 4), TL::BarsBeats(5000, "2", 1), TL::BarsBeats(6000, "2", 2),
              TL::BarsBeats(7500, "2", 3)}}});
        Open(written_->Folder(), "1");
        const BarLines& lines = Lines();
        QCOMPARE(lines.Count(), size_t(8));
        for (size_t n : {1, 2, 3})
            QVERIFY2(!lines.ShowsLabel(n), qPrintable(QString::number(n)));
        // At scale 1 a beat line whose label went still shows as a bare line.
        QVERIFY(lines.Shown(2));
        for (size_t n : {5, 6})
            QVERIFY2(lines.ShowsLabel(n), qPrintable(QString::number(n)));
    }

    void theAudioRegionsAreShaded_data()
    {
        QTest::addColumn<bool>("fade");
        QTest::addColumn<int>("audioEnd");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("width");
        QTest::newRow("audio ends before the song")
            << false << 5000 << QString(view::kAudioOutBox) << 5000 / 25 << (7680 - 5000) / 25;
        QTest::newRow("audio fades after the song")
            << true << 9000 << QString(view::kAudioFadeBox) << 7680 / 25 << (9000 - 7680) / 25;
    }
    void theAudioRegionsAreShaded()
    {
        QFETCH(bool, fade);
        QFETCH(int, audioEnd);
        QFETCH(QString, box);
        QFETCH(int, x);
        QFETCH(int, width);
        written_ = std::make_unique<WrittenShow>(
            std::vector<WrittenShow::Song>{{"1", 0, 7680, static_cast<uint32_t>(audioEnd), {}}});
        Open(written_->Folder(), "1", fade);
        QQuickItem* barsRegion = strip_->Property(view::kBarsRegion).value<QQuickItem*>();
        const char* prefix = fade ? "audioFadeRegion" : "audioOutRegion";
        QCOMPARE(barsRegion->property((QByteArray(prefix) + "Pos").constData()).toInt(), x);
        QCOMPARE(barsRegion->property((QByteArray(prefix) + "Width").constData()).toInt(), width);
        QQuickItem* shaded = strip_->Find(box.toLatin1().constData());
        // The fade box starts after the end bar's double line.
        const int shift = fade ? 4 : 0;
        QCOMPARE(shaded->x(), double(x + shift));
        QCOMPARE(shaded->width(), double(width - shift));
        QCOMPARE(strip_->Property(view::kBaseWidth).toInt(), std::max(7680, audioEnd) / 25 + 200);
    }

    void theTimeBeforeTheStartIsShaded()
    {
        std::filesystem::copy(VELL_BASIC_SHOW_FOLDER, basic_.path().toStdString(),
                              std::filesystem::copy_options::recursive);
        Open(basic_.path(), "10");
        QCOMPARE(strip_->Player().GetCurrentStartTickIndex(), uint32_t(960));
        QQuickItem* in = strip_->Find(view::kAudioInBox);
        QCOMPARE(in->x(), 0.0);
        QCOMPARE(in->width(), 38.0);
    }

    // A second pause 30 ms into the first neither restarts nor extends it: one pause runs,
    // with clearly less left than a fresh one (the timer is coarse: 5 % either way), and
    // the strip follows again once it ends. (Timed on the
    // pause's own timer: a loaded machine stretches the wall-clock gaps of the test.)
    void aRunningPauseIsNotExtended()
    {
        TimelineController& controller = OpenDemo();
        QSignalSpy reached(strip_->Timeline(), SIGNAL(setViewStart(int)));
        QElapsedTimer clock;
        clock.start();
        controller.PauseViewStartSync(100);
        QTest::qWait(30);
        controller.PauseViewStartSync(100);
        const QList<QTimer*> pauses = controller.findChildren<QTimer*>();
        QCOMPARE(pauses.size(), 1);
        QVERIFY2(pauses.front()->remainingTime() < 90, qPrintable(QString::number(pauses.front()->remainingTime())));
        emit controller.SetViewStart_(0);
        QCOMPARE(reached.size(), 0);
        while (reached.isEmpty() && clock.elapsed() < 1000) {
            emit controller.SetViewStart_(0);
            QTest::qWait(5);
        }
        QCOMPARE(reached.size(), 1);
        QVERIFY2(clock.elapsed() >= 80, qPrintable(QString::number(clock.elapsed())));
    }

    // The pending reconnection goes with its controller (a new show replaces it).
    void aControllerDeletedWithinAPauseIsNotTouched()
    {
        OpenDemo().PauseViewStartSync(100);
        QTest::qWait(10);
        strip_->DeleteController();
        QTest::qWait(300);
    }
};

QTEST_MAIN(TimelineViewTest)
#include "TimelineViewTest.moc"
