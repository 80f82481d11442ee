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
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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

    // On a laptop's 1366 x 768 screen every instrument name of the demo fits its box, clear
    // of the box's arrow, and the mixer, whose last row lies below the pane's edge, shows
    // its scroll bar. On a real screen its picture is kept.
    void theMixerFitsA1366By768Screen()
    {
        Window()->resize(1366, 768);
        QTRY_COMPARE(Window()->width(), 1366);
        QTRY_VERIFY(TrackRow(View(), QStringLiteral("Vocal")) != nullptr);
        QList<QQuickItem*> boxes;
        QTRY_VERIFY((boxes.clear(), FindItems(View(), QStringLiteral("instrumentBox"), boxes), boxes.size() == 4));
        for (QQuickItem* box : boxes) {
            const QString shown = box->property("displayText").toString();
            auto* label = box->property("mainLabel").value<QQuickItem*>();
            auto* arrow = box->property("comboControl").value<QQuickItem*>()->property("indicator").value<QQuickItem*>();
            QVERIFY(label && arrow);
            QTRY_VERIFY2(!label->property("truncated").toBool(), qPrintable(shown));
            QVERIFY2(label->x() + label->width() <= arrow->x() - 4, qPrintable(shown));
        }

        QQuickItem* scroller = FindItem(View(), QStringLiteral("mixerScroller"));
        QQuickItem* bar = FindItem(View(), QStringLiteral("mixerScrollBar"));
        QVERIFY(scroller && bar);
        QTRY_VERIFY(scroller->property("contentHeight").toReal() > scroller->height());
        QVERIFY(bar->isVisible());
        auto* handle = bar->property("contentItem").value<QQuickItem*>();
        QVERIFY(handle && handle->isVisible());
        QVERIFY2(handle->opacity() > 0.5, "the scroll bar is drawn before the pane is scrolled");
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            SaveScreenshot(Window(), "mixer-1366x768.png");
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
