#include "musical_ui/MusicalApp.h"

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
        StartupTrace::Mark("event loop");
        {
            const EventLoopExitGuard guard([this] { launcher_->EndedInsideEventLoop(); });
            exitStatus_ = QGuiApplication::exec();
        }
        if (launcher_->LaunchFailed())
            exitStatus_ = 1;
    } catch (const std::exception& e) {
        ShowStartupFailure_(e.what(), FailStartup(e, dataFolder, applicationName, versionText.toStdString()));
        exitStatus_ = 1;
    }
}

// Started from a desktop menu, the program has no terminal: without this box it would
// silently not start. A half-opened main window is closed before the box shows.
void MusicalApp::ShowStartupFailure_(const std::string& reason, const std::string& whereTheLogIs)
{
    if (!engine_ || !HasScreen())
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

// Before the launcher exists a signal ends the run as a closed window would.
void MusicalApp::EndBySignal_(int signal)
{
    if (launcher_)
        launcher_->EndBySignal(QuitSignals::Name(signal));
    else
        QCoreApplication::exit(0);
    quitSignals_->Ended();
}

int MusicalApp::ExitStatus() const
{
    return exitStatus_;
}

} // namespace vell::qt
