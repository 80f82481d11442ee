// Loaded into the real program (LD_PRELOAD) by the tests that run it in its own process:
// it acts in the main window as the operator would, step by step, and says on standard
// output what it did and saw. TESSALY_TEST_DRIVER lists the steps, comma-separated:
//   muteBass, mutePiano  clicks the track's "M" in the mixer tab
//   cut          makes a cut over the bars at ticks 9600 to 11520 through the cut tool
//   play         clicks Play
//   stop         clicks Stop
//   share        presses the edit bar's Share (its web requests run after this step)
//   clickVolume  sets the mixer's click volume to -6 dB
//   windows      prints "driver: windows <titles>": the other windows on screen, or "none"
//   waitGo       waits until the file named by TESSALY_TEST_GO exists
//   raise<N>     raises SIGTERM N times in a row, on the main thread
//   report       prints "driver: Bass muted <true|false>", then the same for Piano
//   box          without the main window: prints "driver: box <text>" of the "Start-up
//                Failed" box (line breaks as "|"), then clicks its OK
//   notice       waits for the notice of edits that earlier runs kept, prints
//                "driver: notice <text>" (line breaks as "|"), then confirms it
// The welcome notice is confirmed first. After each step it prints "driver: done <step>",
// after the last "driver: ready"; a step that cannot be done within its time prints
// "driver: failed <step>".
#include "QuickItems.h"

#include "controllers/main/MusicalMainQml.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>

namespace {

namespace window = vell::qt::musical_main;

constexpr int kPollMs = 100;
constexpr std::chrono::seconds kStepTime(120);

void Say(const QString& line)
{
    std::printf("driver: %s\n", qPrintable(line));
    std::fflush(stdout);
}

QQuickWindow* MainWindow()
{
    for (QWindow* candidate : QGuiApplication::topLevelWindows())
        if (candidate->property(window::kSongTitle).isValid())
            return qobject_cast<QQuickWindow*>(candidate);
    return nullptr;
}

QWindow* WindowTitled(const QString& title)
{
    for (QWindow* candidate : QGuiApplication::topLevelWindows())
        if (candidate->isVisible() && candidate->property("title").toString() == title)
            return candidate;
    return nullptr;
}

QQuickItem* MixerView()
{
    QQuickWindow* main = MainWindow();
    return main ? main->property(window::kMixerControl).value<QQuickItem*>() : nullptr;
}

QQuickItem* TrackMute(const QString& track)
{
    QQuickItem* view = MixerView();
    if (!view || !view->isVisible())
        return nullptr;
    QQuickItem* name = nullptr;
    std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
        if (name)
            return;
        if (item->objectName() == QLatin1String("trackName") && item->property("text").toString() == track)
            name = item;
        for (QQuickItem* child : item->childItems())
            find(child);
    };
    find(view);
    return name ? FindItem(name->parentItem(), QStringLiteral("muteButton")) : nullptr;
}

// The window is up and its first song loaded.
bool SongLoaded()
{
    QQuickWindow* main = MainWindow();
    return main && main->isExposed() && !main->property(window::kSongTitle).toString().isEmpty();
}

// One step: tried every poll until it reports itself done.
class Driver : public QObject {
public:
    explicit Driver(QStringList steps) : steps_(std::move(steps))
    {
        connect(&timer_, &QTimer::timeout, this, &Driver::Poll_);
        timer_.start(kPollMs);
        started_ = std::chrono::steady_clock::now();
    }

private:
    void Poll_()
    {
        if (steps_.isEmpty()) {
            timer_.stop();
            Say(QStringLiteral("ready"));
            return;
        }
        // The operator first confirms the welcome notice, which holds the main window.
        if (QWindow* welcome = WindowTitled(QStringLiteral("Welcome to Tessaly"))) {
            QTest::keyClick(welcome, Qt::Key_Enter);
            return;
        }
        const bool needsWindow = steps_.front() != QLatin1String("box");
        if ((needsWindow && !SongLoaded()) || !Try_(steps_.front())) {
            if (std::chrono::steady_clock::now() - started_ > kStepTime) {
                timer_.stop();
                Say(QStringLiteral("failed ") + steps_.front());
            }
            return;
        }
        Say(QStringLiteral("done ") + steps_.takeFirst());
        phase_ = 0;
        started_ = std::chrono::steady_clock::now();
    }

    bool Try_(const QString& step)
    {
        if (step == QLatin1String("muteBass"))
            return MuteTrack_(QStringLiteral("Bass"));
        if (step == QLatin1String("mutePiano"))
            return MuteTrack_(QStringLiteral("Piano"));
        if (step == QLatin1String("cut"))
            return Cut_();
        if (step == QLatin1String("share")) {
            QObject* editBar = MainWindow()->findChild<QObject*>(QLatin1String(window::kEditBar));
            // Queued: the share's web request waits in a loop of its own, beyond this step.
            if (editBar)
                QMetaObject::invokeMethod(editBar, "shareButton", Qt::QueuedConnection);
            return editBar != nullptr;
        }
        if (step == QLatin1String("clickVolume")) {
            QQuickItem* view = MixerView();
            if (!view || !view->isVisible()) {
                OpenMixerTab_();
                return false;
            }
            QMetaObject::invokeMethod(view, "clickVolumeSet", Q_ARG(double, -6.0));
            return true;
        }
        if (step == QLatin1String("windows")) {
            QStringList titles;
            for (QWindow* candidate : QGuiApplication::topLevelWindows())
                if (candidate != MainWindow() && candidate->isVisible())
                    titles << candidate->property("title").toString();
            titles.sort();
            Say(QStringLiteral("windows ") + (titles.isEmpty() ? QStringLiteral("none") : titles.join(", ")));
            return true;
        }
        if (step == QLatin1String("waitGo"))
            return QFileInfo::exists(qEnvironmentVariable("TESSALY_TEST_GO"));
        if (step.startsWith(QLatin1String("raise"))) {
            for (int i = step.mid(5).toInt(); i > 0; --i)
                std::raise(SIGTERM);
            return true;
        }
        if (step == QLatin1String("box"))
            return ReportBox_();
        if (step == QLatin1String("notice"))
            return ConfirmNotice_();
        if (step == QLatin1String("play") || step == QLatin1String("stop")) {
            QQuickItem* button = FindItem(MainWindow()->contentItem(),
                                          QLatin1String(step == QLatin1String("play") ? window::kPlayButton
                                                                                      : window::kStopButton));
            if (button)
                Click(button);
            return button != nullptr;
        }
        if (step == QLatin1String("report")) {
            QQuickItem* bass = TrackMute(QStringLiteral("Bass"));
            QQuickItem* piano = TrackMute(QStringLiteral("Piano"));
            if (!bass || !piano) {
                OpenMixerTab_();
                return false;
            }
            Say(QStringLiteral("Bass muted ") + (bass->property("checked").toBool() ? "true" : "false"));
            Say(QStringLiteral("Piano muted ") + (piano->property("checked").toBool() ? "true" : "false"));
            return true;
        }
        Say(QStringLiteral("unknown step ") + step);
        steps_.clear();
        return false;
    }

    static void OpenMixerTab_()
    {
        if (QQuickItem* tab = FindItem(MainWindow()->contentItem(), QStringLiteral("mixerTab")))
            Click(tab);
    }

    static bool ReportBox_()
    {
        auto* box = qobject_cast<QQuickWindow*>(WindowTitled(QStringLiteral("Start-up Failed")));
        QQuickItem* ok = box && box->isExposed() ? FindItem(box->contentItem(), QStringLiteral("okButton")) : nullptr;
        if (!ok)
            return false;
        Say(QStringLiteral("box ") + box->property("text").toString().replace(QLatin1Char('\n'), QLatin1Char('|')));
        Click(ok);
        return true;
    }

    // Done once the notice, reported when first seen, is gone.
    bool ConfirmNotice_()
    {
        auto* notice = qobject_cast<QQuickWindow*>(WindowTitled(QStringLiteral("Earlier Edits Kept")));
        if (phase_ == 0) {
            if (!notice)
                return false;
            Say(QStringLiteral("notice ") +
                notice->property("text").toString().replace(QLatin1Char('\n'), QLatin1Char('|')));
            phase_ = 1;
        }
        if (!notice)
            return true;
        if (QQuickItem* ok = notice->isExposed() ? FindItem(notice->contentItem(), QStringLiteral("okButton")) : nullptr)
            Click(ok);
        return false;
    }

    bool MuteTrack_(const QString& track)
    {
        QQuickItem* mute = TrackMute(track);
        if (!mute) {
            OpenMixerTab_();
            return false;
        }
        if (phase_ == 0) {
            Click(mute);
            phase_ = 1;
        }
        return mute->property("checked").toBool();
    }

    bool Cut_()
    {
        if (phase_ == 0) {
            QMetaObject::invokeMethod(MainWindow(), "cutButtonPressed", Q_ARG(int, 9600), Q_ARG(int, 11520));
            phase_ = 1;
        }
        QWindow* tool = WindowTitled(QStringLiteral("Create Cut"));
        if (!tool)
            return false;
        QMetaObject::invokeMethod(tool, "confirm");
        return true;
    }

    QStringList steps_;
    QTimer timer_;
    int phase_ = 0;
    std::chrono::steady_clock::time_point started_;
};

void StartDriver()
{
    const QStringList steps =
        qEnvironmentVariable("TESSALY_TEST_DRIVER").split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Created once the event loop runs, owned by the application.
    QTimer::singleShot(0, qApp, [steps] { (new Driver(steps))->setParent(qApp); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
