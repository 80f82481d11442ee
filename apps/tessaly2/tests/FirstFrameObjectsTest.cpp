// Starts the program in this process as a new user would, on the bundled demo show, and
// counts the objects that its main window's first frame holds: every QObject made since
// the start and not gone again by then (the windows' items and their helpers, the
// controllers), followed through Qt's own object hooks. Objects made and dropped on the
// way (files read, parts replaced) are not held. At most 3,000: a strip of the bars and
// beats made of an item per line, or shadows and bevels made of stacks of rectangles,
// held twice that many.
#include "InProcessRun.h"

#include <QQmlExtensionPlugin>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

// Qt's hooks for tools that follow its objects: slots 3 and 4 are called for each QObject
// made and gone (slot 1 holds the number of slots).
extern "C" Q_DECL_IMPORT quintptr qtHookData[];

namespace {

using in_process_run::Failures;

constexpr int kPatience = 60000;
constexpr long kMostObjects = 3000;
constexpr char kMainTitle[] = "Tessaly - Demo Show - Demo Theatre";
constexpr size_t kHookCount = 1;
constexpr size_t kAddObjectHook = 3;
constexpr size_t kRemoveObjectHook = 4;

std::atomic<long> held{0};
std::atomic<long> atFirstFrame{-1};
using ObjectHook = void (*)(QObject*);
ObjectHook earlierMade = nullptr;
ObjectHook earlierGone = nullptr;

void Made(QObject* object)
{
    held.fetch_add(1);
    if (earlierMade)
        earlierMade(object);
}

void Gone(QObject* object)
{
    held.fetch_sub(1);
    if (earlierGone)
        earlierGone(object);
}

// Before anything of the program is made.
const bool hooked = [] {
    if (qtHookData[kHookCount] <= kRemoveObjectHook)
        return false;
    earlierMade = reinterpret_cast<ObjectHook>(qtHookData[kAddObjectHook]);
    earlierGone = reinterpret_cast<ObjectHook>(qtHookData[kRemoveObjectHook]);
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&Made);
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&Gone);
    return true;
}();

// The main window's first frame is counted as it is drawn: events sent to it pass the
// application's filters first.
class FirstFrameOfMain : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QQuickWindow*>(watched);
        if (window && !connected_ && window->title() == QLatin1String(kMainTitle) &&
            (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest)) {
            connected_ = true;
            connect(
                window, &QQuickWindow::frameSwapped, window,
                [] {
                    long none = -1;
                    atFirstFrame.compare_exchange_strong(none, held.load());
                },
                Qt::DirectConnection);
        }
        return false;
    }

private:
    bool connected_ = false;
};

// Ends the run from the program's own event loop once the first frame was counted: a
// driver waiting in an event loop of its own would have the window drawn before the
// program has opened its show.
void WatchForTheMainWindow()
{
    qApp->installEventFilter(new FirstFrameOfMain);
    auto* patience = new QElapsedTimer;
    patience->start();
    auto* check = new QTimer(qApp);
    QObject::connect(check, &QTimer::timeout, qApp, [patience] {
        if (atFirstFrame.load() >= 0 || patience->elapsed() > kPatience)
            QCoreApplication::exit(0);
    });
    check->start(50);
}
Q_COREAPP_STARTUP_FUNCTION(WatchForTheMainWindow)

} // namespace

int main(int, char** argv)
{
    const in_process_run::DataHome home;
    char* arguments[] = {argv[0], nullptr};
    int argc = 1;
    const int status = vell::qt::TessalyApp(argc, arguments).ExitStatus();
    const long count = atFirstFrame.load();
    qInfo("objects held at the main window's first frame: %ld", count);
    if (!hooked)
        Failures() << "Qt offers no object hooks";
    else if (status != 0)
        Failures() << QString("the run ended with status %1").arg(status);
    else if (count < 0)
        Failures() << "no first frame of the main window";
    else if (count > kMostObjects)
        Failures() << QString("the first frame held %1 objects, more than %2").arg(count).arg(kMostObjects);
    return in_process_run::Report();
}
