// Starts the program in this process as a new user would, on a real screen (Xvfb), and
// counts the frames the main window draws: at rest with the demo show open, next to none;
// while it plays, no more than the player's feed and the transport's pulse ask for.
#include "InProcessRun.h"

#include <QElapsedTimer>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

using in_process_run::Require;

constexpr int kPatience = 20000;
constexpr int kSettleMs = 1500;
constexpr int kCountMs = 3000;
constexpr int kMaxIdleFrames = 3;
// The feed updates the window about 30 times a second; the pulse of Exit Vamp 10 times.
constexpr int kMaxPlayingFramesPerSecond = 45;

int FramesIn(QQuickWindow* window, int milliseconds)
{
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    QTest::qWait(milliseconds);
    return frames.count();
}

void Drive()
{
    QWindow* welcome = nullptr;
    if (!Require(QTest::qWaitFor([&welcome] { return (welcome = in_process_run::WindowTitled("Welcome to Tessaly")); },
                                 kPatience),
                 "no welcome notice"))
        return;
    QMetaObject::invokeMethod(welcome, "runOkAction");
    auto* window = qobject_cast<QQuickWindow*>(in_process_run::WindowTitled("Tessaly - Demo Show - Demo Theatre"));
    if (!Require(window != nullptr, "no main window") ||
        !Require(QTest::qWaitFor([window] { return window->property("songTitle").toString() == "Overture"; },
                                 kPatience),
                 "the first song is not shown"))
        return;

    QTest::qWait(kSettleMs);
    const int idle = FramesIn(window, kCountMs);
    Require(idle <= kMaxIdleFrames,
            QString("the idle main window swapped %1 frames in %2 ms").arg(idle).arg(kCountMs));

    QMetaObject::invokeMethod(window, "play");
    QTest::qWait(kSettleMs);
    const int playing = FramesIn(window, kCountMs);
    Require(playing <= kMaxPlayingFramesPerSecond * kCountMs / 1000,
            QString("the playing main window swapped %1 frames in %2 ms").arg(playing).arg(kCountMs));
    qInfo("frames in %d ms: %d at rest, %d playing", kCountMs, idle, playing);
    QMetaObject::invokeMethod(window, "stop");
    QCoreApplication::exit(0);
}

} // namespace

IN_PROCESS_RUN_DRIVER(Drive)

int main(int, char** argv)
{
    const in_process_run::DataHome home;
    char* arguments[] = {argv[0], nullptr};
    int argc = 1;
    const int status = vell::qt::TessalyApp(argc, arguments).ExitStatus();
    Require(status == 0, QString("the run ended with status %1").arg(status));
    return in_process_run::Report();
}
