// Loaded into the real program (LD_PRELOAD) by the tests that run it in its own process:
// it acts in the main window as the operator would, step by step, and says on standard
// output what it did and saw. TESSALY_TEST_DRIVER lists the steps, comma-separated:
//   muteBass  clicks Bass's "M" in the mixer tab
//   cut       makes a cut over the bars at ticks 9600 to 11520 through the cut tool
//   play      clicks Play
//   report    prints "driver: Bass muted <true|false>"
// The welcome notice is confirmed first. After the last step it prints "driver: ready"; a step that cannot be done within its
// time prints "driver: failed <step>".
#include "QuickItems.h"

#include "musical_ui/controllers/MusicalMainQml.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>

#include <chrono>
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

QQuickItem* BassMute()
{
    QQuickItem* view = MixerView();
    if (!view || !view->isVisible())
        return nullptr;
    QQuickItem* name = nullptr;
    std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
        if (name)
            return;
        if (item->objectName() == QLatin1String("trackName") && item->property("text").toString() == "Bass")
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
        if (!SongLoaded() || !Try_(steps_.front())) {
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
            return MuteBass_();
        if (step == QLatin1String("cut"))
            return Cut_();
        if (step == QLatin1String("play")) {
            QQuickItem* play = FindItem(MainWindow()->contentItem(), QLatin1String(window::kPlayButton));
            if (play)
                Click(play);
            return play != nullptr;
        }
        if (step == QLatin1String("report")) {
            QQuickItem* mute = BassMute();
            if (!mute) {
                OpenMixerTab_();
                return false;
            }
            Say(QStringLiteral("Bass muted ") + (mute->property("checked").toBool() ? "true" : "false"));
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

    bool MuteBass_()
    {
        QQuickItem* mute = BassMute();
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
