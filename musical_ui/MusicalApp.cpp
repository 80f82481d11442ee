#include "musical_ui/MusicalApp.h"

#include "musical_ui/ErrorLogFile.h"
#include "musical_ui/EventLoopExitGuard.h"
#include "musical_ui/HasScreen.h"
#include "musical_ui/PlayerFactory.h"
#include "musical_ui/QuitSignals.h"
#include "musical_ui/RendererChoice.h"
#include "musical_ui/StartupFailure.h"
#include "musical_ui/StartupTrace.h"
#include "controllers/main/Launcher.h"
#include "vell_ui/DialogController.h"

#include "vell_core/IgnoreFileSizeSignal.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

// Outside any namespace, as the resource system requires.
static void InitImageResources()
{
    Q_INIT_RESOURCE(musical_ui_images);
}

namespace vell::qt {

namespace {

constexpr int kErrorDialog = 0;

struct CommandLine {
    QString showFolder;
    bool showFolderMissing = false;
};

CommandLine ScanArguments(int argc, char** argv)
{
    CommandLine commandLine;
    for (int i = 1; i < argc; ++i) {
        // "-c" and "--console" open a console where a program has none; here standard
        // output and standard error already are the terminal, so they change nothing.
        if (std::strcmp(argv[i], "--show") == 0) {
            commandLine.showFolder = i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString();
            commandLine.showFolderMissing = commandLine.showFolder.isEmpty();
        }
    }
    return commandLine;
}

} // namespace

MusicalApp::MusicalApp(int& argc, char** argv, std::unique_ptr<PlayerFactory> productDescription)
{
    IgnoreFileSizeSignal();
    InitImageResources();
    const CommandLine commandLine = ScanArguments(argc, argv);

    QString versionText;
    std::string dataFolder;
    std::string applicationName;
    try {
        // The application comes first, so that any failure after it can be shown.
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
        application_ = std::make_unique<QGuiApplication>(argc, argv);
        quitSignals_ = std::make_unique<QuitSignals>();
        QObject::connect(quitSignals_.get(), &QuitSignals::Received, this, &MusicalApp::EndBySignal_);
        const QString renderer = RendererChoice::ChooseForThisMachine();
        StartupTrace::Mark(qPrintable(QStringLiteral("renderer chosen: ") + renderer));
        engine_ = std::make_unique<QQmlApplicationEngine>();
        QObject::connect(engine_.get(), &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
                         Qt::DirectConnection);
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        StartupTrace::Mark("application and QML engine");
        versionText = productDescription->GetVersionText();
        dataFolder = productDescription->GetDataFolder();
        applicationName = productDescription->appName.toStdString();
        if (commandLine.showFolderMissing)
            throw std::runtime_error("Missing folder after --show");
        launcher_ = std::make_unique<Launcher>(engine_.get(), std::move(productDescription), commandLine.showFolder);
        if (signalDuringStart_ != 0) {
            // The main loop is left out: the run ends as asked. What the launcher opened
            // meanwhile nobody could touch, so there is nothing to save.
            const std::string line = applicationName + " was ended by " + QuitSignals::Name(signalDuringStart_) +
                                     " during its start; nothing was open to save.";
            std::cerr << line << std::endl;
            ErrorLogFile(dataFolder, applicationName, versionText.toStdString()).Append(line);
        } else {
            StartupTrace::Mark("event loop");
            const EventLoopExitGuard guard([this] { launcher_->EndedInsideEventLoop(); });
            exitStatus_ = QGuiApplication::exec();
        }
        if (launcher_->LaunchFailed())
            exitStatus_ = 1;
    } catch (const std::exception& e) {
        ShowStartupFailure_(e.what(), FailStartup(e, dataFolder, applicationName, versionText.toStdString()));
        exitStatus_ = 1;
    }
    if (signalDuringStart_ != 0)
        quitSignals_->Ended();
}

// Started from a desktop menu, the program has no terminal: without this box it would
// silently not start. A half-opened main window is closed before the box shows. A run
// that a quit signal ends shows no box that waits for a click.
void MusicalApp::ShowStartupFailure_(const std::string& reason, const std::string& whereTheLogIs)
{
    if (!engine_ || !HasScreen() || signalDuringStart_ != 0)
        return;
    launcher_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::string text = reason + "\n\n" + whereTheLogIs;
    const DialogController box(text, "Start-up Failed", kErrorDialog, nullptr, engine_.get());
    // Ends when the box, the only window, is closed.
    if (box.GetQmlObject())
        QGuiApplication::exec();
}

// The main window controller stops the player and schedules its window's deletion;
// that deletion must run while the engine still exists.
MusicalApp::~MusicalApp()
{
    launcher_.reset();
    if (application_)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine_.reset();
    quitSignals_.reset();
    application_.reset();
}

// Without the launcher (before it exists, or behind the start-up failure box) the signal
// comes from a loop that the start waits in, such as the show check's web request: exit
// ends that loop and every later one of the start, and the constructor then leaves out
// the main loop, which would forget the exit. A later signal is held back until then.
void MusicalApp::EndBySignal_(int signal)
{
    if (!launcher_) {
        signalDuringStart_ = signal;
        QCoreApplication::exit(0);
        return;
    }
    launcher_->EndBySignal(QuitSignals::Name(signal));
    quitSignals_->Ended();
}

int MusicalApp::ExitStatus() const
{
    return exitStatus_;
}

} // namespace vell::qt
