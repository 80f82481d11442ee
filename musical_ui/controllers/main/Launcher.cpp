#include "controllers/main/Launcher.h"

#include "musical_ui/ErrorLogFile.h"
#include "musical_ui/PlayerFactory.h"
#include "musical_ui/ShowLocator.h"
#include "musical_ui/StartupTrace.h"
#include "musical_ui/WebServiceSettings.h"
#include "controllers/main/CloseQuery.h"
#include "controllers/main/MusicalMainController.h"
#include "controllers/main/ShowDownloaderController.h"
#include "vell_ui/DialogController.h"

#include "vell_core/ChangeLogVersionError.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <iostream>

namespace vell::qt {

namespace {

constexpr int kErrorDialog = 0;
constexpr int kInformationDialog = 2;
constexpr char kDemoShow[] = "demo-show/Demo Show";

} // namespace

Launcher::Launcher(QQmlApplicationEngine* engine, std::unique_ptr<PlayerFactory> productDescription,
                   const QString& commandLineShow, QObject* parent)
    : QObject(parent), closeQuery_(std::make_unique<CloseQuery>(engine)),
      productDescription_(std::move(productDescription)), engine_(engine),
      dataFolder_(productDescription_->GetDataFolder())
{
    WebServiceSettings::Load(dataFolder_);
    const QString bundledShow = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kDemoShow));
    showFolder_ = ShowLocator(commandLineShow, QString::fromStdString(dataFolder_), bundledShow).Locate();
    StartupTrace::Mark("show located");
    productDescription_->StartSlowLoads();
    // Show download at start-up: the launch waits for the download window.
    if (CheckShowFiles_(commandLineShow))
        return;
    LaunchOrExplain_();
}

Launcher::~Launcher() = default;

void Launcher::LaunchOrExplain_()
{
    try {
        LaunchPmMainController();
    } catch (const CL::ChangeLogVersionError& e) {
        launchFailed_ = true;
        ShowErrorDialog_(std::string("Loading show edits failed with the following error: ") + e.what() +
                             ". \n\nBecause the error is related to log versioning, you may be able to fix this "
                             "issue by downloading the latest version of the application from the VELL website.",
                         "Loading Edits Failed");
    }
}

bool Launcher::LaunchFailed() const
{
    return launchFailed_;
}

MusicalMainController* Launcher::MainController() const
{
    return mainController_.get();
}

// A download window that ends in several ways (finished, closed, cancelled) may ask more
// than once; the first launch stands.
void Launcher::LaunchPmMainController()
{
    if (launched_)
        return;
    launched_ = true;
    mainController_ = std::make_unique<MusicalMainController>(engine_, productDescription_.get(), showFolder_);
    connect(mainController_.get(), &MusicalMainController::Closing, this, &Launcher::ClosingSaveQuery);
    connect(mainController_.get(), &MusicalMainController::SaveCompleted, this, &Launcher::CloseAfterSave);
    connect(mainController_.get(), &MusicalMainController::SaveFailed, closeQuery_.get(), &CloseQuery::NegateClose);
    // Show download at start-up: what it replaced.
    if (!repairNotice_.empty())
        mainController_->ShowMessageDialog(repairNotice_, "Files Were Updated", kInformationDialog);
}

// Reached from the event loop: nothing may leave it, and the run ends whatever happens.
void Launcher::EndBySignal(const std::string& signalName)
{
    try {
        const std::string outcome =
            mainController_ ? mainController_->SaveEditsAtEnd() : std::string("there were no unsaved edits");
        ErrorLog_(productDescription_->appName.toStdString() + " was ended by " + signalName + "; " + outcome + ".");
    } catch (const std::exception& e) {
        std::cerr << "Ending after " << signalName << ": " << e.what() << std::endl;
    }
    closeQuery_->CloseApp();
}

// The line goes first: it says why the process ended even should stopping the player hang.
void Launcher::EndedInsideEventLoop()
{
    QString reason = QStringLiteral("it was ended from inside its event loop");
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        reason = QStringLiteral("the connection to the display \"%1\" was lost").arg(qEnvironmentVariable("DISPLAY"));
    const std::string line = productDescription_->appName.toStdString() + " ends: " + reason.toStdString() + ".";
    std::cerr << line << std::endl;
    try {
        ErrorLog_(line);
    } catch (const std::exception& e) {
        std::cerr << "The error log could not be written: " << e.what() << std::endl;
    }
    if (mainController_)
        mainController_->StopAtExit();
}

void Launcher::ErrorLog_(const std::string& line) const
{
    ErrorLogFile(dataFolder_, productDescription_->appName.toStdString(),
                 productDescription_->GetVersionText().toStdString())
        .Append(line);
}

void Launcher::ClosingSaveQuery()
{
    closeQuery_->Ask(mainController_.get());
}

void Launcher::CloseAfterSave()
{
    closeQuery_->CloseAfterSave();
}

void Launcher::ShowErrorDialog_(const std::string& text, const std::string& title)
{
    errorDialog_ = std::make_unique<DialogController>(text, title, kErrorDialog, nullptr, engine_);
}

} // namespace vell::qt
