// Starts the program in this process as a new user would (a fresh home and data folder,
// no arguments) and uses it as one: confirms the welcome notice, plays, stops and closes.
// Built beside the program, so that it finds the bundled demo show as the program does.
#include "tessaly2/TessalyApp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <iostream>

// These modules are linked in statically: the macros reference their plugins, which the linker
// could otherwise leave out, and the QML imports would then fail.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

// Matched in full, so the main window counts as found only once its title names the demo show and
// its theatre.
constexpr char kMainTitle[] = "Tessaly - Demo Show - Demo Theatre";
// Not 0, so a run broken off by the driver also fails main's check of the exit status.
constexpr int kDriverFailed = 3;

// Shared by the driver, which runs inside the program's event loop, and main, which prints the
// list after the program has gone.
QStringList failures;

// Stops the run; main reports why.
bool Require(bool condition, const QString& what)
{
    // exit() only asks the event loop to end and then returns, so callers in the driver must
    // return themselves. Once the application object is gone it does nothing, and main's checks
    // just record their failures.
    if (!condition) {
        failures << what;
        QCoreApplication::exit(kDriverFailed);
    }
    return condition;
}

QQuickWindow* MainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->title() == QLatin1String(kMainTitle) && window->isVisible())
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

// A notice is recognised by having an okCheckboxString property at all, whatever its value. A
// hidden one is not returned, which is how Drive sees that the notice was confirmed.
QWindow* Notice(const QString& title)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("okCheckboxString").isValid() &&
            window->property("title").toString() == title)
            return window;
    return nullptr;
}

QQuickItem* Item(QQuickWindow* window, const char* name)
{
    // Searches by objectName through all levels of children and gives null when there is no match.
    return window->findChild<QQuickItem*>(QLatin1String(name));
}

void Click(QQuickItem* item)
{
    // The click needs a position in the window, so the item's centre is mapped to the scene: an
    // unscaled 40 by 20 item at (100, 50) is clicked at (120, 60).
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

void SaveScreenshot(QQuickWindow* window)
{
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    for (int frame = 1; frame <= 3; ++frame) {
        // An idle window draws nothing, so each round asks for a frame and waits until the count
        // of swapped frames reaches its number.
        window->update();
        if (!Require(QTest::qWaitFor([&frames, frame] { return frames.count() >= frame; }, 5000),
                     "the window draws no frame"))
            return;
    }
    const QImage image = window->grabWindow();
    Require(QDir().mkpath(VELL_TEST_ARTIFACTS_DIR) && image.save(VELL_TEST_ARTIFACTS_DIR "/first-run.png"),
            "the screenshot could not be saved");
}

// Runs inside the program's own event loop. The waits keep processing events, so the program
// carries on meanwhile. Each step needs the one before it, hence the return after a failure. A
// good run ends by closing the window and not by exit(), so the status main sees is the program's
// own.
void Drive()
{
    QQuickWindow* window = nullptr;
    if (!Require(QTest::qWaitFor([&window] { return (window = MainWindow()) != nullptr; }, 20000),
                 "no main window titled " + QString(kMainTitle)))
        return;
    QWindow* welcome = nullptr;
    if (!Require(QTest::qWaitFor([&welcome] { return (welcome = Notice("Welcome to Tessaly")) != nullptr; }, 5000),
                 "no welcome notice"))
        return;
    welcome->requestActivate();
    // A sanitizer build on a loaded machine can take longer than the default 5 s to show it.
    if (!Require(QTest::qWaitForWindowActive(welcome, 20000), "the welcome notice does not take the keyboard"))
        return;
    QTest::keyClick(welcome, Qt::Key_Enter);
    if (!Require(QTest::qWaitFor([] { return !Notice("Welcome to Tessaly"); }, 5000),
                 "Enter does not confirm the welcome notice"))
        return;

    // Reads the window's properties anew at each call, so the waits below see the position move.
    const auto banner = [window] {
        return window->property("songTitle").toString() + " " + window->property("measure").toString() + " | " +
               window->property("beat").toString();
    };
    if (!Require(QTest::qWaitFor([&] { return banner() == "Overture 0001 | 01"; }, 5000),
                 "the banner shows " + banner()))
        return;
    SaveScreenshot(window);

    QQuickItem* playControl = Item(window, "playControl");
    QQuickItem* play = Item(window, "playButton");
    QQuickItem* stop = Item(window, "stopButton");
    if (!Require(playControl && play && stop, "no transport buttons"))
        return;
    Click(play);
    // Two changes are needed, so a single jump after the click does not pass for playing: from
    // 0001 | 01, the text must change to, say, 0001 | 02 and then once more.
    QString position = banner();
    int changes = 0;
    const bool moved = QTest::qWaitFor(
        [&] {
            if (banner() != position) {
                position = banner();
                ++changes;
            }
            return playControl->property("stopToggled").toBool() && changes >= 2;
        },
        5000);
    if (!Require(moved, QString("Play: stop toggled %1, %2 changes of the position")
                            .arg(playControl->property("stopToggled").toBool())
                            .arg(changes)))
        return;
    Click(stop);
    if (!Require(QTest::qWaitFor([&] { return !playControl->property("stopToggled").toBool(); }, 5000),
                 "Stop does not stop"))
        return;
    window->close();
}

void StartDriver()
{
    // The application is still being constructed when this runs; the zero timer holds Drive back
    // until an event loop is running.
    QTimer::singleShot(0, qApp, Drive);
}

// Relative path to content, for comparing folders byte by byte.
QMap<QString, QByteArray> Contents(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    // Hidden files count too, while empty folders leave no trace. A folder that does not exist
    // gives an empty map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // The hash stands for the content. A file that cannot be opened still gets an entry, so it
        // is not mistaken for a missing one.
        contents[QDir(folder).relativeFilePath(path)] = file.open(QIODevice::ReadOnly)
                                                            ? QCryptographicHash::hash(file.readAll(),
                                                                                       QCryptographicHash::Sha256)
                                                            : QByteArray("<unreadable>");
    }
    return contents;
}

} // namespace

// Qt calls this while the application object is constructed. Main could not start the driver
// itself, since the constructor of TessalyApp does not return until the program has run.
Q_COREAPP_STARTUP_FUNCTION(StartDriver)

int main(int, char** argv)
{
    QTemporaryDir home;
    // Set before the application exists, so that the program finds its user folders inside the
    // temporary one.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString bundled = QDir(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath()).filePath("demo-show/Demo Show");
    const QString data = QDir(home.path()).filePath("tessaly");
    const QMap<QString, QByteArray> before = Contents(bundled);

    int argc = 1;
    char* arguments[] = {argv[0], nullptr};
    int status = -1;
    {
        // The block destroys the application before the checks, so whatever it writes while
        // shutting down is on disk by then.
        vell::qt::TessalyApp app(argc, arguments);
        status = app.ExitStatus();
    }

    Require(status == 0, QString("the run ended with status %1").arg(status));
    // Guards the comparisons below: if the bundled show were not found, both maps would be empty
    // and would match.
    Require(before.size() == 7, QString("the bundled show has %1 files").arg(before.size()));
    Require(Contents(bundled) == before, "the bundled show changed");
    // Closing the show stores the operator's mix beside the copied files; every bundled file stays as it was.
    QMap<QString, QByteArray> copy = Contents(QDir(data).filePath("Demo Show"));
    // remove() returns how many entries it took out. With this file gone from the map, the rest
    // can be compared directly with the bundled show.
    Require(copy.remove("mixersettings") == 1, "closing the show wrote no mixersettings");
    Require(copy == before, "the copy differs from the bundled show");
    Require(!QFileInfo::exists(QDir(data).filePath("general_settings.vell")), "general settings were written");
    for (const QString& failure : failures)
        std::cerr << "FAIL: " << failure.toStdString() << "\n";
    if (failures.isEmpty())
        std::cout << "PASS: first run\n";
    return failures.isEmpty() ? 0 : 1;
}
