// Starts the program in this process as a new user would, on a real screen (Xvfb), and
// counts the frames the main window draws: at rest with the demo show open, next to none;
// while it plays, no more than the shown values change: the playhead, which moves at the
// player's feed rate (each pass of the feed, about every sound block), and the transport's pulse.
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
// The pulse of Exit Vamp steps 10 times a second, on its own timer.
constexpr int kPulseStepsPerSecond = 10;
// A frame already under way when the count starts or a feed pass that lands beside a pulse step.
constexpr int kSlackFrames = 3;

struct Counts {
    int frames = 0;
    int playheadMoves = 0;
};

Counts CountIn(QQuickWindow* window, QObject* playhead, int milliseconds)
{
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    QSignalSpy moves(playhead, SIGNAL(basePosChanged()));
    QTest::qWait(milliseconds);
    return {static_cast<int>(frames.count()), static_cast<int>(moves.count())};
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

    auto* playhead = window->findChild<QObject*>("playhead");
    if (!Require(playhead != nullptr, "no playhead in the main window"))
        return;

    QTest::qWait(kSettleMs);
    const int idle = CountIn(window, playhead, kCountMs).frames;
    Require(idle <= kMaxIdleFrames,
            QString("the idle main window swapped %1 frames in %2 ms").arg(idle).arg(kCountMs));

    QMetaObject::invokeMethod(window, "play");
    QTest::qWait(kSettleMs);
    const Counts playing = CountIn(window, playhead, kCountMs);
    Require(playing.playheadMoves > 0, "the playhead did not move while playing");
    const int allowed = playing.playheadMoves + kPulseStepsPerSecond * kCountMs / 1000 + kSlackFrames;
    Require(playing.frames <= allowed, QString("the playing main window swapped %1 frames in %2 ms, for %3 moves "
                                               "of the playhead")
                                           .arg(playing.frames)
                                           .arg(kCountMs)
                                           .arg(playing.playheadMoves));
    qInfo("frames in %d ms: %d at rest, %d playing (%d moves of the playhead)", kCountMs, idle, playing.frames,
          playing.playheadMoves);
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
