// The main window controller on a copy of the demo show with this product's description
// and its real player interface.
#include "tessaly2/TessalyPlayerFactory.h"

#include "DemoShowCopy.h"

#include "controllers/main/MusicalMainController.h"
#include "qt_base/QmlController.h"

#include <QDate>
#include <QDirIterator>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Both cases share one engine and one product object, with the user's data folder moved to a
// temporary directory before either case asks for it. The first case questions the product
// directly. The second builds a controller on a show copy, reads the properties of its root QML
// object, then destroys it and looks for leftover threads in /proc, which ties the test to Linux.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

using vell::qt::MusicalMainController;
using vell::qt::TessalyPlayerFactory;

namespace {

QStringList ThreadNames()
{
    QStringList names;
    QDirIterator tasks("/proc/self/task", QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        QFile comm(tasks.next() + "/comm");
        // A thread can end between the listing and this open; its file then fails to open and the
        // thread is left out.
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

// Counts hidden views too, since visibility is not asked. The main window does not count, as the
// expected 0 with it open shows.
int NoticeViews()
{
    int views = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        views += qobject_cast<QQuickView*>(window) ? 1 : 0;
    return views;
}

} // namespace

class TessalyMainWindowTest : public QObject {
    Q_OBJECT

private:
    // Declared first and so destroyed last: the directory is removed only after the engine and the
    // product are gone.
    QTemporaryDir dataHome_;
    QQmlApplicationEngine engine_;
    TessalyPlayerFactory product_;

private slots:
    void initTestCase()
    {
        // Has to come before the first GetDataFolder call, whose result is expected under this
        // directory.
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void productDescription()
    {
        QCOMPARE(product_.GetVersionString(), QString("2.5.0"));
        QCOMPARE(product_.buildTag, QString());
        QCOMPARE(QString::fromStdString(product_.GetDataFolder()), QDir(dataHome_.path()).filePath("tessaly"));
        QVERIFY(QFileInfo(QDir(dataHome_.path()).filePath("tessaly")).isDir());
        // The product's mixer answers; over no player of this product it builds nothing.
        const auto mixer = product_.CreateMixerController(nullptr, &engine_, nullptr, nullptr);
        QVERIFY(mixer);
        QVERIFY(!mixer->GetQmlObject());
    }

    void theWindowOpensOnTheDemoAndItsThreadsEndWithIt()
    {
        DemoShowCopy show;
        // Held by pointer so that the case can destroy it midway, while the show copy is still
        // there.
        auto controller = std::make_unique<MusicalMainController>(&engine_, &product_, show.Folder());
        QObject* window = controller->GetQmlObject();
        QCOMPARE(window->property("title").toString(), QString("Tessaly - Demo Show - Demo Theatre"));
        QCOMPARE(window->property("exportBaseName").toString(),
                 "Export - " + QDate::currentDate().toString("yyyy-MM-dd") + " - Demo Show - Demo Theatre");
        QCOMPARE(window->property("cornerLogoSource").toUrl(), QUrl("qrc:/images/tessaly"));
        QCOMPARE(window->property("showMixer").toBool(), true);
        QCOMPARE(window->property("showScore").toBool(), true);
        QCOMPARE(window->property("oscEnable").toBool(), false);
        QCOMPARE(window->property("albumArtImageUrl").toUrl(),
                 QUrl::fromLocalFile(show.FilePath("AlbumArtwork.jpg")));
        QCOMPARE(window->property("showAlbumArtImage").toBool(), true);
        // The demo's 600 x 600 artwork is held at twice its 75-pixel square, not at full size.
        auto* albumArt = window->property("albumArtImageControl").value<QObject*>();
        QVERIFY(albumArt);
        // Polled because the picture may still be loading; the height is then known as well.
        QTRY_COMPARE(albumArt->property("implicitWidth").toReal(), 150.0);
        QCOMPARE(albumArt->property("implicitHeight").toReal(), 150.0);
        QCOMPARE(NoticeViews(), 0);

        QTRY_COMPARE(window->property("songTitle").toString(), QString("Overture"));
        QTRY_COMPARE(window->property("measure").toString(), QString("0001"));
        QTRY_COMPARE(window->property("beat").toString(), QString("01"));

        // Proves that the thread runs under this name, without which its absence below would mean
        // nothing.
        QVERIFY(ThreadNames().contains("GuiUpdate"));
        controller.reset();
        // Objects released with deleteLater go only when this event is delivered, and no event
        // loop runs here to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Read once, without a retry, so the threads must have ended by the time the controller's
        // destruction is complete.
        const QStringList left = ThreadNames();
        for (const char* name : {"GuiUpdate", "update_generator", "midi_output"})
            QVERIFY2(!left.contains(name), name);
    }
};

QTEST_MAIN(TessalyMainWindowTest)
#include "TessalyMainWindowTest.moc"
