#include "musical_ui/MusicalApp.h"

#include "musical_ui/ErrorLog.h"
#include "musical_ui/PlayerFactory.h"
#include "musical_ui/controllers/Launcher.h"

#include "vell_core/IgnoreFileSizeSignal.h"
#include "vell_core/WriteFileAtomically.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <cstring>
#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

// Outside any namespace, as the resource system requires.
static void InitImageResources()
{
    Q_INIT_RESOURCE(musical_ui_images);
}

namespace vell::qt {

namespace {

constexpr char kErrorLogFile[] = "vell_pm_error_log.txt";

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

// Replaces an old log whole, so that a reader never sees a log of two runs.
void WriteStartupErrorLog(const std::exception& error, const std::string& dataFolder, const std::string& application,
                          const std::string& version)
{
    std::ostringstream text;
    {
        ErrorLog log(text, application, version);
        log.LogException(error);
    }
    const std::string path = dataFolder.empty() ? std::string(kErrorLogFile) : dataFolder + "/" + kErrorLogFile;
    try {
        WriteFileAtomically(path, text.str());
    } catch (const std::exception& e) {
        std::cerr << "The error log could not be written: " << e.what() << "\n";
    }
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
        versionText = productDescription->GetVersionString() + QStringLiteral(" - ") + productDescription->buildTag;
        dataFolder = productDescription->GetDataFolder();
        applicationName = productDescription->appName.toStdString();
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
        application_ = std::make_unique<QGuiApplication>(argc, argv);
        engine_ = std::make_unique<QQmlApplicationEngine>();
        QObject::connect(engine_.get(), &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
                         Qt::DirectConnection);
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (commandLine.showFolderMissing)
            throw std::runtime_error("Missing folder after --show");
        launcher_ = std::make_unique<Launcher>(engine_.get(), std::move(productDescription), commandLine.showFolder);
        exitStatus_ = QGuiApplication::exec();
        if (launcher_->LaunchFailed())
            exitStatus_ = 1;
    } catch (const std::exception& e) {
        WriteStartupErrorLog(e, dataFolder, applicationName, versionText.toStdString());
        std::cerr << "Start-up failed: " << e.what() << "\n";
        exitStatus_ = 1;
    }
}

// The main window controller stops the player and schedules its window's deletion;
// that deletion must run while the engine still exists.
MusicalApp::~MusicalApp()
{
    launcher_.reset();
    if (application_)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine_.reset();
    application_.reset();
}

int MusicalApp::ExitStatus() const
{
    return exitStatus_;
}

} // namespace vell::qt
