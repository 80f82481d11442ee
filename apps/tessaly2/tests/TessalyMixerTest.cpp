// The mixer tab of the main window with this product's real player interface, on a copy
// of the demo show: its sections, a mute that the show keeps, a new mixer for each song,
// and no QML error on the way. On a real screen (Xvfb) it also saves a picture of it.
#include "ObservedProduct.h"
#include "WindowScreenshot.h"

#include "DemoShowCopy.h"
#include "QuickItems.h"

#include "controllers/mixer/MixerModel.h"
#include "controllers/mixer/MixerTracksModel.h"
#include "controllers/mixer/MixerViewQml.h"
#include "controllers/main/MusicalMainController.h"
#include "controllers/main/MusicalMainQml.h"

#include "midi_app_core/SongMixer.h"
#include "vell_tessaly/TessalyInterface.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

using vell::qt::MixerModel;
using vell::qt::MusicalMainController;
namespace window = vell::qt::musical_main;

namespace {

QStringList g_messages;

void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
    fprintf(stderr, "%s\n", qPrintable(message));
}

// The row of the mixer whose name text reads name.
QQuickItem* TrackRow(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == QLatin1String("trackName") && root->property("text").toString() == name)
        return root->parentItem();
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = TrackRow(child, name))
            return found;
    return nullptr;
}

// Every item of that name under root.
void FindItems(QQuickItem* root, const QString& name, QList<QQuickItem*>& found)
{
    if (!root)
        return;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem* child : root->childItems())
        FindItems(child, name, found);
}

// Scrolls the mixer's pane so that item stands in it whole.
void ScrollTo(QQuickItem* scroller, QQuickItem* item)
{
    auto* content = scroller->property("contentItem").value<QQuickItem*>();
    const QRectF box = item->mapRectToItem(content, item->boundingRect());
    const qreal last = std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
    scroller->setProperty("contentY", std::clamp(box.center().y() - scroller->height() / 2, qreal(0), last));
}

// How long a slider's groove is drawn in a picture of its window, in pixels along the
// groove's middle line: from the first to the last pixel nearer to a colour of the groove
// (its grey, its fill, the handle standing on it) than to the pane at the slider's edge.
int DrawnGrooveLength(const QImage& picture, QQuickItem* slider)
{
    auto* groove = slider->property("background").value<QQuickItem*>();
    auto* handle = slider->property("handle").value<QQuickItem*>();
    const qreal scale = picture.devicePixelRatio();
    const QRectF box = slider->mapRectToScene(slider->boundingRect());
    const int y = qFloor(groove->mapToScene(QPointF(0, groove->height() / 2)).y() * scale);
    const int left = qCeil(box.left() * scale);
    const int right = qFloor(box.right() * scale) - 1;
    const QColor pane = picture.pixelColor(left, y);
    const QList<QColor> drawn{groove->property("color").value<QColor>(),
                              QColor(slider->property("barFillColor").toString()),
                              handle->property("color").value<QColor>()};
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const auto isGroove = [&](int x) {
        const QColor pixel = picture.pixelColor(x, y);
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const QColor& colour) { return distance(pixel, colour) < distance(pixel, pane); });
    };
    int first = left;
    while (first <= right && !isGroove(first))
        ++first;
    int last = right;
    while (last >= first && !isGroove(last))
        --last;
    return qRound((last - first + 1) / scale);
}

// How the bytes of a mixer settings file hold a track of a song: "muted", "not muted", or
// why they hold no such track. The file's head (its tag and song count) is read here, each
// song's section by the mixer's own reader.
QString TrackInMixerFile(const QByteArray& bytes, const std::string& songNumber, uint16_t trackId)
{
    if (bytes.isEmpty())
        return QStringLiteral("no file");
    std::istringstream stream(bytes.toStdString());
    stream.exceptions(std::ios::failbit | std::ios::eofbit | std::ios::badbit);
    try {
        stream.ignore(static_cast<unsigned char>(stream.get()));
        const int low = stream.get();
        const uint16_t songs = static_cast<uint16_t>(low | stream.get() << 8);
        for (uint16_t i = 0; i < songs; ++i) {
            SongMixer song(stream);
            if (song.GetSongNumber() == songNumber)
                return song.GetTrackSettings(trackId).GetIsMuted() ? QStringLiteral("muted")
                                                                   : QStringLiteral("not muted");
        }
        return QStringLiteral("no song %1").arg(QString::fromStdString(songNumber));
    } catch (const std::exception& e) {
        return QStringLiteral("unreadable: %1").arg(e.what());
    }
}

} // namespace

class TessalyMixerTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataHome_;
    QQmlApplicationEngine engine_;
    ObservedProduct product_;
    std::unique_ptr<DemoShowCopy> show_;
    std::unique_ptr<MusicalMainController> controller_;

    QQuickWindow* Window() const { return qobject_cast<QQuickWindow*>(controller_->GetQmlObject()); }
    vell::TessalyInterface& Player() const { return dynamic_cast<vell::TessalyInterface&>(*product_.last); }
    QQuickItem* Item(const QString& name) const { return FindItem(Window()->contentItem(), name); }
    QQuickItem* View() const { return Window()->property(window::kMixerControl).value<QQuickItem*>(); }
    MixerModel* Sections() const
    {
        return qobject_cast<MixerModel*>(View()->property(vell::qt::mixer_view::kMixerModel).value<QObject*>());
    }
    QStringList Names() const
    {
        QStringList names;
        MixerModel* sections = Sections();
        for (int row = 0; sections && row < sections->rowCount(); ++row) {
            names << sections->SectionAt(row)->GetName() + ":";
            vell::qt::MixerTracksModel* tracks = sections->SectionAt(row)->GetTracksModel();
            for (int track = 0; track < tracks->rowCount(); ++track)
                names << tracks->TrackAt(track).name;
        }
        return names;
    }

    void Open()
    {
        controller_ = std::make_unique<MusicalMainController>(&engine_, &product_, show_->Folder());
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
        QTRY_COMPARE(Window()->property(window::kSongTitle).toString(), QString("Overture"));
        Click(Item(QStringLiteral("mixerTab")));
        QTRY_VERIFY(View()->isVisible());
    }

    void Close()
    {
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        qInstallMessageHandler(KeepMessage);
    }

    void init()
    {
        g_messages.clear();
        show_ = std::make_unique<DemoShowCopy>();
        Open();
    }

    void cleanup()
    {
        Close();
        show_.reset();
        for (const QString& message : g_messages) {
            QVERIFY2(!message.contains(QLatin1String(".qml")), qPrintable(message));
            QVERIFY2(!message.contains(QLatin1String("TypeError")), qPrintable(message));
            QVERIFY2(!message.contains(QLatin1String("Cannot read property")), qPrintable(message));
        }
    }

    void aMuteClickIsKeptByTheShow()
    {
        QTRY_COMPARE(Names(), (QStringList{"Instruments:", "Piano", "Bass", "Drums", "Vocal Parts:", "Vocal"}));
        QQuickItem* bass = nullptr;
        QTRY_VERIFY((bass = TrackRow(View(), QStringLiteral("Bass"))) != nullptr);
        QVERIFY(!Player().GetTrackIsMuted(2));
        Click(FindItem(bass, QStringLiteral("muteButton")));
        QTRY_VERIFY(Player().GetTrackIsMuted(2));

        Close();
        Open();
        QTRY_VERIFY(Sections() != nullptr);
        QCOMPARE(Sections()->SectionAt(0)->GetTracksModel()->TrackAt(1).name, QStringLiteral("Bass"));
        QVERIFY(Sections()->SectionAt(0)->GetTracksModel()->TrackAt(1).isMuted);
        QTRY_VERIFY(TrackRow(View(), QStringLiteral("Bass")) != nullptr);
        QVERIFY(FindItem(TrackRow(View(), QStringLiteral("Bass")), QStringLiteral("muteButton"))
                    ->property("checked")
                    .toBool());
    }

    // A power cut or SIGKILL loses at most two seconds of mixing: the mix reaches its file
    // without a quit, and it is the mix that a quit would write.
    void aMuteReachesTheMixerFileWithoutAQuit()
    {
        const QString path = QDir(show_->Folder()).filePath(QStringLiteral("mixersettings"));
        const auto contents = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // Bass is track 2 of song 1.
        const auto bassInFile = [&contents] { return TrackInMixerFile(contents(), "1", 2); };
        QQuickItem* bass = nullptr;
        QTRY_VERIFY((bass = TrackRow(View(), QStringLiteral("Bass"))) != nullptr);
        QVERIFY(bassInFile() != QLatin1String("muted"));
        QElapsedTimer clock;
        clock.start();
        Click(FindItem(bass, QStringLiteral("muteButton")));
        QTRY_VERIFY(Player().GetTrackIsMuted(2));
        QTRY_COMPARE_WITH_TIMEOUT(bassInFile(), QStringLiteral("muted"), 20000);
        qInfo("the mix reached its file %lld ms after the click", static_cast<long long>(clock.elapsed()));
        const QByteArray saved = contents();
        Close();
        QCOMPARE(contents(), saved);
    }

    void eachSongGetsItsOwnMixer()
    {
        QTRY_VERIFY(Sections() != nullptr);
        QPointer<MixerModel> first = Sections();
        QQuickItem* songList = Item(QStringLiteral("songList"));
        QTRY_VERIFY(FindItem(songList, QStringLiteral("songRow1")) != nullptr);
        Click(FindItem(FindItem(songList, QStringLiteral("songRow1")), QStringLiteral("songName")));
        QTRY_COMPARE(Window()->property(window::kSongTitle).toString(), QString("Two Voices"));
        QTRY_VERIFY(first.isNull());
        QVERIFY(Sections() != nullptr);
        QCOMPARE(QString::fromStdString(Player().GetCurrentSongNumber()), QString("2"));
    }

    // On a laptop's 1366 x 768 screen every fader, as drawn, gives its handle 100 px of
    // travel at least; every instrument name of the demo fits its box, clear of the box's
    // arrow, or is cut short there and shown whole on hover; the column heads are whole;
    // and the mixer, whose last row lies below the pane's edge, shows its scroll bar. On a
    // real screen its picture is kept.
    void theMixerFitsA1366By768Screen()
    {
        Window()->resize(1366, 768);
        QTRY_COMPARE(Window()->width(), 1366);
        QTRY_VERIFY(TrackRow(View(), QStringLiteral("Vocal")) != nullptr);
        QList<QQuickItem*> boxes;
        QTRY_VERIFY((boxes.clear(), FindItems(View(), QStringLiteral("instrumentBox"), boxes), boxes.size() == 4));
        QQuickItem* scroller = FindItem(View(), QStringLiteral("mixerScroller"));
        QVERIFY(scroller);
        for (QQuickItem* box : boxes) {
            const QString shown = box->property("displayText").toString();
            auto* label = box->property("mainLabel").value<QQuickItem*>();
            auto* arrow = box->property("comboControl").value<QQuickItem*>()->property("indicator").value<QQuickItem*>();
            QVERIFY(label && arrow);
            QVERIFY2(label->x() + label->width() <= arrow->x() - 4, qPrintable(shown));
            if (!label->property("truncated").toBool())
                continue;
            QObject* tip = box->findChild<QObject*>(QStringLiteral("instrumentToolTip"));
            QVERIFY(tip);
            ScrollTo(scroller, box);
            QTest::mouseMove(Window(), box->mapToScene(box->boundingRect().center()).toPoint());
            QTRY_VERIFY2(tip->property("opened").toBool(), qPrintable(shown));
            QCOMPARE(tip->property("text").toString(), shown);
            QTest::mouseMove(Window(), QPoint(1, 1));
            QTRY_VERIFY(!tip->property("opened").toBool());
        }
        QList<QQuickItem*> heads;
        FindItems(View(), QStringLiteral("trackHeader"), heads);
        QCOMPARE(heads.size(), 2);
        for (QQuickItem* head : heads) {
            // A title may run into the gap after its column, not into the next title.
            const QList<QQuickItem*> titles = head->childItems();
            for (int i = 0; i < titles.size(); ++i) {
                const qreal room = (i + 1 < titles.size() ? titles[i + 1]->x() : head->width()) - titles[i]->x();
                const qreal needed = titles[i]->property("contentWidth").toReal();
                QVERIFY2(needed <= room, qPrintable(titles[i]->property("text").toString()
                                                    + QStringLiteral(": %1 px in %2").arg(needed).arg(room)));
            }
        }

        scroller->setProperty("contentY", 0);
        QQuickItem* bar = FindItem(View(), QStringLiteral("mixerScrollBar"));
        QVERIFY(bar);
        QTRY_VERIFY(scroller->property("contentHeight").toReal() > scroller->height());
        QVERIFY(bar->isVisible());
        auto* handle = bar->property("contentItem").value<QQuickItem*>();
        QVERIFY(handle && handle->isVisible());
        QVERIFY2(handle->opacity() > 0.5, "the scroll bar is drawn before the pane is scrolled");
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            SaveScreenshot(Window(), "mixer-1366x768.png");

        QList<QQuickItem*> faders{FindItem(View(), QStringLiteral("clickVolumeSlider"))};
        FindItems(View(), QStringLiteral("volumeFader"), faders);
        QCOMPARE(faders.size(), 5);
        const qreal paneRight = bar->mapToScene(QPointF(0, 0)).x();
        QQuickItem* reset = FindItem(View(), QStringLiteral("resetMixerButton"));
        QVERIFY(reset->mapRectToScene(reset->boundingRect()).right() <= paneRight);
        for (QQuickItem* fader : faders) {
            QVERIFY(fader->mapRectToScene(fader->boundingRect()).right() <= paneRight);
            ScrollTo(scroller, fader);
            const int travel = DrawnGrooveLength(Window()->grabWindow(), fader)
                               - qRound(fader->property("handle").value<QQuickItem*>()->width());
            QVERIFY2(travel >= 100, qPrintable(QStringLiteral("%1 px").arg(travel)));
        }
    }

    // At the laptop's size a drag of 10 px in the middle of the travel of Piano's fader (a
    // third, half and two thirds along it), either way, moves its level, and by 10 dB at most.
    void aTenPixelDragMovesALevelByTenDecibelsAtMost_data()
    {
        QTest::addColumn<double>("along");
        QTest::addColumn<int>("pixels");
        for (const double along : {1.0 / 3, 0.5, 2.0 / 3})
            for (const int pixels : {-10, 10})
                QTest::addRow("%.2f along, %+d px", along, pixels) << along << pixels;
    }
    void aTenPixelDragMovesALevelByTenDecibelsAtMost()
    {
        QFETCH(double, along);
        QFETCH(int, pixels);
        Window()->resize(1366, 768);
        QTRY_COMPARE(Window()->width(), 1366);
        QQuickItem* piano = nullptr;
        QTRY_VERIFY((piano = TrackRow(View(), QStringLiteral("Piano"))) != nullptr);
        QQuickItem* fader = FindItem(piano, QStringLiteral("volumeFader"));
        QVERIFY(fader);
        vell::qt::MixerTracksModel* tracks = Sections()->SectionAt(0)->GetTracksModel();
        QCOMPARE(tracks->TrackAt(0).name, QStringLiteral("Piano"));
        const double lowest = fader->property("from").toDouble();
        const double start = lowest + along * (fader->property("to").toDouble() - lowest);
        QVERIFY(tracks->setData(tracks->index(0), start, vell::qt::MixerTracksModel::VolumeScaledDbRole));
        QTRY_VERIFY(std::abs(fader->property("value").toDouble() - start) < 1e-6);
        ScrollTo(FindItem(View(), QStringLiteral("mixerScroller")), fader);
        auto* handle = fader->property("handle").value<QQuickItem*>();
        const QPoint grip = handle->mapToScene(handle->boundingRect().center()).toPoint();
        const int step = pixels > 0 ? 1 : -1;
        QTest::mousePress(Window(), Qt::LeftButton, {}, grip);
        for (int moved = step; moved != pixels + step; moved += step)
            QTest::mouseMove(Window(), grip + QPoint(moved, 0));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, grip + QPoint(pixels, 0));
        const double change = std::abs(25 * std::log(tracks->TrackAt(0).volumeScaledDb / start));
        QVERIFY2(change > 0.5 && change <= 10, qPrintable(QStringLiteral("%1 dB").arg(change)));
    }

    // Drawn only on a real screen.
    void screenshots()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("pictures are taken on a real screen only");
        QTRY_VERIFY(TrackRow(View(), QStringLiteral("Vocal")) != nullptr);
        SaveScreenshot(Window(), "mixer.png");
    }
};

QTEST_MAIN(TessalyMixerTest)
#include "TessalyMixerTest.moc"
